// Reading the command line's JSON back in the tests: a strict parser of RFC 8259 text into
// a tree, which refuses anything a JSON reader would refuse (a missing comma, a bad
// escape, an unpaired surrogate escape, text after the value).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::e2e {

struct JsonMember;

struct JsonNode {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;  // UTF-8
  std::vector<JsonNode> elements;
  std::vector<JsonMember> members;  // in their order

  // The member of that name; null when there is none (or this is no object).
  const JsonNode* Find(std::string_view name) const;
  bool IsNull() const { return kind == Kind::Null; }
  std::int64_t Integer() const { return static_cast<std::int64_t>(number); }
};

struct JsonMember {
  std::string name;
  JsonNode value;
};

// The value of the whole text, or empty with where and why it failed in error.
std::optional<JsonNode> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace vantrel::e2e
