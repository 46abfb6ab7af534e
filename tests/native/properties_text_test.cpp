// The Properties window's lines for a table of simulated windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/decimal_text.h"
#include "notepad_windows.h"
#include "printers.h"
#include "properties/properties_text.h"
#include "properties/property_names.h"
#include "properties/style_text.h"
#include "window_system/simulated/simulated_window_system.h"

namespace vantrel::testing {
namespace {

namespace names = properties;
using properties::PropertiesLines;
using window_system::DpiAwareness;
using window_system::simulated::SimulatedWindowSystem;
using Call = SimulatedWindowSystem::Call;

// A point on the notepad's edit control, above all its other windows there.
constexpr Point kOnTheEdit{100, 100};

// The value of the line with that name, if there is one.
std::optional<std::string> Value(const std::vector<std::string>& lines, std::string_view name) {
  // The separator is part of the match, so asking for "Process" does not find "Process ID" or
  // "Process Path".
  const std::string start = std::string(name) + ": ";
  for (const std::string& line : lines) {
    if (line.starts_with(start)) return line.substr(start.size());
  }
  // An absent line stays distinct from a line whose value is empty.
  return std::nullopt;
}

// Notepad is a public base, so the change functions in the table below can reach its windows
// through the fixture they are handed. GoogleTest builds a new fixture for each test, so no change
// carries over to the next.
class PropertiesTextTest : public ::testing::Test, public Notepad {};

TEST_F(PropertiesTextTest, ATopLevelWindowGivesEveryLineInOrder) {
  EXPECT_EQ(PropertiesLines(windows, main),
            (std::vector<std::string>{
                "Window Handle: 65640 (0x00010068)",
                "Window Text: Untitled - Notepad",
                "Classname: Notepad",
                "ClassNN: n/a",
                "Control ID: n/a",
                "Process: notepad.exe",
                "Process Path: C:\\Windows\\System32\\notepad.exe",
                "Process ID: 4242",
                "Thread ID: 5678",
                "AutoHotkey: \"ahk_class Notepad ahk_exe notepad.exe\"",
                "AutoIt: \"[CLASS:Notepad]\"",
                "Style: 0x14CF0000 (WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS)",
                "Extended Style: 0x00000100 (WS_EX_WINDOWEDGE)",
                "Window Rectangle: 10, 20, 650, 500 (640 x 480)",
                "Client Rectangle: 18, 51, 642, 492 (624 x 441)",
                "Parent: none",
                "Owner: none",
                "State: visible, enabled, Unicode",
                "DPI: 120 (per-monitor aware v2)",
            }));
}

// Asked at a point on the edit, every line but the Store app frame's.
TEST_F(PropertiesTextTest, TheLinesCarryTheNamesInTheirPlaces) {
  std::vector<std::string> expected;
  for (const properties::PropertyRow& row : properties::PropertyRows()) {
    if (row.name != names::kAppProcess) expected.emplace_back(row.name);
  }
  std::vector<std::string> shown;
  for (const std::string& line : PropertiesLines(windows, edit, kOnTheEdit)) {
    shown.push_back(line.substr(0, line.find(": ")));
  }
  EXPECT_EQ(shown, expected);
}

// ClassNN counts the windows of the class below the top-level window in EnumChildWindows
// order: each child, then the windows below it, from the top of the z-order down; the
// other top-level window's edit does not count.
TEST_F(PropertiesTextTest, AChildIsNamedByItsPlaceAmongItsClassUnderItsTopLevelWindow) {
  struct Case {
    WindowHandle window;
    const char* classNN = nullptr;
    const char* id = nullptr;
  };
  // The count is appended directly to the class name, even one that ends in digits: the first
  // ToolbarWindow32 becomes ToolbarWindow321. The cases stand in the order of the walk, which
  // shows the toolbar's edits counted before the status bar is reached.
  for (const Case& c : {Case{edit, "Edit1", "15"}, Case{toolbar, "ToolbarWindow321", "2"},
                        Case{nested2, "Edit2", "22"}, Case{nested1, "Edit3", "21"},
                        Case{status, "msctls_statusbar321", "3"}}) {
    const auto lines = PropertiesLines(windows, c.window);
    SCOPED_TRACE(c.classNN);
    EXPECT_EQ(Value(lines, names::kClassNN), c.classNN);
    EXPECT_EQ(Value(lines, names::kControlId), c.id);
    EXPECT_EQ(Value(lines, names::kAppProcess), std::nullopt);
  }
  // The parent is the window directly above, here the toolbar, and not the top-level window that
  // ClassNN counts under.
  EXPECT_EQ(Value(PropertiesLines(windows, nested1), names::kParent),
            std::to_string(toolbar.value) + " (ToolbarWindow32)");
  EXPECT_EQ(Value(PropertiesLines(windows, edit), names::kParent), "65640 (Notepad)");
  // 0x50010000 is 0x40000000 for WS_CHILD, 0x10000000 for WS_VISIBLE and 0x00010000, which is read
  // as WS_TABSTOP because the window is a control.
  EXPECT_EQ(Value(PropertiesLines(windows, edit), names::kStyle),
            "0x50010000 (WS_CHILD | WS_VISIBLE | WS_TABSTOP)");
}

// The selectors name the control by its ClassNN under the top-level window, and the
// top-level window by its class and the image name of its own process.
TEST_F(PropertiesTextTest, TheSelectorsNameTheTopLevelWindowAndTheControlsPlaceInIt) {
  struct Case {
    WindowHandle window;
    const char* autoHotkey = nullptr;
    const char* autoIt = nullptr;
  };
  for (const Case& c : {
           Case{edit, R"("Edit1", "ahk_class Notepad ahk_exe notepad.exe")",
                R"("[CLASS:Notepad]", "", "[CLASS:Edit; INSTANCE:1]")"},
           Case{nested1, R"("Edit3", "ahk_class Notepad ahk_exe notepad.exe")",
                R"("[CLASS:Notepad]", "", "[CLASS:Edit; INSTANCE:3]")"},
           Case{toolbar, R"("ToolbarWindow321", "ahk_class Notepad ahk_exe notepad.exe")",
                R"("[CLASS:Notepad]", "", "[CLASS:ToolbarWindow32; INSTANCE:1]")"},
           Case{other, R"("ahk_class Edit")", R"("[CLASS:Edit]")"},
       }) {
    SCOPED_TRACE(c.autoHotkey);
    const auto lines = PropertiesLines(windows, c.window);
    EXPECT_EQ(Value(lines, names::kAutoHotkey), c.autoHotkey);
    EXPECT_EQ(Value(lines, names::kAutoIt), c.autoIt);
  }
  // A control of another process in the window: the top-level window's process counts.
  State(edit).threadProcess.processId = kLockedProcess;
  EXPECT_EQ(Value(PropertiesLines(windows, edit), names::kAutoHotkey),
            R"("Edit1", "ahk_class Notepad ahk_exe notepad.exe")");
  // A top-level window whose image cannot be read, and one whose class cannot be written.
  State(main).threadProcess.processId = kLockedProcess;
  EXPECT_EQ(Value(PropertiesLines(windows, edit), names::kAutoHotkey),
            R"("Edit1", "ahk_class Notepad")");
  State(main).className = " Notepad";
  EXPECT_EQ(Value(PropertiesLines(windows, main), names::kAutoHotkey),
            R"(n/a (the class name starts with a blank, or has one before "ahk_"))");
  EXPECT_EQ(Value(PropertiesLines(windows, main), names::kAutoIt),
            R"("[REGEXPCLASS:^\x20Notepad\z]")");
  // A control moved to another window while the snapshot is taken, between the top-level
  // window's query and the count of its children: no place, so no selector.
  {
    Notepad moved;
    moved.windows.afterCall = [&](const SimulatedWindowSystem::CallRecord& r) {
      if (r.call == Call::GetAncestor) moved.State(moved.edit).parent = moved.other;
    };
    const auto movedLines = PropertiesLines(moved.windows, moved.edit);
    EXPECT_EQ(Value(movedLines, names::kClassNN), "n/a");
    EXPECT_EQ(Value(movedLines, names::kAutoHotkey), "n/a (not found under its top-level window)");
    EXPECT_EQ(Value(movedLines, names::kAutoIt), "n/a (not found under its top-level window)");
  }
  // In their place: after the process lines, before the style.
  const auto lines = PropertiesLines(windows, main);
  const auto at = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.starts_with("AutoHotkey: "); });
  ASSERT_NE(at, lines.end());
  EXPECT_TRUE((at - 1)->starts_with("Thread ID: "));
  EXPECT_TRUE((at + 1)->starts_with("AutoIt: "));
  EXPECT_TRUE((at + 2)->starts_with("Style: "));
}

