#include "properties/selectors.h"

#include <cstddef>
#include <cstdint>

#include "common/decimal_text.h"

namespace vantrel::properties {
namespace {

bool Blank(char c) {
  return c == ' ' || c == '\t';
}

bool Control(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether text holds a blank followed by "ahk_", in any case: there a criterion would start.
bool HasCriterionStart(std::string_view text) {
  constexpr std::string_view kKeyword = "ahk_";
  for (std::size_t i = 0; i + kKeyword.size() < text.size(); ++i) {
    if (!Blank(text[i])) continue;
    bool match = true;
    for (std::size_t k = 0; k < kKeyword.size() && match; ++k) {
      match = Lower(text[i + 1 + k]) == kKeyword[k];
    }
    if (match) return true;
  }
  return false;
}

// A value an ahk_ keyword can carry whole.
bool AutoHotkeyValue(std::string_view value) {
  return !value.empty() && !Blank(value.front()) && !HasCriterionStart(value);
}

// The named escapes of AutoHotkey v2's quoted strings.
const char* AutoHotkeyEscape(char c) {
  switch (c) {
    case '`':
      return "``";
    case '"':
      return "`\"";
    case ';':
      return "`;";
    case '\t':
      return "`t";
    case '\r':
      return "`r";
    case '\n':
      return "`n";
    case '\b':
      return "`b";
    case '\v':
      return "`v";
    case '\a':
      return "`a";
    case '\f':
      return "`f";
    default:
      return nullptr;
  }
}

std::string Hex2(unsigned value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

// A description's value may hold anything but brackets, control characters and blanks at
// its ends, which the description's parsing may take for its own.
bool AutoItPlainValue(std::string_view value) {
  if (value.empty() || value.front() == ' ' || value.back() == ' ') return false;
  for (const char c : value) {
    if (c == '[' || c == ']' || Control(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The class name as a pattern that matches only it: letters, digits, "_" and all non-ASCII
// text as they are, every other ASCII character as \xHH.
std::string ExactPattern(std::string_view text) {
  std::string pattern = "^";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == '_';
    pattern += plain ? std::string(1, c) : "\\x" + Hex2(u);
  }
  return pattern + "\\z";
}

}  // namespace

std::optional<std::string> AutoHotkeyWinTitle(std::string_view className,
                                              std::string_view processName) {
  if (!AutoHotkeyValue(className)) return std::nullopt;
  std::string title = "ahk_class ";
  title += className;
  if (AutoHotkeyValue(processName)) {
    title += " ahk_exe ";
    title += processName;
  }
  return title;
}

std::optional<std::string> AutoHotkeySelector(const SelectorParts& parts) {
  const std::optional<std::string> title =
      AutoHotkeyWinTitle(parts.topLevelClass, parts.processName);
  if (!title) return std::nullopt;
  if (parts.controlClass.empty()) return AutoHotkeyString(*title);
  return AutoHotkeyString(parts.controlClass + DecimalText(std::int64_t{parts.instance})) + ", " +
         AutoHotkeyString(*title);
}

std::string AutoItDescription(std::string_view className, int instance) {
  std::string description;
  if (AutoItPlainValue(className)) {
    description = "[CLASS:";
    for (const char c : className) description += c == ';' ? ";;" : std::string(1, c);
  } else {
    description = "[REGEXPCLASS:" + ExactPattern(className);
  }
  if (instance > 0) description += "; INSTANCE:" + DecimalText(std::int64_t{instance});
  return description + "]";
}

std::string AutoItSelector(const SelectorParts& parts) {
  std::string window = AutoItString(AutoItDescription(parts.topLevelClass));
  if (parts.controlClass.empty()) return window;
  return window + ", \"\", " + AutoItString(AutoItDescription(parts.controlClass, parts.instance));
}

std::string AutoHotkeyString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (const char* escape = AutoHotkeyEscape(c)) {
      quoted += escape;
    } else if (Control(static_cast<unsigned char>(c))) {
      quoted += "\" Chr(" + DecimalText(std::int64_t{static_cast<unsigned char>(c)}) + ") \"";
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string AutoItString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') {
      quoted += "\"\"";
    } else if (Control(static_cast<unsigned char>(c))) {
      quoted += "\" & Chr(" + DecimalText(std::int64_t{static_cast<unsigned char>(c)}) + ") & \"";
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace vantrel::properties
