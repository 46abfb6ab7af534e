// The inspector from the keyboard: the focus among the check boxes in view.
#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "inspector/report_fields.h"
#include "inspector/report_text.h"
#include "inspector/titles.h"
#include "inspector_fixture.h"

namespace vantrel::testing {
namespace {

using toolkit::kKeySpace;
using toolkit::kKeyTab;
using toolkit::kShiftMask;

// A state of the parent sections, reached with the mouse (or another program's BM_CLICK):
// the boxes clicked in this order, and the boxes then in view.
struct SectionState {
  const char* name;
  std::vector<int> clicked;  // 1 to 3
  std::vector<int> inView;
};

const SectionState kSectionStates[] = {
    {"all closed", {}, {1}},
    {"section 1 open", {1}, {1, 2}},
    {"sections 1 and 2 open", {2, 1}, {1, 2, 3}},
    {"all open", {3, 2, 1}, {1, 2, 3}},
    // Check2 ticked while Check1 is clear still grows the window: what is then in view
    // can be reached.
    {"Check2 alone", {2}, {1, 2, 3}},
};

void PrintTo(const SectionState& state, std::ostream* out) {
  *out << state.name;
}

class KeyboardTest : public InspectorTest {
 protected:
  toolkit::CheckBox& Box(int number) {
    std::array<toolkit::CheckBox*, 3> boxes{&form.Check1, &form.Check2, &form.Check3};
    return *boxes.at(static_cast<std::size_t>(number - 1));
  }
  // The number of the box with the focus; 0 for none.
  int Focused() const {
    const toolkit::Control* focus = desktop.Focus(form);
    if (focus == &form.Check1) return 1;
    if (focus == &form.Check2) return 2;
    if (focus == &form.Check3) return 3;
    return 0;
  }
  std::array<int, 3> Values() const {
    return {form.Check1.Value(), form.Check2.Value(), form.Check3.Value()};
  }
  void Reach(const SectionState& state) {
    for (const int number : state.clicked) Box(number).UserClick();
  }
  // Tab until the box has the focus.
  ::testing::AssertionResult TabTo(int number) {
    for (int i = 0; i < 3 && Focused() != number; ++i) desktop.PressKey(form, kKeyTab);
    if (Focused() == number) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Tab never reaches Check" << number;
  }
};

class KeyboardFocusTest : public KeyboardTest,
                          public ::testing::WithParamInterface<SectionState> {};

TEST_P(KeyboardFocusTest, TabAndShiftTabCycleThroughExactlyTheBoxesInView) {
  const SectionState& state = GetParam();
  Reach(state);
  ASSERT_EQ(Focused(), 1) << "Check1 has the focus from the start";

  std::vector<int> forward;
  std::vector<int> backward;
  const std::size_t presses = 2 * state.inView.size();
  for (std::size_t i = 0; i < presses; ++i) {
    desktop.PressKey(form, kKeyTab);
    forward.push_back(Focused());
  }
  for (std::size_t i = 0; i < presses; ++i) {
    desktop.PressKey(form, kKeyTab, kShiftMask);
    backward.push_back(Focused());
  }

  std::vector<int> expectedForward;
  std::vector<int> expectedBackward;
  const std::size_t count = state.inView.size();
  for (std::size_t i = 1; i <= presses; ++i) {
    expectedForward.push_back(state.inView[i % count]);
    expectedBackward.push_back(state.inView[(count * presses - i) % count]);
  }
  EXPECT_EQ(forward, expectedForward);
  EXPECT_EQ(backward, expectedBackward);
}

// Each Space ticks or clears the focused box; after any number of Tabs that box is one the
// user can see. Two presses put the box back, so every count of Tabs starts from the state.
TEST_P(KeyboardFocusTest, SpaceAfterAnyTabsTogglesOnlyABoxInView) {
  const SectionState& state = GetParam();
  Reach(state);
  for (int tabs = 0; tabs <= 4; ++tabs) {
    SCOPED_TRACE(::testing::Message() << tabs << " Tabs");
    for (int i = 0; i < tabs; ++i) desktop.PressKey(form, kKeyTab);
    const int focused = Focused();
    ASSERT_NE(focused, 0);
    EXPECT_NE(std::find(state.inView.begin(), state.inView.end(), focused), state.inView.end())
        << "Check" << focused << " has the focus";

    const std::array<int, 3> before = Values();
    desktop.PressKey(form, kKeySpace);
    std::array<int, 3> toggled = before;
    toggled[static_cast<std::size_t>(focused - 1)] ^= 1;
    EXPECT_EQ(Values(), toggled) << "only the focused box changes";
    desktop.PressKey(form, kKeySpace);
    EXPECT_EQ(Values(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Sections, KeyboardFocusTest, ::testing::ValuesIn(kSectionStates),
                         [](const ::testing::TestParamInfo<SectionState>& paramInfo) {
                           std::string name = paramInfo.param.name;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

using KeyboardFocusMovesTest = KeyboardTest;

// The fault: Check2 lay below the edge yet took the focus, and Space ticked it unseen; the
// window grew to show two parent sections that the report, gated by the clear Check1, never
// filled.
TEST_F(KeyboardFocusMovesTest, WithTheSectionsClosedTabThenSpaceTicksCheck1NotAnUnseenBox) {
  desktop.PressKey(form, kKeyTab);
  desktop.PressKey(form, kKeySpace);
  EXPECT_EQ(Values(), (std::array<int, 3>{1, 0, 0}));
  EXPECT_EQ(form.ClientHeight(), inspector::kParent1Height);
}

TEST_F(KeyboardFocusMovesTest, ClosingASectionWithTheFocusInsideItMovesTheFocusUp) {
  struct Case {
    int focused;     // the box with the focus, all sections open
    int cleared;     // the box cleared by the mouse or another program
    int focusAfter;  // where the focus is then
  };
  const Case cases[] = {
      {3, 1, 1}, {3, 2, 2}, {2, 1, 1}, {3, 3, 3},  // Check3 cleared keeps its own place in view
      {1, 1, 1}, {2, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "focus on Check" << c.focused << ", Check" << c.cleared << " cleared");
    for (const int number : {3, 2, 1}) {
      if (Box(number).Value() == 0) Box(number).UserClick();
    }
    ASSERT_EQ(form.ClientHeight(), inspector::kParent3Height);
    ASSERT_TRUE(TabTo(c.focused));

    Box(c.cleared).UserClick();

    EXPECT_EQ(Focused(), c.focusAfter);
    EXPECT_TRUE(form.InView(Box(Focused()).Box()));
  }
}

TEST_F(KeyboardFocusMovesTest, AFocusMovedUpStaysThereWhenTheSectionOpensAgain) {
  form.Check1.UserClick();
  ASSERT_TRUE(TabTo(2));
  form.Check1.UserClick();
  ASSERT_EQ(Focused(), 1);
  form.Check1.UserClick();
  EXPECT_EQ(Focused(), 1);
}

using toolkit::kAltMask;
using toolkit::kCtrlMask;

enum class Effect { None, Pause, Menu };

struct InspectorKey {
  std::int16_t code;
  std::int16_t shift;
  Effect effect;
};

const InspectorKey kInspectorKeys[] = {
    {toolkit::kKeyPause, 0, Effect::Pause},
    {toolkit::kKeyP, kCtrlMask, Effect::Pause},
    {toolkit::kKeyApps, 0, Effect::Menu},
    {toolkit::kKeyF10, kShiftMask, Effect::Menu},
    {toolkit::kKeyPause, kShiftMask, Effect::None},
    {toolkit::kKeyPause, kCtrlMask, Effect::None},
    {toolkit::kKeyPause, kAltMask, Effect::None},
    {toolkit::kKeyP, 0, Effect::None},
    {toolkit::kKeyP, kShiftMask, Effect::None},
    {toolkit::kKeyP, kCtrlMask | kShiftMask, Effect::None},
    {toolkit::kKeyP, kCtrlMask | kAltMask, Effect::None},  // AltGr+P may type a character
    {toolkit::kKeyP, kAltMask, Effect::None},
    {toolkit::kKeyF10, 0, Effect::None},  // the window menu's key, left to the system
    {toolkit::kKeyF10, kCtrlMask, Effect::None},
    {toolkit::kKeyF10, kAltMask, Effect::None},
    {toolkit::kKeyF10, kShiftMask | kCtrlMask, Effect::None},
    {toolkit::kKeyApps, kShiftMask, Effect::None},
    {toolkit::kKeyApps, kCtrlMask, Effect::None},
};

// What a key may change, besides what it is for.
struct Observed {
  std::array<std::string, inspector::kLabel1Count> labels;
  std::string title;
  std::string pauseEntry;
  std::int16_t paused;
  std::string tag;
  std::array<int, 3> boxes;
  int clientHeight;
  std::size_t popups;
  int clipboardRequests;
  bool operator==(const Observed&) const = default;
};

class InspectorKeysTest : public KeyboardTest {
 protected:
  Observed Observe() const {
    return {Captions(),
            form.Caption(),
            form.mnuPause.Caption(),
            Module1::Paused,
            form.Timer1.Tag(),
            {form.Check1.Value(), form.Check2.Value(), form.Check3.Value()},
            form.ClientHeight(),
            desktop.Popups().size(),
            desktop.ClipboardRequests()};
  }
};

// A pause key does what the menu's first entry does, twice resumes; a menu key opens the
// menu at the client area's top-left corner; every other combination is left alone.
TEST_F(InspectorKeysTest, PauseAndMenuKeysWithTheirExactModifiers) {
  const WindowHandle shown = MakeWindow("Shown");
  windows.SetCursor({550, 450});
  Tick(3);
  ASSERT_EQ(frmMain::ShownHandle(form.Label1[0]), shown.value);
  windows.ClearLog();
  const Observed start = Observe();

  for (const InspectorKey& key : kInspectorKeys) {
    SCOPED_TRACE(::testing::Message() << "key " << key.code << " shift " << key.shift);
    const Observed before = Observe();
    EXPECT_EQ(form.KeyDown(key.code, key.shift), key.effect != Effect::None) << "taken";
    Observed expected = before;
    switch (key.effect) {
      case Effect::Pause:
        expected.title = inspector::PausedTitle();
        expected.pauseEntry = "Unpause";
        expected.paused = Module1::kTrue;
        break;
      case Effect::Menu:
        expected.popups = before.popups + 1;
        break;
      case Effect::None:
        break;
    }
    EXPECT_TRUE(Observe() == expected);
    if (key.effect == Effect::Menu) {
      const auto& popup = desktop.Popups().back();
      EXPECT_EQ(popup.form, &form);
      EXPECT_EQ(popup.menu, &form.mnuMain);
      ASSERT_TRUE(popup.at.has_value()) << "opened at the mouse";
      EXPECT_EQ(popup.at->x, 0);
      EXPECT_EQ(popup.at->y, 0);
    }
    if (key.effect == Effect::Pause) {
      EXPECT_TRUE(form.KeyDown(key.code, key.shift));
      expected.title = inspector::IdleTitle();
      expected.pauseEntry = "Pause";
      expected.paused = Module1::kFalse;
      EXPECT_TRUE(Observe() == expected) << "a second press resumes";
    }
  }
  EXPECT_EQ(windows.QueryCount(), 0u) << "no key reports anything";
  EXPECT_EQ(Observe().labels, start.labels);
}

// The workflow the pause key is for: the report of the window under the mouse stays while
// the mouse moves away, the boxes still redo it, and the copy is of it.
TEST_F(InspectorKeysTest, PauseHoldsTheReportOfTheHoveredWindowWhileTheMouseMovesAway) {
  const WindowHandle parent = MakeWindow("Parent", {}, {400, 300, 900, 700});
  const WindowHandle hovered = MakeWindow("Hovered", parent, {500, 400, 700, 550});
  const WindowHandle other = MakeWindow("Other", {}, {0, 600, 100, 700});
  windows.SetCursor({550, 450});
  Tick();
  ASSERT_EQ(frmMain::ShownHandle(form.Label1[0]), hovered.value);

  desktop.PressKey(form, toolkit::kKeyPause);
  windows.SetCursor({50, 650});
  Tick(30);
  EXPECT_EQ(frmMain::ShownHandle(form.Label1[0]), hovered.value);
  form.Check1.UserClick();
  EXPECT_NE(form.Label1[11].Caption().find(std::to_string(parent.value)), std::string::npos)
      << form.Label1[11].Caption();
  desktop.PressKey(form, toolkit::kKeyC, kCtrlMask);
  EXPECT_EQ(desktop.Clipboard(), inspector::ReportText(form));

  desktop.PressKey(form, toolkit::kKeyP, kCtrlMask);
  Tick();
  EXPECT_EQ(frmMain::ShownHandle(form.Label1[0]), other.value);
}

TEST_F(InspectorKeysTest, WithTheHandleDialogOpenThePauseAndMenuKeysDoNothing) {
  form.MenuCommand(inspector::kMnuLoadhWndId);
  ASSERT_NE(form.HandleDialog(), nullptr);
  const Observed before = Observe();
  for (const InspectorKey& key : kInspectorKeys) {
    EXPECT_FALSE(form.KeyDown(key.code, key.shift));
  }
  EXPECT_TRUE(Observe() == before);
}

}  // namespace
}  // namespace vantrel::testing
