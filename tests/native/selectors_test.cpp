// The selectors for a table of awkward class and image names, each as its language's
// documented rules have it written.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "properties/selectors.h"

namespace vantrel::testing {
namespace {

using properties::AutoHotkeySelector;
using properties::AutoItSelector;
using properties::SelectorParts;

struct SelectorCase {
  const char* name;
  SelectorParts parts;
  std::optional<std::string> autoHotkey;
  std::string autoIt;
};

void PrintTo(const SelectorCase& c, std::ostream* os) {
  *os << c.name;
}

class SelectorTest : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(SelectorTest, EachLanguageWritesTheNamesByItsRules) {
  const SelectorCase& c = GetParam();
  EXPECT_EQ(AutoHotkeySelector(c.parts), c.autoHotkey);
  EXPECT_EQ(AutoItSelector(c.parts), c.autoIt);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectorTest,
    ::testing::Values(
        SelectorCase{"top-level window",
                     {"Notepad", "notepad.exe"},
                     R"("ahk_class Notepad ahk_exe notepad.exe")",
                     R"("[CLASS:Notepad]")"},
        SelectorCase{"control",
                     {"Notepad", "notepad.exe", "Edit", 1},
                     R"("Edit1", "ahk_class Notepad ahk_exe notepad.exe")",
                     R"("[CLASS:Notepad]", "", "[CLASS:Edit; INSTANCE:1]")"},
        // Digits of the class stay before the place: the 2nd, not the 322nd.
        SelectorCase{"control whose class ends in digits",
                     {"CabinetWClass", "explorer.exe", "SysListView32", 2},
                     R"("SysListView322", "ahk_class CabinetWClass ahk_exe explorer.exe")",
                     R"("[CLASS:CabinetWClass]", "", "[CLASS:SysListView32; INSTANCE:2]")"},
        SelectorCase{"blanks inside",
                     {"My Window Class", "My App.exe"},
                     R"("ahk_class My Window Class ahk_exe My App.exe")",
                     R"("[CLASS:My Window Class]")"},
        // One blank parts two criteria; one more belongs to the class.
        SelectorCase{"a blank at the end",
                     {"Trailing ", "a.exe"},
                     R"("ahk_class Trailing  ahk_exe a.exe")",
                     R"("[REGEXPCLASS:^Trailing\x20\z]")"},
        // The blanks after a keyword are dropped, and a blank before ahk_ starts a criterion:
        // AutoHotkey cannot name these classes; AutoIt can.
        SelectorCase{"a blank at the start",
                     {" Leading", "a.exe"},
                     std::nullopt,
                     R"("[REGEXPCLASS:^\x20Leading\z]")"},
        SelectorCase{"ahk_ after a blank",
                     {"X ahk_exe y", "a.exe"},
                     std::nullopt,
                     R"("[CLASS:X ahk_exe y]")"},
        SelectorCase{"AHK_ after a tab",
                     {"X\tAHK_pid 1", "a.exe"},
                     std::nullopt,
                     R"("[REGEXPCLASS:^X\x09AHK_pid\x201\z]")"},
        SelectorCase{"ahk_ inside a word",
                     {"Xahk_y", "a.exe"},
                     R"("ahk_class Xahk_y ahk_exe a.exe")",
                     R"("[CLASS:Xahk_y]")"},
        // The image name is left out where it cannot be written or read.
        SelectorCase{"image name unknown",
                     {"Notepad", ""},
                     R"("ahk_class Notepad")",
                     R"("[CLASS:Notepad]")"},
        SelectorCase{"ahk_ in the image name",
                     {"Notepad", "my ahk_tool.exe"},
                     R"("ahk_class Notepad")",
                     R"("[CLASS:Notepad]")"},
        SelectorCase{"semicolons, quotes and backticks",
                     {R"(a;b "c" `d)", "x.exe"},
                     R"("ahk_class a`;b `"c`" ``d ahk_exe x.exe")",
                     R"("[CLASS:a;;b ""c"" `d]")"},
        SelectorCase{"a semicolon after a blank",
                     {"a ;b", "x.exe", "c ;d", 4},
                     R"("c `;d4", "ahk_class a `;b ahk_exe x.exe")",
                     R"("[CLASS:a ;;b]", "", "[CLASS:c ;;d; INSTANCE:4]")"},
        SelectorCase{"brackets",
                     {"[x]", "x.exe", "a]b", 3},
                     R"("a]b3", "ahk_class [x] ahk_exe x.exe")",
                     R"("[REGEXPCLASS:^\x5Bx\x5D\z]", "", "[REGEXPCLASS:^a\x5Db\z; INSTANCE:3]")"},
        SelectorCase{"control characters",
                     {"t\tn\nr\r\x01z", "x.exe"},
                     R"("ahk_class t`tn`nr`r" Chr(1) "z ahk_exe x.exe")",
                     R"("[REGEXPCLASS:^t\x09n\x0Ar\x0D\x01z\z]")"},
        SelectorCase{
            "dots and other punctuation",
            {"WindowsForms10.Window.8.app.0.2bf8098_r6_ad1", "App.exe", "x.y+z", 1},
            R"("x.y+z1", "ahk_class WindowsForms10.Window.8.app.0.2bf8098_r6_ad1 ahk_exe App.exe")",
            R"("[CLASS:WindowsForms10.Window.8.app.0.2bf8098_r6_ad1]", "", "[CLASS:x.y+z; INSTANCE:1]")"},
        SelectorCase{"non-ASCII",
                     {"Fenêtre 窗口 \U0001FA9F", "éditeur.exe"},
                     "\"ahk_class Fenêtre 窗口 \U0001FA9F ahk_exe éditeur.exe\"",
                     "\"[CLASS:Fenêtre 窗口 \U0001FA9F]\""},
        SelectorCase{"non-ASCII with a bracket",
                     {"窗]", "a.exe"},
                     "\"ahk_class 窗] ahk_exe a.exe\"",
                     "\"[REGEXPCLASS:^窗\\x5D\\z]\""}),
    [](const auto& info) {
      std::string name;
      for (const char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
      return name;
    });

// Readers of the pasted text by the languages' documented rules, to read every selector
// back: a list of double-quoted strings parted by ", ", each maybe joined with Chr(n).
std::optional<std::vector<std::string>> ReadArguments(std::string_view text, bool autoHotkey) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  const auto take = [&](std::string_view expected) {
    if (text.substr(i, expected.size()) != expected) return false;
    i += expected.size();
    return true;
  };
  while (true) {
    if (!take("\"")) return std::nullopt;
    std::string value;
    while (true) {
      if (i >= text.size()) return std::nullopt;
      const char c = text[i++];
      if (autoHotkey && c == '`') {
        if (i >= text.size()) return std::nullopt;
        const char e = text[i++];
        const std::string_view from = "`\";tnrbvafs";
        const std::string_view to = "`\";\t\n\r\b\v\a\f ";
        const std::size_t at = from.find(e);
        if (at == std::string_view::npos) return std::nullopt;
        value += to[at];
      } else if (c == '"' && !autoHotkey && i < text.size() && text[i] == '"') {
        value += '"';
        ++i;
      } else if (c == '"') {
        // Joined with Chr(n)?
        if (!take(autoHotkey ? " Chr(" : " & Chr(")) break;
        const std::size_t close = text.find(')', i);
        if (close == std::string_view::npos) return std::nullopt;
        value += static_cast<char>(std::stoi(std::string(text.substr(i, close - i))));
        i = close + 1;
        if (!take(autoHotkey ? " \"" : " & \"")) return std::nullopt;
      } else {
        value += c;
      }
    }
    arguments.push_back(value);
    if (i == text.size()) return arguments;
    if (!take(", ")) return std::nullopt;
  }
}

// AutoHotkey's WinTitle: criteria parted by one blank before "ahk_"; the blanks after a
// keyword dropped. Gives the ahk_class value.
std::optional<std::string> ReadAhkClass(std::string_view title) {
  std::vector<std::string> criteria{""};
  for (std::size_t i = 0; i < title.size(); ++i) {
    const bool next = (title[i] == ' ' || title[i] == '\t') && i + 4 < title.size() &&
                      std::tolower(title[i + 1]) == 'a' && std::tolower(title[i + 2]) == 'h' &&
                      std::tolower(title[i + 3]) == 'k' && title[i + 4] == '_';
    if (next) {
      criteria.emplace_back();
    } else {
      criteria.back() += title[i];
    }
  }
  for (const std::string& criterion : criteria) {
    if (criterion.rfind("ahk_class", 0) != 0) continue;
    const std::size_t start = criterion.find_first_not_of(" \t", 9);
    return start == std::string::npos ? "" : criterion.substr(start);
  }
  return std::nullopt;
}

// AutoIt's description: [PROPERTY:value; ...], a ";" in a value doubled. Gives the class
// it names, reading a REGEXPCLASS pattern of literal characters and \xHH back.
std::optional<std::string> ReadAutoItClass(std::string_view description) {
  if (description.size() < 2 || description.front() != '[' || description.back() != ']') {
    return std::nullopt;
  }
  std::vector<std::string> properties{""};
  const std::string_view inner = description.substr(1, description.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == ';' && i + 1 < inner.size() && inner[i + 1] == ';') {
      properties.back() += ';';
      ++i;
    } else if (inner[i] == ';') {
      properties.emplace_back();
    } else {
      properties.back() += inner[i];
    }
  }
  for (std::string p : properties) {
    p.erase(0, p.find_first_not_of(' '));
    if (p.rfind("CLASS:", 0) == 0) return p.substr(6);
    if (p.rfind("REGEXPCLASS:^", 0) != 0 || !p.ends_with("\\z")) continue;
    const std::string pattern = p.substr(13, p.size() - 15);
    std::string name;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] == '\\') {
        if (pattern.compare(i, 2, "\\x") != 0) return std::nullopt;
        name += static_cast<char>(std::stoi(pattern.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else if (std::isalnum(static_cast<unsigned char>(pattern[i])) || pattern[i] == '_' ||
                 static_cast<unsigned char>(pattern[i]) >= 0x80) {
        name += pattern[i];
      } else {
        return std::nullopt;  // a character the pattern would take for more than itself
      }
    }
    return name;
  }
  return std::nullopt;
}

// Every ASCII character, at the start, inside and at the end of a class name: each selector
// reads back to that name, or (AutoHotkey only) is refused where its rules cannot say it.
TEST(SelectorReadBackTest, EveryAsciiCharacterAnywhereReadsBackOrIsRefusedByTheRules) {
  for (int c = 1; c < 0x80; ++c) {
    for (const std::string& name :
         {std::string(1, static_cast<char>(c)) + "ab",
          "a" + std::string(1, static_cast<char>(c)) + "b",
          "ab" + std::string(1, static_cast<char>(c)), std::string("a ahk_b")}) {
      SCOPED_TRACE(::testing::Message() << "character " << c << " in \"" << name << "\"");
      const SelectorParts parts{"Top", "top.exe", name, 2};

      const auto autoIt = ReadArguments(AutoItSelector(parts), false);
      ASSERT_TRUE(autoIt.has_value()) << AutoItSelector(parts);
      ASSERT_EQ(autoIt->size(), 3u);
      EXPECT_EQ(ReadAutoItClass((*autoIt)[2]), name) << AutoItSelector(parts);
      EXPECT_EQ((*autoIt)[1], "");

      const std::optional<std::string> ahk = AutoHotkeySelector(SelectorParts{name, "x.exe"});
      const bool sayable = name[0] != ' ' && name[0] != '\t' && name != "a ahk_b";
      ASSERT_EQ(ahk.has_value(), sayable);
      if (!ahk) continue;
      const auto read = ReadArguments(*ahk, true);
      ASSERT_TRUE(read.has_value()) << *ahk;
      ASSERT_EQ(read->size(), 1u);
      EXPECT_EQ(ReadAhkClass((*read)[0]), name) << *ahk;
      const auto control = ReadArguments(*AutoHotkeySelector(parts), true);
      ASSERT_TRUE(control.has_value());
      EXPECT_EQ((*control)[0], name + "2");
    }
  }
}

// The unquoted forms, for what carries them alone.
TEST(SelectorPartsTest, TheWinTitleAndTheDescriptionsThemselves) {
  EXPECT_EQ(properties::AutoHotkeyWinTitle("Notepad", "notepad.exe"),
            "ahk_class Notepad ahk_exe notepad.exe");
  EXPECT_EQ(properties::AutoHotkeyWinTitle(" Notepad", "notepad.exe"), std::nullopt);
  EXPECT_EQ(properties::AutoItDescription("Edit", 1), "[CLASS:Edit; INSTANCE:1]");
  EXPECT_EQ(properties::AutoItDescription("Notepad"), "[CLASS:Notepad]");
  EXPECT_EQ(properties::AutoHotkeyString(""), "\"\"");
  EXPECT_EQ(properties::AutoItString("a\"b\tc"), "\"a\"\"b\" & Chr(9) & \"c\"");
}

}  // namespace
}  // namespace vantrel::testing
