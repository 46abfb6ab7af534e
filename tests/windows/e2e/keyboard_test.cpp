// The real inspector from the keyboard: the focus reaches only the check boxes in view.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "inspector/report_fields.h"
#include "inspector/titles.h"
#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/e2e/expected_report.h"
#include "tests/windows/e2e/test_windows.h"

namespace vantrel::e2e {
namespace {

constexpr std::array<int, 3> kBoxes{kCheck1, kCheck2, kCheck3};

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.Start());
    probes_ = {MakeWindow(windows_, {"VantrelE2EKeysFirst", "first probe", 600, 250, 200, 100}),
               MakeWindow(windows_, {"VantrelE2EKeysSecond", "second probe", 850, 420, 150, 120})};
    ASSERT_NE(probes_[1].handle, nullptr);
  }

  // A click on a box as another program makes it; sent, so the program has acted when it
  // returns.
  void ClickBox(int id) const {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(app_.Control(id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
  }
  bool IsChecked(int id) const {
    DWORD_PTR state = 0;
    SendMessageTimeoutW(app_.Control(id), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
    return state == BST_CHECKED;
  }
  std::array<bool, 3> Values() const {
    return {IsChecked(kCheck1), IsChecked(kCheck2), IsChecked(kCheck3)};
  }
  // The box with the focus, 1 to 3; 0 for none of them.
  int Focused() const {
    const HWND focus = app_.Focus();
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
      if (focus == app_.Control(kBoxes[i])) return static_cast<int>(i) + 1;
    }
    return 0;
  }

  // Waits until the inspector has dealt with every key pressed so far: its timer ticks only
  // once no input is queued for it, so a report of the probe the mouse has just moved onto
  // comes after the keys.
  ::testing::AssertionResult KeysTaken() {
    next_ = 1 - next_;
    const KnownWindow& probe = probes_[static_cast<std::size_t>(next_)];
    MoveCursor(Centre(probe.rect));
    return WaitForLabels(app_, MainSection(probe, 0));
  }

  VantrelProcess app_;
  WindowThread windows_;
  std::array<KnownWindow, 2> probes_;
  int next_ = 0;
};

struct SectionState {
  const char* name;
  std::vector<int> clicked;  // the boxes another program clicks, in this order
  std::vector<int> inView;
};

const SectionState kSectionStates[] = {
    {"all closed", {}, {1}},
    {"section 1 open", {kCheck1}, {1, 2}},
    {"sections 1 and 2 open", {kCheck2, kCheck1}, {1, 2, 3}},
    {"all open", {kCheck3, kCheck2, kCheck1}, {1, 2, 3}},
};

TEST_F(KeyboardTest, TabAndShiftTabCycleThroughExactlyTheBoxesInView) {
  for (const SectionState& state : kSectionStates) {
    SCOPED_TRACE(state.name);
    for (const int id : kBoxes) {
      if (IsChecked(id)) ClickBox(id);
    }
    for (const int id : state.clicked) ClickBox(id);
    ASSERT_TRUE(app_.Activate());
    // The focus starts from Check1, where a click on a box leaves it in view.
    ClickBox(kCheck1);
    ClickBox(kCheck1);

    for (const bool backwards : {false, true}) {
      SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
      std::vector<int> visited;
      std::vector<int> expected;
      const std::size_t count = state.inView.size();
      for (std::size_t i = 1; i <= 2 * count; ++i) {
        if (backwards) {
          PressKey(VK_TAB, {VK_SHIFT});
        } else {
          PressKey(VK_TAB);
        }
        ASSERT_TRUE(KeysTaken());
        visited.push_back(Focused());
        expected.push_back(state.inView[(backwards ? 2 * count * count - i : i) % count]);
      }
      EXPECT_EQ(visited, expected);
    }
  }
}

// The arrow keys walk the focus through a control's group, whatever lies out of view: each
// box is a group of its own, so an arrow key leaves the focus where it is.
TEST_F(KeyboardTest, ArrowKeysHaveNoOtherBoxToMoveTo) {
  for (const int id : kBoxes) {
    SCOPED_TRACE(id);
    const HWND box = app_.Control(id);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetDlgCtrlID(GetNextDlgGroupItem(app_.Main(), box, FALSE)), id);
    EXPECT_EQ(GetDlgCtrlID(GetNextDlgGroupItem(app_.Main(), box, TRUE)), id);
  }
}

