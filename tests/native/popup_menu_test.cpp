/*
 * Checks the inspector's popup menu through the form's own entry points: mouse releases for
 * opening it and MenuCommand numbers for its entries. Effects are read back from the log of window
 * calls, the desktop's record of popups and shown forms, and the flags in Module1. The load test
 * alone starts with the form unshown; the others start with it open and on top.
 */
#include "common/module1.h"
#include "handle_dialog/frm_load.h"
#include "inspector_fixture.h"
#include "window_system/window_system.h"

namespace vantrel::testing {
namespace {

using PopupMenuTest = InspectorTest;

// The form's Load, watched from before the form opens.
class PopupMenuLoadTest : public InspectorTest {
 protected:
  // The form must still be closed when the test body runs, so that the body can set the flags
  // first and the log holds only what Load does.
  PopupMenuLoadTest() : InspectorTest(Start::Unshown) {}
};

TEST_F(PopupMenuLoadTest, LoadPutsTheWindowOnTopWithTheFlagsSet) {
  // Both flags start opposite to the values expected below, so a Load that left them alone would
  // fail.
  Module1::OnTop = Module1::kFalse;
  Module1::Paused = Module1::kTrue;
  desktop.Show(form, nullptr);
  EXPECT_EQ(Module1::OnTop, -1);
  EXPECT_EQ(Module1::Paused, 0);
  // An assertion that stops the test, since the next line indexes the log.
  ASSERT_EQ(windows.Log().size(), 1u);
  const auto& call = windows.Log()[0];
  EXPECT_EQ(call.call, Call::SetWindowPos);
  EXPECT_EQ(call.window, form.hWnd());
  EXPECT_EQ(call.insertAfter, kHwndTopmost);
  EXPECT_EQ(call.flags, kSwpNoMove | kSwpNoSize);
}

TEST_F(PopupMenuTest, OnlyTheRightButtonReleaseOpensTheMenu) {
  using Raise = std::function<void(frmMain&, const toolkit::MouseEvent&)>;
  const std::pair<const char*, Raise> targets[] = {
      {"form", [](frmMain& f, const toolkit::MouseEvent& e) { f.RaiseMouseUp(e); }},
      {"report label",
       [](frmMain& f, const toolkit::MouseEvent& e) { f.Label1[37].RaiseMouseUp(e); }},
      {"header", [](frmMain& f, const toolkit::MouseEvent& e) { f.Label2[1].RaiseMouseUp(e); }},
  };
  for (const auto& [where, raise] : targets) {
    for (const std::int16_t button :
         {toolkit::kLeftButton, toolkit::kMiddleButton, toolkit::kRightButton}) {
      // The record of popups grows over the whole loop, so each release is judged by the
      // difference it makes.
      const std::size_t before = desktop.Popups().size();
      raise(form, {button, 0, 3, 4});
      EXPECT_EQ(desktop.Popups().size() - before, button == toolkit::kRightButton ? 1u : 0u)
          << where << " button " << button;
    }
  }
  ASSERT_FALSE(desktop.Popups().empty());
  EXPECT_EQ(desktop.Popups().back().menu, &form.mnuMain);
  const auto& entries = form.mnuMain.Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0]->Caption(), "Pause");
  EXPECT_EQ(entries[1]->Caption(), "Keep me on top");
  EXPECT_TRUE(entries[1]->Checked());
  EXPECT_EQ(entries[2]->Caption(), "Specify hWnd...");
  EXPECT_EQ(entries[3]->Caption(), "Exit");
}

TEST_F(PopupMenuTest, KeepOnTopTogglesFlagCheckMarkAndBand) {
  const WindowHandle own = form.hWnd();
  // The form starts on top, so the first command turns the flag from -1 to 0 and the second turns
  // it back. The log must show the two bands in that same order.
  form.MenuCommand(3002);
  EXPECT_EQ(Module1::OnTop, 0);
  EXPECT_FALSE(form.mnuOnTop.Checked());
  EXPECT_FALSE(windows.Find(own)->topmost);
  form.MenuCommand(3002);
  EXPECT_EQ(Module1::OnTop, -1);
  EXPECT_TRUE(form.mnuOnTop.Checked());
  EXPECT_TRUE(windows.Find(own)->topmost);
  ASSERT_EQ(windows.Count(Call::SetWindowPos), 2u);
  EXPECT_EQ(windows.Log()[0].insertAfter, kHwndNoTopmost);
  EXPECT_EQ(windows.Log()[1].insertAfter, kHwndTopmost);
}

TEST_F(PopupMenuTest, TheDialogOpensOwnedAndTheInspectorTakesNoCommandsMeanwhile) {
  EXPECT_TRUE(form.MenuCommand(3003));
  frmLoad* dialog = form.HandleDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(form.Enabled());
  EXPECT_EQ(desktop.ShownForms().back().form, dialog);
  EXPECT_EQ(desktop.ShownForms().back().owner, &form);

  // Commands that still arrive are ignored: no second dialog, no pause.
  EXPECT_FALSE(form.MenuCommand(3003));
  EXPECT_FALSE(form.MenuCommand(3001));
  EXPECT_EQ(form.HandleDialog(), dialog);
  EXPECT_EQ(Module1::Paused, 0);

  // Ticks go on behind the dialog.
  MakeWindow("Behind");
  windows.SetCursor({501, 401});
  Tick();
  EXPECT_EQ(Caption(2), " Window Text: Behind");
}

TEST_F(PopupMenuTest, ExitEndsTheProgram) {
  // Closing the form and ending the program are checked separately, as one need not bring the
  // other.
  form.MenuCommand(3004);
  EXPECT_FALSE(desktop.IsOpen(form));
  EXPECT_TRUE(desktop.Ended());
}

}  // namespace
}  // namespace vantrel::testing