// Where the point lies, and the lines of the point a snapshot of the notepad window or of
// its edit gives: left out unless the window, or a window inside it, is under the point.
struct PointCase {
  const char* name;
  bool ofTheEdit;  // else of the notepad window
  std::optional<Point> point;
  std::optional<std::string> position;
  std::optional<std::string> colour;
};

void PrintTo(const PointCase& c, std::ostream* os) {
  *os << c.name;
}

class PropertiesPointTest : public PropertiesTextTest,
                            public ::testing::WithParamInterface<PointCase> {
 protected:
  void SetUp() override {
    // The notepad's title bar, its edit, and a place of the edit with no pixel to read.
    windows.SetPixel({30, 25}, 0x00D1B499);
    windows.SetPixel(kOnTheEdit, 0x00332211);
    State(edit).clientRect = {14, 55, 638, 468};
  }
};

TEST_P(PropertiesPointTest, MousePositionAndPixelColorForAPointOnTheWindow) {
  const PointCase& c = GetParam();
  const auto lines = PropertiesLines(windows, c.ofTheEdit ? edit : main, c.point);
  EXPECT_EQ(Value(lines, names::kMousePosition), c.position);
  EXPECT_EQ(Value(lines, names::kPixelColor), c.colour);
  if (c.position) {
    // Last, after the window's lines.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines[lines.size() - 3].starts_with("DPI: "));
    EXPECT_TRUE(lines[lines.size() - 2].starts_with("Mouse Position: "));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PropertiesPointTest,
    ::testing::Values(
        // The edit's window starts at (12, 53), its client at (14, 55); the notepad's
        // window at (10, 20), its client at (18, 51).
        PointCase{"on the edit", true, kOnTheEdit, "screen 100, 100; window 88, 47; client 86, 45",
                  "#112233 (0x332211)"},
        PointCase{"on a control of the window", false, kOnTheEdit,
                  "screen 100, 100; window 90, 80; client 82, 49", "#112233 (0x332211)"},
        PointCase{"on the title bar", false, Point{30, 25},
                  "screen 30, 25; window 20, 5; client 12, -26", "#99B4D1 (0xD1B499)"},
        PointCase{"a pixel that cannot be read", false, Point{11, 21},
                  "screen 11, 21; window 1, 1; client -7, -30", "unknown"},
        PointCase{"no point", false, std::nullopt, std::nullopt, std::nullopt},
        PointCase{"on the window around the edit", true, Point{30, 25}, std::nullopt, std::nullopt},
        PointCase{"on another window", false, Point{700, 700}, std::nullopt, std::nullopt},
        PointCase{"on no window", true, Point{-5000, 10}, std::nullopt, std::nullopt}),
    [](const auto& info) {
      std::string name;
      for (const char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
      return name;
    });

// Hidden, the window is not under the point: WindowFromPoint passes it by.
TEST_F(PropertiesTextTest, AHiddenWindowIsNotUnderThePoint) {
  State(main).visible = false;
  EXPECT_EQ(Value(PropertiesLines(windows, edit, kOnTheEdit), names::kMousePosition), std::nullopt);
}

// One change to the notepad window, and the lines it must give.
struct StateCase {
  // Serves both as the printed parameter and, with its punctuation replaced, as part of the test's
  // name.
  const char* name;
  std::function<void(PropertiesTextTest&)> change;
  // Holds only the lines the change is about; other lines are not compared, apart from the two
  // checked for each case.
  std::vector<std::pair<std::string_view, std::string>> expected;
};

class PropertiesStateTest : public PropertiesTextTest,
                            public ::testing::WithParamInterface<StateCase> {};

// Without this GoogleTest would print the raw bytes of the struct, as it has no printer for the
// function inside.
void PrintTo(const StateCase& c, std::ostream* os) {
  *os << c.name;
}

TEST_P(PropertiesStateTest, TheLinesSayWhatHolds) {
  // The change has to come before the lines are taken, since they are a snapshot.
  GetParam().change(*this);
  const auto lines = PropertiesLines(windows, main);
  for (const auto& [name, value] : GetParam().expected) {
    // A missing line gives no value and so fails here, just as a wrong one does.
    EXPECT_EQ(Value(lines, name), value) << name;
  }
  // Whatever the state, the handle and IDs are there.
  EXPECT_EQ(Value(lines, names::kWindowHandle), "65640 (0x00010068)");
  EXPECT_EQ(Value(lines, names::kThreadId), "5678");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PropertiesStateTest,
    ::testing::Values(
        StateCase{"hidden",
                  [](auto& t) { t.State(t.main).visible = false; },
                  {{names::kState, "hidden, enabled, Unicode"},
                   {names::kStyle, "0x04CF0000 (WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS)"}}},
        StateCase{"minimised and disabled",
                  [](auto& t) { t.State(t.main).style |= 0x28000000; },
                  {{names::kState, "visible, disabled, minimised, Unicode"}}},
        StateCase{"maximised, not Unicode",
                  [](auto& t) {
                    t.State(t.main).style |= 0x01000000;
                    t.State(t.main).unicode = false;
                  },
                  {{names::kState, "visible, enabled, maximised"}}},
        StateCase{"made topmost",
                  [](auto& t) {
                    t.windows.SetWindowPos(t.main, window_system::kHwndTopmost, 0, 0, 0, 0,
                                           window_system::kSwpNoMove | window_system::kSwpNoSize);
                  },
                  {{names::kState, "visible, enabled, topmost, Unicode"},
                   {names::kExtendedStyle, "0x00000108 (WS_EX_TOPMOST | WS_EX_WINDOWEDGE)"}}},
        StateCase{"cloaked",
                  [](auto& t) { t.State(t.main).cloaked = true; },
                  {{names::kState, "visible, enabled, Unicode, cloaked"}}},
        StateCase{"cloaking unknown",
                  [](auto& t) { t.State(t.main).cloaked.reset(); },
                  {{names::kState, "visible, enabled, Unicode"}}},
        StateCase{"owned popup",
                  [](auto& t) {
                    t.State(t.main).style = 0x90C80000;
                    t.State(t.main).owner = t.other;
                  },
                  {{names::kParent, "none"},
                   {names::kOwner, "131072 (Edit)"},
                   {names::kStyle, "0x90C80000 (WS_CAPTION | WS_POPUP | WS_VISIBLE | WS_SYSMENU)"},
                   {names::kControlId, "n/a"}}},
        StateCase{"a process that cannot be opened",
                  [](auto& t) { t.State(t.main).threadProcess.processId = kLockedProcess; },
                  {{names::kProcess, "access denied"},
                   {names::kProcessPath, "access denied"},
                   {names::kProcessId, "4"}}},
        StateCase{"a process that is gone",
                  [](auto& t) { t.State(t.main).threadProcess.processId = 99; },
                  {{names::kProcess, "no such process"},
                   {names::kProcessPath, "no such process"},
                   {names::kProcessId, "99"}}},
        StateCase{"DPI unknown",
                  [](auto& t) {
                    t.State(t.main).dpi = 0;
                    t.State(t.main).awareness = DpiAwareness::Unknown;
                  },
                  {{names::kDpi, "unknown"}}},
        StateCase{"awareness unknown",
                  [](auto& t) { t.State(t.main).awareness = DpiAwareness::Unknown; },
                  {{names::kDpi, "120 (awareness unknown)"}}},
        StateCase{"system aware, DPI unknown",
                  [](auto& t) {
                    t.State(t.main).dpi = 0;
                    t.State(t.main).awareness = DpiAwareness::SystemAware;
                  },
                  {{names::kDpi, "unknown (system aware)"}}},
        StateCase{"text over lines",
                  [](auto& t) { t.State(t.main).text = " a\tb\r\nc\nd\re "; },
                  {{names::kWindowText, " a b c d e "}}},
        // DEL and the C1 controls (U+0080 to U+009F) too; U+00A0 and U+0100 are text.
        StateCase{"text with DEL and C1 controls",
                  [](auto& t) {
                    t.State(t.main).text =
                        "a\x7F"
                        "b\u0080c\u009F\u00A0\u0100";
                  },
                  {{names::kWindowText, "a b c \u00A0\u0100"}}},
        StateCase{"text longer than the report's buffer",
                  [](auto& t) { t.State(t.main).text = std::string(300, 'x') + "end"; },
                  {{names::kWindowText, std::string(300, 'x') + "end"}}}),
    [](const auto& info) {
      std::string name;
      for (const char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
      return name;
    });

// A Store app's frame belongs to the frame host; the app is the process of the window
// inside it.
TEST_F(PropertiesTextTest, AStoreAppFrameNamesTheProcessOfTheAppInside) {
  constexpr std::uint32_t kFrameHost = 700;
  constexpr std::uint32_t kApp = 701;
  windows.SetProcess(kFrameHost, {"C:\\Windows\\System32\\ApplicationFrameHost.exe"});
  windows.SetProcess(kApp, {"C:\\Program Files\\WindowsApps\\Calc\\Calculator.exe"});
  const WindowHandle frame = windows.Create({.text = "Calculator",
                                             .className = "ApplicationFrameWindow",
                                             .style = 0x14CF0000,
                                             .threadProcess = {800, kFrameHost}});
  windows.Create({.className = "ApplicationFrameTitleBarWindow",
                  .parent = frame,
                  .style = 0x56000000,
                  .threadProcess = {800, kFrameHost}});
  EXPECT_EQ(Value(PropertiesLines(windows, frame), names::kAppProcess),
            "none (no app window in the frame)");

  const WindowHandle app = windows.Create({.className = "Windows.UI.Core.CoreWindow",
                                           .parent = frame,
                                           .style = 0x56000000,
                                           .threadProcess = {900, kApp}});
  const auto lines = PropertiesLines(windows, frame);
  EXPECT_EQ(Value(lines, names::kProcess), "ApplicationFrameHost.exe");
  EXPECT_EQ(Value(lines, names::kAppProcess), "Calculator.exe (701)");
  // In its place: after the thread, before the selectors.
  const auto at = std::find(lines.begin(), lines.end(), "App Process: Calculator.exe (701)");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(*(at - 1), "Thread ID: 800");
  EXPECT_TRUE((at + 1)->starts_with("AutoHotkey: "));

  State(app).threadProcess.processId = kLockedProcess;
  EXPECT_EQ(Value(PropertiesLines(windows, frame), names::kAppProcess), "access denied (4)");
}

TEST_F(PropertiesTextTest, NoWindowOrAGoneOneGivesOneLineThatSaysSo) {
  // A zero handle means no window was given, which is worded differently from a window that has
  // gone and carries no hexadecimal form.
  EXPECT_EQ(PropertiesLines(windows, WindowHandle{}),
            std::vector<std::string>{"Window Handle: 0 (no window)"});
  windows.Destroy(main);
  EXPECT_EQ(
      PropertiesLines(windows, main),
      std::vector<std::string>{"Window Handle: 65640 (0x00010068), this window no longer exists"});
  // A negative handle keeps its sign in decimal, while the hexadecimal form shows its low 32 bits:
  // -2 gives 0xFFFFFFFE.
  EXPECT_EQ(
      PropertiesLines(windows, WindowHandle{-2}),
      std::vector<std::string>{"Window Handle: -2 (0xFFFFFFFE), this window no longer exists"});
}

// Gone after any one of the snapshot's queries, the window gives the one line, never a mix
// of its values and a gone window's blanks.
TEST_F(PropertiesTextTest, AWindowThatGoesDuringTheSnapshotGivesTheOneLine) {
  const std::vector<std::string> whole = PropertiesLines(windows, edit, kOnTheEdit);
  const std::size_t queries = windows.QueryCount();
  ASSERT_GT(queries, 20u);
  for (std::size_t goneAfter = 1; goneAfter < queries; ++goneAfter) {
    Notepad fresh;
    std::size_t calls = 0;
    fresh.windows.afterCall = [&](const SimulatedWindowSystem::CallRecord&) {
      if (++calls == goneAfter) fresh.windows.Destroy(fresh.main);
    };
    const auto lines = PropertiesLines(fresh.windows, fresh.edit, kOnTheEdit);
    ASSERT_EQ(lines.size(), 1u) << "gone after query " << goneAfter;
    EXPECT_EQ(lines[0], "Window Handle: " + std::to_string(edit.value) + " (" +
                            Hex8(static_cast<std::uint32_t>(edit.value)) +
                            "), this window no longer exists");
  }
  // Gone after the last query, it was there for all of them: every line but App Process.
  EXPECT_EQ(whole.size(), properties::PropertyRows().size() - 1);
  EXPECT_TRUE(Value(whole, names::kPixelColor).has_value());
}

// The style as the conventional names write it, for top-level windows and controls.
TEST(StyleTextTest, CombinedNamesFirstThenTheFlagsThenTheClassBits) {
  struct Case {
    std::uint32_t style = 0;
    // Matters to the MDI child case alone: 0x40 is WS_EX_MDICHILD, and with it a child's bits 16
    // and 17 are read as the boxes of a frame.
    std::uint32_t exStyle = 0;
    const char* text = nullptr;
  };
  // A combined name uses up its bits, so its parts are not listed again. 0x80880000 is WS_POPUP,
  // WS_BORDER and WS_SYSMENU, and comes out as WS_POPUPWINDOW alone. The low 16 bits belong to the
  // window's class and stay a number, such as 0xC4. A style of zero still has a name, since
  // WS_OVERLAPPED is itself zero.
  for (const Case& c : {
           Case{0x14CF0000, 0, "0x14CF0000 (WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS)"},
           Case{0x00000000, 0, "0x00000000 (WS_OVERLAPPED)"},
           // A dialog: WS_CAPTION takes the border, so WS_POPUPWINDOW cannot.
           Case{0x94C800C4, 0,
                "0x94C800C4 (WS_CAPTION | WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_SYSMENU | "
                "0xC4)"},
           Case{0x80880000, 0, "0x80880000 (WS_POPUPWINDOW)"},
           Case{0x96000000, 0,
                "0x96000000 (WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)"},
           // Bits 16 and 17 on a frame are its boxes; a window without all of
           // WS_OVERLAPPEDWINDOW's bits has them named one by one.
           Case{0x00C30000, 0, "0x00C30000 (WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)"},
           Case{0x21CF0000, 0, "0x21CF0000 (WS_OVERLAPPEDWINDOW | WS_MINIMIZE | WS_MAXIMIZE)"},
           // ... on a control its group and tab stop.
           Case{0x50030000, 0, "0x50030000 (WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP)"},
           Case{0x50B100C4, 0,
                "0x50B100C4 (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | "
                "WS_TABSTOP | 0xC4)"},
           Case{0x48000001, 0, "0x48000001 (WS_CHILD | WS_DISABLED | 0x1)"},
           // An MDI child is a frame inside a frame: it has the boxes.
           Case{0x56CF0000, 0x40,
                "0x56CF0000 (WS_OVERLAPPEDWINDOW | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | "
                "WS_CLIPCHILDREN)"},
           Case{0x40CF0000, 0,
                "0x40CF0000 (WS_CAPTION | WS_CHILD | WS_SYSMENU | WS_THICKFRAME | WS_GROUP | "
                "WS_TABSTOP)"},
           Case{0x00400000, 0, "0x00400000 (WS_DLGFRAME)"},
       }) {
    // The number in front is the style as passed in, padded to eight digits; the class bits at the
    // end are not padded.
    EXPECT_EQ(properties::StyleText(c.style, c.exStyle), c.text);
  }
}

TEST(StyleTextTest, ExtendedStylesByTheirOwnNamesFromTheLowestBitUp) {
  struct Case {
    std::uint32_t exStyle = 0;
    const char* text = nullptr;
  };
  // Names go by rising bit, so 0x188 lists 0x8, 0x80 and 0x100 in turn. Nameless bits are gathered
  // into one number at the end: 0x80000202 less WS_EX_CLIENTEDGE, 0x200, leaves 0x80000002. Zero
  // reads "none", as no extended style has that value as its name here.
  for (const Case& c : {
           Case{0x00000000, "0x00000000 (none)"},
           Case{0x00000188, "0x00000188 (WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE)"},
           Case{0x08080020, "0x08080020 (WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_NOACTIVATE)"},
           Case{0x00400000, "0x00400000 (WS_EX_LAYOUTRTL)"},
           // Bits without a name, as one remainder.
           Case{0x80000202, "0x80000202 (WS_EX_CLIENTEDGE | 0x80000002)"},
           Case{0x00000800, "0x00000800 (0x800)"},
       }) {
    EXPECT_EQ(properties::ExStyleText(c.exStyle), c.text);
  }
}

}  // namespace
}  // namespace vantrel::testing