// Each Space ticks or clears the focused box, one the user can see; a second Space puts it
// back, so each count of Tabs starts from the same sections.
TEST_F(KeyboardTest, SpaceAfterAnyTabsTogglesOnlyABoxInView) {
  for (const SectionState& state : {kSectionStates[0], kSectionStates[1]}) {
    SCOPED_TRACE(state.name);
    for (const int id : state.clicked) ClickBox(id);
    ASSERT_TRUE(app_.Activate());
    for (int tabs = 0; tabs <= 3; ++tabs) {
      SCOPED_TRACE(std::to_string(tabs) + " Tabs");
      for (int i = 0; i < tabs; ++i) PressKey(VK_TAB);
      ASSERT_TRUE(KeysTaken());
      const int focused = Focused();
      ASSERT_NE(std::find(state.inView.begin(), state.inView.end(), focused), state.inView.end())
          << "Check" << focused << " has the focus";

      const std::array<bool, 3> before = Values();
      const std::string inputBefore = app_.DescribeInput();
      PressKey(VK_SPACE);
      ASSERT_TRUE(KeysTaken());
      std::array<bool, 3> toggled = before;
      toggled[static_cast<std::size_t>(focused - 1)] =
          !toggled[static_cast<std::size_t>(focused - 1)];
      EXPECT_EQ(Values(), toggled) << "only the focused box changes; before Space, " << inputBefore
                                   << "; after it, " << app_.DescribeInput();
      PressKey(VK_SPACE);
      ASSERT_TRUE(KeysTaken());
      EXPECT_EQ(Values(), before);
    }
    for (const int id : state.clicked) ClickBox(id);
  }
}

// Another program clears a box without clicking it (its state, then its notification), so
// the focus stays where it was, in a section that closes: it moves up to the nearest box
// still in view.
TEST_F(KeyboardTest, ClosingASectionWithTheFocusInsideItMovesTheFocusUp) {
  struct Case {
    int cleared;
    int focusAfter;
  };
  for (const Case& c : {Case{kCheck1, 1}, Case{kCheck2, 2}}) {
    SCOPED_TRACE("box " + std::to_string(c.cleared) + " cleared");
    for (const int id : {kCheck3, kCheck2, kCheck1}) {
      if (!IsChecked(id)) ClickBox(id);
    }
    ASSERT_TRUE(app_.Activate());
    ClickBox(kCheck3);
    ClickBox(kCheck3);
    ASSERT_TRUE(WaitUntil([&] { return Focused() == 3; }));

    const HWND box = app_.Control(c.cleared);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(box, BM_SETCHECK, BST_UNCHECKED, 0, SMTO_ABORTIFHUNG, 2000, &result);
    SendMessageTimeoutW(app_.Main(), WM_COMMAND, MAKEWPARAM(c.cleared, BN_CLICKED),
                        reinterpret_cast<LPARAM>(box), SMTO_ABORTIFHUNG, 2000, &result);

    EXPECT_EQ(Focused(), c.focusAfter);
    const std::array<bool, 3> before = Values();
    const std::string inputBefore = app_.DescribeInput();
    PressKey(VK_SPACE);
    ASSERT_TRUE(KeysTaken());
    std::array<bool, 3> toggled = before;
    toggled[static_cast<std::size_t>(c.focusAfter - 1)] =
        !before[static_cast<std::size_t>(c.focusAfter - 1)];
    EXPECT_EQ(Values(), toggled) << "Space went to another box than the one moved to; before it, "
                                 << inputBefore << "; after it, " << app_.DescribeInput();
  }
}

struct KeyChord {
  const char* name;
  WORD key;
  std::vector<WORD> held;
};

void Press(const KeyChord& chord) {
  if (chord.held.empty()) {
    PressKey(chord.key);
  } else {
    PressKey(chord.key, {chord.held.front()});
  }
}

