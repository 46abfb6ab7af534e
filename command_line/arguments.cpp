#include "command_line/arguments.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace vantrel::command_line {
namespace {

// Every option: what it is, and whether it takes a value.
struct Option {
  std::string_view name;
  CommandKind command;  // the command it gives; Inspector for a modifier
  bool takesValue;
  std::string_view expected;  // what its value must be, for the messages
};

constexpr std::string_view kJson = "--json";
constexpr std::string_view kAll = "--all";

constexpr Option kOptions[] = {
    {"--at", CommandKind::At, true, "a screen point X,Y (two whole numbers, as 100,200)"},
    {"--cursor", CommandKind::Cursor, false, {}},
    {"--hwnd", CommandKind::Handle, true,
     "a window handle (decimal, or 0x and up to eight hexadecimal digits)"},
    {"--list", CommandKind::List, false, {}},
    {"--children", CommandKind::Children, true,
     "a window handle (decimal, or 0x and up to eight hexadecimal digits)"},
    {"--help", CommandKind::Help, false, {}},
    {"--version", CommandKind::Version, false, {}},
    {kJson, CommandKind::Inspector, false, {}},
    {kAll, CommandKind::Inspector, false, {}},
};

const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// A whole number of the text and nothing else, in [low, high].
std::optional<std::int64_t> WholeNumber(std::string_view text, int base, std::int64_t low,
                                        std::int64_t high) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

UsageError Refused(std::string message) {
  return UsageError{std::move(message)};
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

std::optional<WindowHandle> ParseHandle(std::string_view text) {
  std::optional<std::int64_t> value;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    const std::string_view digits = text.substr(2);
    if (digits.size() > 8 || digits.starts_with("-")) return std::nullopt;
    value = WholeNumber(digits, 16, 0, 0xFFFFFFFF);
  } else {
    value = WholeNumber(text, 10, INT32_MIN, UINT32_MAX);
  }
  if (!value) return std::nullopt;
  // The handle's 32 bits, as the report shows them: signed.
  return WindowHandle{static_cast<std::int32_t>(static_cast<std::uint32_t>(*value))};
}

std::optional<Point> ParsePoint(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = WholeNumber(text.substr(0, comma), 10, INT32_MIN, INT32_MAX);
  const auto y = WholeNumber(text.substr(comma + 1), 10, INT32_MIN, INT32_MAX);
  if (!x || !y) return std::nullopt;
  return Point{static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y)};
}

ParsedArguments ParseArguments(std::span<const std::string> arguments) {
  Command command;
  const Option* given = nullptr;  // the command's option, once seen
  bool json = false;
  bool all = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // --name=value stands for --name value.
    const std::size_t equals = argument.find('=');
    const std::string_view name =
        argument.starts_with("--") ? argument.substr(0, equals) : argument;
    const Option* option = FindOption(name);
    if (option == nullptr) {
      if (!argument.starts_with("-")) {
        return Refused(Quoted(argument) +
                       " is not an option: start with a command, as --help lists");
      }
      return Refused(Quoted(name) + " is not an option: --help lists them");
    }
    std::string_view value;
    if (option->takesValue) {
      if (equals != std::string_view::npos) {
        value = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
        value = arguments[++i];
      } else {
        return Refused(std::string(option->name) +
                       " needs a value: " + std::string(option->expected));
      }
    } else if (equals != std::string_view::npos) {
      return Refused(std::string(option->name) + " takes no value, but was given " +
                     Quoted(argument.substr(equals + 1)));
    }

    if (option->name == kJson || option->name == kAll) {
      bool& flag = option->name == kJson ? json : all;
      if (flag) return Refused(std::string(option->name) + " is given twice");
      flag = true;
      continue;
    }
    if (given != nullptr) {
      return Refused(std::string(option->name) + " is a second command, after " +
                     std::string(given->name) + ": give one");
    }
    given = option;
    command.kind = option->command;
    if (command.kind == CommandKind::At) {
      const auto point = ParsePoint(value);
      if (!point) {
        return Refused(std::string(option->name) + ": " + Quoted(value) + " is not " +
                       std::string(option->expected));
      }
      command.point = *point;
    } else if (option->takesValue) {
      const auto window = ParseHandle(value);
      if (!window) {
        return Refused(std::string(option->name) + ": " + Quoted(value) + " is not " +
                       std::string(option->expected));
      }
      command.window = *window;
    }
  }

  if (given == nullptr) {
    if (json || all) {
      return Refused(std::string(json ? kJson : kAll) +
                     " needs a command: --at, --cursor, --hwnd, --list or --children");
    }
    return command;
  }
  if (json && (command.kind == CommandKind::Help || command.kind == CommandKind::Version)) {
    return Refused(std::string(kJson) + " does not go with " + std::string(given->name));
  }
  if (all && command.kind != CommandKind::List) {
    return Refused(std::string(kAll) + " goes only with --list, not with " +
                   std::string(given->name));
  }
  command.json = json;
  command.all = all;
  return command;
}

}  // namespace vantrel::command_line
