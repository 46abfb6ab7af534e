/*
 * Drives the dialog in which the user enters a window handle, from the menu command that opens it
 * to OK, Cancel or closing. An accepted entry pauses the inspector, names the handle in its title
 * and reports that window; a refused one shows a message and leaves the dialog open. Results are
 * read from the form, the desktop's messages, the window log and the global Module1::Paused, which
 * carries over from one loop pass to the next.
 */
#include <string>

#include "common/module1.h"
#include "handle_dialog/frm_load.h"
#include "inspector/titles.h"
#include "inspector_fixture.h"

namespace vantrel::testing {
namespace {

class HandleDialogTest : public InspectorTest {
 protected:
  // Clears the log once the dialog is up, so later counts leave out the calls made by opening it.
  frmLoad& Open() {
    form.MenuCommand(3003);
    frmLoad* dialog = form.HandleDialog();
    if (dialog == nullptr) throw std::runtime_error("no dialog");
    windows.ClearLog();
    return *dialog;
  }
  // Looks at the newest message alone, so a caller that needs one message per attempt must count
  // them itself. The title has to be taken before the click and Paused must be 0 by then, because
  // a refusal is expected to change neither.
  void ExpectRefused(const frmLoad& dialog, const std::string& entry, const std::string& title) {
    ASSERT_FALSE(desktop.Messages().empty());
    const auto& message = desktop.Messages().back();
    EXPECT_EQ(message.prompt, "Please enter a valid window handle and then click OK.");
    EXPECT_EQ(message.title, "Invalid hWnd");
    EXPECT_EQ(message.style, 0x1000u) << "OK button, no icon, system-modal";
    EXPECT_EQ(form.HandleDialog(), &dialog) << "the dialog stays";
    EXPECT_EQ(dialog.Text1.Text(), entry);
    EXPECT_EQ(Module1::Paused, 0);
    EXPECT_EQ(form.Caption(), title);
    EXPECT_FALSE(form.Enabled());
  }
};

TEST_F(HandleDialogTest, OnlyDigitsAndBackspacePassTheKeyFilter) {
  frmLoad& dialog = Open();
  // The cast wraps the upper half of the range to negative codes, 0xFFFF to -1, and those must be
  // swallowed as 0 too.
  for (int code = 0; code < 0x10000; ++code) {
    const bool passes = (code >= '0' && code <= '9') || code == 8;
    EXPECT_EQ(dialog.Text1.RaiseKeyPress(static_cast<std::int16_t>(code)),
              passes ? static_cast<std::int16_t>(code) : 0)
        << "code " << code;
  }
  // The digits 1 to 5 pass from the first piece and 67890 fill the box, so the final 12345 is
  // dropped. The literal is split because the hex escape would otherwise take in the digits after
  // it.
  toolkit::headless::TypeText(dialog.Text1,
                              u"1a2-3.4 5\r\x1B"
                              u"6789012345");
  EXPECT_EQ(dialog.Text1.Text(), "1234567890") << "at most ten characters";
  toolkit::headless::TypeCharacter(dialog.Text1, u'\b');
  EXPECT_EQ(dialog.Text1.Text(), "123456789");
}

TEST_F(HandleDialogTest, AnEntryThatNamesNoWindowIsRefusedAndKept) {
  frmLoad& dialog = Open();
  const std::string title = form.Caption();
  for (const char16_t* entry : {u"", u"0", u"77"}) {
    // A refused entry stays in the box, so without this 77 would be typed after the 0 of the pass
    // before.
    dialog.Text1.UserChangedText("");
    toolkit::headless::TypeText(dialog.Text1, entry);
    dialog.Command1.RaiseClick();
    ExpectRefused(dialog, dialog.Text1.Text(), title);
  }
  EXPECT_EQ(desktop.Messages().size(), 3u);
}

TEST_F(HandleDialogTest, AValidEntryPausesTitlesReportsAndCloses) {
  windows.CreateWithHandle(WindowHandle{42}, {.text = "Answer", .rect = {1, 1, 2, 2}});
  frmLoad& dialog = Open();
  toolkit::headless::TypeText(dialog.Text1, u"0042");
  dialog.Command1.RaiseClick();

  EXPECT_EQ(Module1::Paused, -1);
  EXPECT_EQ(form.mnuPause.Caption(), "Unpause");
  EXPECT_EQ(form.Caption(), "Vantrel  -  Info For Window 42   (PAUSED)");
  EXPECT_EQ(Caption(0), " Window Handle: 0042");
  EXPECT_EQ(Caption(2), " Window Text: Answer");
  EXPECT_EQ(form.HandleDialog(), nullptr);
  EXPECT_TRUE(form.Enabled());
  EXPECT_TRUE(desktop.Messages().empty());

  // The pause outlasts the dialog: ticks do nothing until Unpause.
  windows.ClearLog();
  Tick(20);
  EXPECT_EQ(windows.QueryCount(), 0u);
}

TEST_F(HandleDialogTest, WhilePausedTheInfoTitleReplacesAnEarlierOneWithoutResuming) {
  windows.CreateWithHandle(WindowHandle{42}, {.text = "A"});
  windows.CreateWithHandle(WindowHandle{43}, {.text = "B"});
  for (const char16_t* entry : {u"42", u"43"}) {
    frmLoad& dialog = Open();
    toolkit::headless::TypeText(dialog.Text1, entry);
    dialog.Command1.RaiseClick();
    // Holds after the second entry too: accepting sets the pause, where a toggle would be back at
    // 0.
    EXPECT_EQ(Module1::Paused, -1);
  }
  EXPECT_EQ(form.Caption(), "Vantrel  -  Info For Window 43   (PAUSED)");
  EXPECT_EQ(form.mnuPause.Caption(), "Unpause");
  form.mnuPause_Click();
  EXPECT_EQ(form.Caption(), inspector::IdleTitle());
}

TEST_F(HandleDialogTest, PastedTextIsCutToTheLimitAndReadAsANumber) {
  windows.CreateWithHandle(WindowHandle{1000}, {.text = "Thousand"});
  windows.CreateWithHandle(WindowHandle{31}, {.text = "ThirtyOne"});
  windows.CreateWithHandle(WindowHandle{2}, {.text = "Two"});
  // There is no window 3, so 3.5 finds this one by rounding to the even neighbour.
  windows.CreateWithHandle(WindowHandle{4}, {.text = "Four"});
  windows.CreateWithHandle(WindowHandle{-7}, {.text = "MinusSeven"});
  struct Case {
    const char16_t* pasted = nullptr;
    const char* entry = nullptr;   // what the box holds after the paste
    const char* number = nullptr;  // shown in the title; null when refused
    const char* text = nullptr;
    bool asked = true;  // whether the window manager is asked about the handle
  };
  // Pasting gets past the key filter, so signs, letters and points reach the number reader. Halves
  // round to the even handle, 2.5 to 2, yet the title keeps the fraction. Eleven nines are cut to
  // ten, and 9999999999 is above the 32-bit limit of 2147483647, so IsWindow is not called; 1e999,
  // too large for a double, ends the same way.
  const Case cases[] = {
      {u"1e3", "1e3", "1000", "Thousand"},
      {u"&H1F", "&H1F", "31", "ThirtyOne"},
      {u"2.5", "2.5", "2.5", "Two"},
      {u"3.5", "3.5", "3.5", "Four"},
      {u"-7", "-7", "-7", "MinusSeven"},
      {u"99999999999", "9999999999", nullptr, nullptr, false},
      {u"abc", "abc", nullptr, nullptr},
      {u"1e999", "1e999", nullptr, nullptr, false},
      {u"  31 xyz", "  31 xyz", "31", "ThirtyOne"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // An accepted case leaves the pause on, which ExpectRefused would take for a change. The title
    // is not reset, so it is read afresh in each pass.
    Module1::Paused = Module1::kFalse;
    const std::string title = form.Caption();
    frmLoad& dialog = Open();
    toolkit::headless::PasteText(dialog.Text1, c.pasted);
    EXPECT_EQ(dialog.Text1.Text(), c.entry);
    dialog.Command1.RaiseClick();
    if (c.number == nullptr) {
      ExpectRefused(dialog, c.entry, title);
      EXPECT_EQ(windows.Count(Call::IsWindow), c.asked ? 1u : 0u);
      dialog.Command2.RaiseClick();
    } else {
      EXPECT_EQ(form.Caption(),
                std::string("Vantrel  -  Info For Window ") + c.number + "   (PAUSED)");
      EXPECT_EQ(Caption(2), std::string(" Window Text: ") + c.text);
    }
    EXPECT_EQ(form.HandleDialog(), nullptr);
  }
}

TEST_F(HandleDialogTest, CancelAndTheCloseButtonChangeNothingButEnableTheInspector) {
  windows.CreateWithHandle(WindowHandle{42}, {.text = "A"});
  const std::string title = form.Caption();
  const auto captions = Captions();
  enum class Way { Cancel, CloseButton, DestroyedFromOutside };
  for (const Way way : {Way::Cancel, Way::CloseButton, Way::DestroyedFromOutside}) {
    SCOPED_TRACE(static_cast<int>(way));
    frmLoad& dialog = Open();
    // 42 names an existing window, so an entry taken by mistake would show in the title, labels
    // and pause.
    toolkit::headless::TypeText(dialog.Text1, u"42");
    switch (way) {
      case Way::Cancel:
        dialog.Command2.RaiseClick();
        break;
      case Way::CloseButton:
        desktop.Unload(dialog);
        break;
      case Way::DestroyedFromOutside:
        desktop.DestroyFromOutside(dialog);
        break;
    }
    EXPECT_EQ(form.HandleDialog(), nullptr);
    EXPECT_TRUE(form.Enabled());
    EXPECT_EQ(form.Caption(), title);
    EXPECT_EQ(Module1::Paused, 0);
    EXPECT_EQ(Captions(), captions);
    EXPECT_TRUE(desktop.IsOpen(form));
  }
}

TEST_F(HandleDialogTest, TheDialogJoinsTheTopmostBandOnlyWhileKeepOnTopIsOn) {
  for (bool onTop : {true, false}) {
    // The command flips the setting, so it is sent just when the state differs from the one
    // wanted.
    if ((Module1::OnTop != 0) != onTop) form.MenuCommand(3002);
    windows.ClearLog();
    // Open would clear the log after opening, and with it the SetWindowPos call counted below.
    form.MenuCommand(3003);
    frmLoad* dialog = form.HandleDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(windows.Count(Call::SetWindowPos), onTop ? 1u : 0u);
    if (onTop) {
      EXPECT_EQ(windows.Log()[0].window, dialog->hWnd());
      EXPECT_EQ(windows.Log()[0].insertAfter, kHwndTopmost);
    }
    dialog->Command2.RaiseClick();
  }
}

}  // namespace
}  // namespace vantrel::testing