const KeyChord kPauseKeys[] = {{"Pause", VK_PAUSE, {}}, {"Ctrl+P", 'P', {VK_CONTROL}}};
const KeyChord kMenuKeys[] = {{"Shift+F10", VK_F10, {VK_SHIFT}}, {"Menu key", VK_APPS, {}}};

// A hand that holds Shift may move the mouse onto another window before it presses F10;
// the window the pointer enters does not take Shift away from the chord.
TEST_F(KeyboardTest, ShiftHeldWhileTheMouseMovesOnStillOpensTheMenu) {
  ASSERT_TRUE(app_.Activate());
  MoveCursor(Centre(probes_[1].rect));
  ASSERT_TRUE(WaitForLabels(app_, MainSection(probes_[1], 0)));
  KeyDown(VK_SHIFT);
  MoveCursor(Centre(probes_[0].rect));
  const bool moved = WaitForLabels(app_, MainSection(probes_[0], 0));
  PressKey(VK_F10);
  KeyUp(VK_SHIFT);
  ASSERT_TRUE(moved);
  EXPECT_NE(WaitForTopLevel(app_.ProcessId(), L"#32768"), nullptr)
      << "no menu; " << app_.DescribeInput();
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return PopupMenus(app_.ProcessId()).empty(); }));
}

// The workflow of the pause key: point at a window, press it, move the mouse away, and
// the report stays; the menu's first entry, or the key again, resumes.
TEST_F(KeyboardTest, APauseKeyHoldsTheHoveredWindowsReportUntilPressedAgain) {
  ASSERT_TRUE(app_.Activate());
  for (const KeyChord& chord : kPauseKeys) {
    SCOPED_TRACE(chord.name);
    MoveCursor(Centre(probes_[0].rect));
    ASSERT_TRUE(WaitForLabels(app_, MainSection(probes_[0], 0)));

    Press(chord);
    EXPECT_TRUE(WaitUntil([&] { return app_.Title() == inspector::PausedTitle(); }))
        << app_.Title();
    MoveCursor(Centre(probes_[1].rect));
    // The one wait that must run out: the report stays on the first probe.
    EXPECT_FALSE(
        WaitUntil([&] { return app_.Label(0) != MainSection(probes_[0], 0).at(0); }, 20 * kTick))
        << app_.Label(0);
    EXPECT_TRUE(WaitForLabels(app_, MainSection(probes_[0], 0), kTick));

    // The menu's first entry now resumes, as "Unpause" says. (Under Wine a menu's entries
    // cannot be read from another process; the headless tests read the caption.)
    PressKey(VK_APPS);
    ASSERT_NE(WaitForTopLevel(app_.ProcessId(), L"#32768"), nullptr) << "no menu";
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return app_.Title() == inspector::IdleTitle(); })) << app_.Title();
    EXPECT_TRUE(WaitForLabels(app_, MainSection(probes_[1], 0))) << "tracking goes on";
    ASSERT_TRUE(WaitUntil([&] { return PopupMenus(app_.ProcessId()).empty(); }));

    // And the key itself pauses and resumes again.
    Press(chord);
    EXPECT_TRUE(WaitUntil([&] { return app_.Title() == inspector::PausedTitle(); }))
        << app_.Title();
    Press(chord);
    EXPECT_TRUE(WaitUntil([&] { return app_.Title() == inspector::IdleTitle(); })) << app_.Title();
    MoveCursor(Centre(probes_[0].rect));
    EXPECT_TRUE(WaitForLabels(app_, MainSection(probes_[0], 0))) << "tracking goes on";
  }
}

