// What the program is asked on its command line: one command, and the options that go with
// it. Nothing is guessed: a malformed number, a missing value, an unknown option or a
// second command is refused with what was expected.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "common/types.h"

namespace vantrel::command_line {

enum class CommandKind {
  Inspector,  // no arguments: the inspector's window
  At,         // --at X,Y
  Cursor,     // --cursor
  Handle,     // --hwnd N
  List,       // --list [--all]
  Children,   // --children N
  Help,       // --help
  Version,    // --version
};

struct Command {
  CommandKind kind = CommandKind::Inspector;
  Point point{};          // for At
  WindowHandle window{};  // for Handle and Children
  bool all = false;       // --all: hidden top-level windows too
  bool json = false;      // --json
  friend bool operator==(const Command&, const Command&) = default;
};

// Why the arguments were refused: one line that names the argument and says what is
// expected there.
struct UsageError {
  std::string message;
  friend bool operator==(const UsageError&, const UsageError&) = default;
};

using ParsedArguments = std::variant<Command, UsageError>;

// The arguments after the program's name, as UTF-8.
ParsedArguments ParseArguments(std::span<const std::string> arguments);

// A window handle as a user writes one: decimal (from -2147483648 to 4294967295, the
// handle's 32 bits either way), or 0x and one to eight hexadecimal digits.
std::optional<WindowHandle> ParseHandle(std::string_view text);
// A screen point: two decimal numbers of 32 bits with a comma between them, no blanks.
std::optional<Point> ParsePoint(std::string_view text);

}  // namespace vantrel::command_line
