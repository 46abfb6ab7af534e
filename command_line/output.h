// Where the command line's output goes: standard output and standard error, as the program
// has them (a console, a pipe, a file), or a string in the tests.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::command_line {

class TextSink {
 public:
  virtual ~TextSink() = default;
  // UTF-8 text, written as it comes; the sink turns it into what its target takes.
  virtual void Write(std::string_view utf8) = 0;
};

// Each line of the output ends so, as text files do on Windows.
inline constexpr std::string_view kLineEnd = "\r\n";

// A sink that keeps what is written.
class StringSink : public TextSink {
 public:
  void Write(std::string_view utf8) override { text_ += utf8; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace vantrel::command_line
