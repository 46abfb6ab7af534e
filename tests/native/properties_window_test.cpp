// The Properties window on the headless desktop: Alt+Enter in the inspector opens it for
// the window whose handle the report shows, pressed again fills the same window anew, and
// its text box, buttons and keys.
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "handle_dialog/frm_load.h"
#include "inspector/frm_main_layout.h"
#include "inspector_fixture.h"
#include "properties/frm_properties.h"
#include "properties/frm_properties_layout.h"
#include "properties/properties_text.h"

namespace vantrel::testing {
namespace {

using properties::kFramedWindow;
using properties::kLineBreak;
using properties::kNotOnScreen;
using properties::kWindowGone;
using toolkit::kAltMask;
using toolkit::kCtrlMask;
using toolkit::kKeyEscape;
using toolkit::kKeyReturn;
using toolkit::kKeyTab;
using toolkit::kShiftMask;

class PropertiesWindowTest : public InspectorTest {
 protected:
  void SetUp() override {
    InspectorTest::SetUp();
    target = MakeWindow("Target");
    other = MakeWindow("Other", {}, {100, 600, 300, 700});
  }

  // The cursor rests on window for a tick, so the report shows it.
  void Hover(WindowHandle window) {
    windows.SetCursor(PointOn(window));
    Tick();
    ASSERT_EQ(frmMain::ShownHandle(form.Label1[0]), window.value);
  }

  void PressAltEnter() { desktop.PressKey(form, kKeyReturn, kAltMask); }

  // Throws because the ASSERT macros need a function that returns void; GoogleTest reports the
  // exception as a failure of the running test. Fetch the reference again after a close, since the
  // next Alt+Enter opens a new window.
  frmProperties& Properties() {
    frmProperties* properties = form.PropertiesWindow();
    if (properties == nullptr) throw std::runtime_error("no Properties window");
    return *properties;
  }

  // Where Hover puts the cursor.
  Point PointOn(WindowHandle window) {
    const Rect r = windows.Find(window)->state.rect;
    return {r.Left + 1, r.Top + 1};
  }

  // The text the window must show for a window now, asked at a point.
  std::string LinesOf(WindowHandle window, std::optional<Point> point) {
    std::string text;
    for (const std::string& line : properties::PropertiesLines(windows, window, point)) {
      if (!text.empty()) text += kLineBreak;
      text += line;
    }
    return text;
  }

  std::string HandleLineStart(WindowHandle window) const {
    // Spelled out here rather than taken from PropertiesLines, so the first line is also held
    // against fixed words.
    return "Window Handle: " + std::to_string(window.value) + " (";
  }