// Opened from the keyboard, the menu stands at the inspector's client area, wherever the
// mouse is; Escape closes it, and the keys after it reach the inspector again (the release
// of F10 must not have put the window into its menu mode).
TEST_F(KeyboardTest, ShiftF10AndTheMenuKeyOpenTheMenuAtTheInspector) {
  ASSERT_TRUE(app_.Activate());
  MoveCursor(Centre(probes_[1].rect));
  ASSERT_TRUE(WaitForLabels(app_, MainSection(probes_[1], 0)));
  for (const KeyChord& chord : kMenuKeys) {
    SCOPED_TRACE(chord.name);
    Press(chord);
    const HWND menu = WaitForTopLevel(app_.ProcessId(), L"#32768");
    ASSERT_NE(menu, nullptr) << "no menu; " << app_.DescribeInput();
    const RECT place = WindowRectOf(menu);
    const RECT client = ClientRectOnScreen(app_.Main());
    EXPECT_EQ(place.left, client.left);
    EXPECT_EQ(place.top, client.top);
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return PopupMenus(app_.ProcessId()).empty(); }));

    PressKey(VK_PAUSE);
    EXPECT_TRUE(WaitUntil([&] { return app_.Title() == inspector::PausedTitle(); }))
        << "the key after the menu did not reach the inspector: " << app_.Title();
    PressKey(VK_PAUSE);
    EXPECT_TRUE(WaitUntil([&] { return app_.Title() == inspector::IdleTitle(); })) << app_.Title();
  }
}

// A person's Shift+F10: the inspector made active by a click on its title bar, the mouse
// moved onto another window, then Shift down, F10 down and up, Shift up, each some time
// after the other; the menu opens and stays open until Escape. Typed quickly and slowly,
// with Shift let go before F10 or after it, again and again: a menu that closes at once on
// one release of the keys shows in some of the tries only.
TEST_F(KeyboardTest, ShiftF10TypedAsAPersonTypesItOpensTheMenuEveryTime) {
  constexpr Typing kTypings[] = {
      {5ms, false}, {30ms, false}, {100ms, false}, {30ms, true}, {300ms, true}};
  constexpr int kTries = 2;
  for (const Typing& typing : kTypings) {
    for (int attempt = 0; attempt < kTries; ++attempt) {
      SCOPED_TRACE(::testing::Message() << typing.gap.count() << " ms between the keys"
                                        << (typing.modifiersReleasedFirst ? ", Shift up first" : "")
                                        << ", try " << attempt + 1);
      ASSERT_TRUE(app_.Activate());
      MoveCursor(Centre(probes_[1].rect));
      ASSERT_TRUE(WaitForLabels(app_, MainSection(probes_[1], 0)));

      PressKey(VK_F10, {VK_SHIFT}, typing);
      ASSERT_NE(WaitForTopLevel(app_.ProcessId(), L"#32768", {}, 1s), nullptr) << "no menu";
      // The one wait that must run out: the menu stays open.
      EXPECT_FALSE(WaitUntil([&] { return PopupMenus(app_.ProcessId()).empty(); }, 300ms))
          << "the menu closed by itself";
      PressKey(VK_ESCAPE);
      ASSERT_TRUE(WaitUntil([&] { return PopupMenus(app_.ProcessId()).empty(); }));
    }
  }
}

// F10 alone and Alt alone leave no menu mode behind in the inspector that would eat the
// next key: after each, Shift+F10, the Menu key, Pause and Ctrl+C still work.
TEST_F(KeyboardTest, AfterF10OrAltAloneTheInspectorsKeysStillWork) {
  ASSERT_TRUE(app_.Activate());
  MoveCursor(Centre(probes_[1].rect));
  ASSERT_TRUE(WaitForLabels(app_, MainSection(probes_[1], 0)));
  for (const WORD lone : {static_cast<WORD>(VK_F10), static_cast<WORD>(VK_MENU)}) {
    for (const KeyChord& chord : kMenuKeys) {
      SCOPED_TRACE(::testing::Message()
                   << (lone == VK_F10 ? "after F10, " : "after Alt, ") << chord.name);
      PressKey(lone);
      Press(chord);
      ASSERT_NE(WaitForTopLevel(app_.ProcessId(), L"#32768", {}, 1s), nullptr) << "no menu";
      PressKey(VK_ESCAPE);
      ASSERT_TRUE(WaitUntil([&] { return PopupMenus(app_.ProcessId()).empty(); }));
    }
    PressKey(lone);
    PressKey(VK_PAUSE);
    EXPECT_TRUE(WaitUntil([&] { return app_.Title() == inspector::PausedTitle(); }))
        << "Pause after a lone key: " << app_.Title();
    PressKey(VK_PAUSE);
    EXPECT_TRUE(WaitUntil([&] { return app_.Title() == inspector::IdleTitle(); })) << app_.Title();

    ASSERT_TRUE(PutClipboardText("before the copy"));
    PressKey(lone);
    PressKey('C', {VK_CONTROL});
    EXPECT_TRUE(WaitUntil([&] {
      // The copy's first line begins with the handle, without the label's leading blank.
      return ClipboardText().starts_with(std::string(inspector::kHandlePrefix.substr(1)) +
                                         HandleNumber(probes_[1].handle));
    })) << "Ctrl+C after a lone key: "
        << ClipboardText();
  }
}

