// Writing JSON text: a value at a time, into one string, with the commas and escapes it
// needs. Strings go in as UTF-8 and come out as valid UTF-8 (RFC 8259): quotes,
// backslashes and control characters escaped, everything else as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // A member's name in an object; its value follows.
  JsonWriter& Key(std::string_view name);
  JsonWriter& String(std::string_view utf8);
  JsonWriter& Number(std::int64_t value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();
  // A value written whole elsewhere (a JsonWriter's Text()), taken as it is.
  JsonWriter& Value(std::string_view json);
  // Whitespace before the next value (after its comma) or closing bracket, so a long array
  // can give each element a line of its own.
  JsonWriter& Break(std::string_view whitespace);

  const std::string& Text() const { return text_; }

 private:
  // Before a value: the comma after the one before it, unless it follows its key.
  void Separate();
  JsonWriter& Close(char bracket);

  std::string text_;
  // One entry per open object or array: whether a value has been written in it.
  std::vector<bool> filled_;
  bool afterKey_ = false;
  // Whitespace asked for before the next value or bracket: it goes after the comma.
  std::string pendingBreak_;
};

// The JSON string of a UTF-8 text, quotes included. Invalid UTF-8 becomes U+FFFD, one per
// bad sequence; U+2028 and U+2029 are escaped too, so the text may stand in a script.
std::string JsonString(std::string_view utf8);

}  // namespace vantrel