  WindowHandle target;
  WindowHandle other;
};

TEST_F(PropertiesWindowTest, AltEnterOpensOneOwnedWindowWithTheShownWindowsLinesAsTheyWere) {
  Hover(target);
  const std::string expected = LinesOf(target, PointOn(target));
  PressAltEnter();

  frmProperties& properties = Properties();
  ASSERT_EQ(desktop.ShownForms().size(), 2u);
  EXPECT_EQ(desktop.ShownForms().back().form, &properties);
  EXPECT_EQ(desktop.ShownForms().back().owner, &form);
  EXPECT_EQ(properties.Window(), target);
  EXPECT_EQ(properties.txtProperties.Text(), expected);
  EXPECT_EQ(properties.txtProperties.Text().rfind(HandleLineStart(target), 0), 0u);
  EXPECT_EQ(desktop.Focus(properties), &properties.txtProperties);
  EXPECT_EQ(properties.lblStatus.Caption(), "");

  // A snapshot: what changes later stays out of it, and the user cannot change it either.
  windows.Find(target)->state.text = "Renamed";
  windows.Find(target)->state.rect = {10, 10, 20, 20};
  toolkit::headless::TypeText(properties.txtProperties, u"typed");
  toolkit::headless::PasteText(properties.txtProperties, u"pasted");
  EXPECT_EQ(properties.txtProperties.Text(), expected);
  EXPECT_EQ(frmMain::ShownHandle(form.Label1[0]), target.value) << "the report stays";
}

TEST_F(PropertiesWindowTest, AltEnterAgainFillsTheSameWindowWithTheWindowShownThen) {
  Hover(target);
  PressAltEnter();
  frmProperties* first = &Properties();
  first->cmdHighlight.RaiseClick();
  windows.Find(target)->state.rect = {-32000, -32000, -31840, -31970};
  first->cmdHighlight.RaiseClick();
  ASSERT_EQ(first->lblStatus.Caption(), kNotOnScreen);

  Hover(other);
  PressAltEnter();
  EXPECT_EQ(&Properties(), first) << "one Properties window at a time";
  EXPECT_EQ(desktop.ShownForms().size(), 2u) << "not shown a second time";
  EXPECT_EQ(first->Window(), other);
  EXPECT_EQ(first->txtProperties.Text(), LinesOf(other, PointOn(other)));
  EXPECT_EQ(first->lblStatus.Caption(), "") << "what Highlight said was about the last window";
}

// Only Alt+Enter, with Alt alone: Ctrl+Alt is AltGr, and Enter alone is left to the system.
TEST_F(PropertiesWindowTest, OnlyAltEnterOpensIt) {
  struct Key {
    std::int16_t shift;
    bool opens;
  };
  // The one row that opens the window must come last: it stays open from then on, and a later row
  // expecting none would fail.
  const Key keys[] = {{0, false},
                      {kShiftMask, false},
                      {kCtrlMask, false},
                      {kCtrlMask | kAltMask, false},
                      {kShiftMask | kAltMask, false},
                      {kAltMask, true}};
  Hover(target);
  for (const Key& key : keys) {
    SCOPED_TRACE(::testing::Message() << "shift " << key.shift);
    EXPECT_EQ(form.KeyDown(kKeyReturn, key.shift), key.opens) << "taken";
    EXPECT_EQ(form.PropertiesWindow() != nullptr, key.opens);
  }
}

TEST_F(PropertiesWindowTest, TheHeldAndTheTypedHandlesAreTheOnesShown) {
  Hover(target);
  form.mnuPause_Click();
  windows.SetCursor({150, 650});
  Tick(30);
  PressAltEnter();
  EXPECT_EQ(Properties().Window(), target) << "paused";
  // Asked at the point the last tick looked at, where the held window was pointed at.
  EXPECT_EQ(Properties().txtProperties.Text(), LinesOf(target, PointOn(target)));

  const WindowHandle typed = windows.CreateWithHandle(
      WindowHandle{42}, {.text = "Typed", .className = "TypedClass", .rect = {1, 1, 9, 9}});
  form.MenuCommand(inspector::kMnuLoadhWndId);
  frmLoad* dialog = form.HandleDialog();
  ASSERT_NE(dialog, nullptr);
  PressAltEnter();
  EXPECT_EQ(Properties().Window(), target) << "the inspector takes no keys while the dialog is up";
  toolkit::headless::TypeText(dialog->Text1, u"42");
  dialog->Command1.RaiseClick();
  PressAltEnter();
  EXPECT_EQ(Properties().Window(), typed);
  EXPECT_EQ(Properties().txtProperties.Text(), LinesOf(typed, PointOn(target)));
}

TEST_F(PropertiesWindowTest, NoWindowShownGivesTheOneLineThatSaysSo) {
  // Before the first report the handle label shows no handle.
  PressAltEnter();
  EXPECT_EQ(Properties().Window(), WindowHandle{});
  EXPECT_EQ(Properties().txtProperties.Text(), LinesOf(WindowHandle{}, Point{}));
  EXPECT_EQ(Properties().txtProperties.Text().find(kLineBreak), std::string::npos);
}

TEST_F(PropertiesWindowTest, CopyPutsExactlyTheShownTextOnTheClipboard) {
  Hover(target);
  PressAltEnter();
  frmProperties& properties = Properties();
  properties.cmdCopy.RaiseClick();
  ASSERT_TRUE(desktop.Clipboard().has_value());
  EXPECT_EQ(*desktop.Clipboard(), properties.txtProperties.Text());
  // The break on both sides puts the class name on a line of its own in the middle of the text,
  // and pins the break to carriage return and line feed.
  EXPECT_NE(desktop.Clipboard()->find("\r\nClassname: TestTarget\r\n"), std::string::npos);
  EXPECT_FALSE(desktop.Clipboard()->ends_with(kLineBreak)) << "separated, not ended";
}

// What happens to the window between the snapshot and the click, and what Highlight does.
struct HighlightCase {
  const char* name;
  // Runs after the text was filled and before Highlight is clicked, so it sets up what the click
  // must find.
  std::function<void(SimulatedWindowSystem&, WindowHandle)> meanwhile;
  // Compared with the desktop's whole list of flashed rectangles, so an extra flash fails as well;
  // empty when nothing may flash.
  std::vector<Rect> frames;
  const char* status;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const HighlightCase& c, std::ostream* out) {
  *out << c.name;
}

const HighlightCase kHighlightCases[] = {
    {"on the screen",
     [](SimulatedWindowSystem&, WindowHandle) {},
     {{500, 400, 700, 550}},
     kFramedWindow},
    {"moved since",
     [](SimulatedWindowSystem& w, WindowHandle h) {
       w.Find(h)->state.rect = {30, 40, 50, 60};
     },
     {{30, 40, 50, 60}},
     kFramedWindow},
    {"partly off the screen",
     [](SimulatedWindowSystem& w, WindowHandle h) {
       w.Find(h)->state.rect = {1800, -50, 2000, 100};
     },
     {{1800, 0, 1920, 100}},
     kFramedWindow},
    {"minimised",
     [](SimulatedWindowSystem& w, WindowHandle h) {
       w.Find(h)->state.rect = {-32000, -32000, -31840, -31970};
     },
     {},
     kNotOnScreen},
    {"gone", [](SimulatedWindowSystem& w, WindowHandle h) { w.Destroy(h); }, {}, kWindowGone},
};

class PropertiesHighlightTest : public PropertiesWindowTest,
                                public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(PropertiesHighlightTest, HighlightFlashesWhereTheWindowIsNowOrSaysWhyNot) {
  Hover(target);
  PressAltEnter();
  // Must come between Alt+Enter and the click: done earlier, the change would already be in the
  // snapshot, and a destroyed window could not be told from one never shown.
  GetParam().meanwhile(windows, target);
  Properties().cmdHighlight.RaiseClick();
  EXPECT_EQ(desktop.Highlights(), GetParam().frames);
  EXPECT_EQ(Properties().lblStatus.Caption(), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Cases, PropertiesHighlightTest, ::testing::ValuesIn(kHighlightCases));

TEST_F(PropertiesWindowTest,
       EscapeAndCloseCloseItEnterInTheTextDoesNothingAndItGoesWithTheInspector) {
  Hover(target);
  // Each way of closing gets a window of its own, opened inside the loop, so the second turn also
  // shows that Alt+Enter works after a close.
  for (const std::function<void(frmProperties&)>& close :
       std::vector<std::function<void(frmProperties&)>>{
           [this](frmProperties& p) { desktop.PressKey(p, kKeyEscape); },
           [](frmProperties& p) { p.cmdClose.RaiseClick(); }}) {
    PressAltEnter();
    frmProperties& properties = Properties();
    ASSERT_EQ(desktop.Focus(properties), &properties.txtProperties);
    // Were Enter to press Close, the window would be gone; were it to press Copy, the count of
    // clipboard requests would leave 0.
    desktop.PressKey(properties, kKeyReturn);
    ASSERT_TRUE(desktop.IsOpen(properties));
    EXPECT_EQ(desktop.ClipboardRequests(), 0) << "Enter in the text pressed a button";
    close(properties);
    EXPECT_FALSE(desktop.IsOpen(properties));
    EXPECT_EQ(form.PropertiesWindow(), nullptr);
    EXPECT_TRUE(desktop.IsOpen(form));
  }
  PressAltEnter();
  // The inspector, the two windows closed in the loop and the one just opened: closed forms stay
  // in this list.
  EXPECT_EQ(desktop.ShownForms().size(), 4u) << "opened anew each time";
  frmProperties& last = Properties();
  desktop.Unload(form);
  EXPECT_FALSE(desktop.IsOpen(last));
  EXPECT_TRUE(desktop.Ended());
}

TEST_F(PropertiesWindowTest, TabGoesFromTheTextToTheButtonsLeftToRightAndFollowTheMouse) {
  Hover(target);
  PressAltEnter();
  frmProperties& p = Properties();
  std::vector<const toolkit::Control*> order;
  for (int i = 0; i < 8; ++i) {
    order.push_back(desktop.Focus(p));
    desktop.PressKey(p, kKeyTab);
  }
  EXPECT_EQ(order, (std::vector<const toolkit::Control*>{
                       &p.txtProperties, &p.cmdCopy, &p.cmdAutoHotkey, &p.cmdAutoIt,
                       &p.cmdHighlight, &p.cmdClose, &p.chkFollow, &p.txtProperties}));
}

// Each selector button copies its line's value alone, from the snapshot; a window that was
// gone has none.
TEST_F(PropertiesWindowTest, TheSelectorButtonsCopyTheirLinesValuesAlone) {
  Hover(target);
  PressAltEnter();
  frmProperties& p = Properties();
  windows.Find(target)->state.className = "Renamed";
  p.cmdAutoHotkey.RaiseClick();
  EXPECT_EQ(desktop.Clipboard(), R"("ahk_class TestTarget")");
  p.cmdAutoIt.RaiseClick();
  EXPECT_EQ(desktop.Clipboard(), R"("[CLASS:TestTarget]")");
  EXPECT_EQ(p.lblStatus.Caption(), "");

  windows.Destroy(target);
  form.MenuCommand(inspector::kMnuPauseId);
  PressAltEnter();
  p.cmdAutoIt.RaiseClick();
  EXPECT_EQ(desktop.Clipboard(), R"("[CLASS:TestTarget]")") << "nothing new copied";
  EXPECT_EQ(p.lblStatus.Caption(), kWindowGone);
}

}  // namespace
}  // namespace vantrel::testing
