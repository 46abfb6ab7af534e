// The selectors for a table of awkward class and image names, each as its language's
// documented rules have it written.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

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