// In the handle dialog the keys keep their ordinary meaning: the inspector behind it,
// disabled, takes none of them.
TEST_F(KeyboardTest, InTheHandleDialogThePauseKeysLeaveTheInspectorAlone) {
  const HWND dialog = app_.OpenHandleDialogForTyping();
  ASSERT_NE(dialog, nullptr) << "the dialog did not open with the focus in its entry";

  for (const KeyChord& chord : kPauseKeys) Press(chord);
  // Input is handled in order: once the digit typed after them shows, they have been.
  PressKey('1');
  EXPECT_TRUE(WaitUntil([&] { return ChildText(dialog, kEntryId) == "1"; }))
      << ChildText(dialog, kEntryId);
  // (The title may meanwhile have turned from the startup title to the idle one.)
  EXPECT_EQ(app_.Title().find("(PAUSED)"), std::string::npos) << app_.Title();
}

// Down to an entry and Enter, in a menu opened from the keyboard, does what a click on the
// entry does; each on a fresh inspector.
TEST(KeyboardMenuTest, EnterOnEachEntryDoesWhatAClickDoes) {
  WindowThread windows;
  const KnownWindow probe =
      MakeWindow(windows, {"VantrelE2EKeysFirst", "first probe", 600, 250, 200, 100});
  const KnownWindow other =
      MakeWindow(windows, {"VantrelE2EKeysSecond", "second probe", 850, 420, 150, 120});
  struct Entry {
    const char* name;
    int downs;  // the first Down selects the first entry
  };
  for (const Entry& entry : {Entry{"Pause", 1}, Entry{"Keep me on top", 2},
                             Entry{"Specify hWnd...", 3}, Entry{"Exit", 4}}) {
    SCOPED_TRACE(entry.name);
    VantrelProcess app;
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.Activate());
    MoveCursor(Centre(probe.rect));
    ASSERT_TRUE(WaitForLabels(app, MainSection(probe, 0)));
    ASSERT_TRUE(IsTopmost(app.Main()));

    PressKey(VK_F10, {VK_SHIFT});
    ASSERT_NE(WaitForTopLevel(app.ProcessId(), L"#32768"), nullptr) << "no menu";
    for (int i = 0; i < entry.downs; ++i) PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return PopupMenus(app.ProcessId()).empty(); }));

    switch (entry.downs) {
      case 1:
        // Chosen while the mouse rests on another window: its report stays.
        EXPECT_TRUE(WaitUntil([&] { return app.Title() == inspector::PausedTitle(); }))
            << app.Title();
        MoveCursor(Centre(other.rect));
        EXPECT_FALSE(
            WaitUntil([&] { return app.Label(0) != MainSection(probe, 0).at(0); }, 20 * kTick))
            << app.Label(0);
        break;
      case 2:
        EXPECT_TRUE(WaitUntil([&] { return !IsTopmost(app.Main()); }));
        break;
      case 3:
        EXPECT_NE(WaitForTopLevel(app.ProcessId(), L"VantrelHandleEntry"), nullptr);
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.Main()) == FALSE; }));
        break;
      default:
        EXPECT_TRUE(app.WaitForExit(kReactTimeout));
        break;
    }
  }
}

}  // namespace
}  // namespace vantrel::e2e
