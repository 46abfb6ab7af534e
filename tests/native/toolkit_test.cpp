// What the toolkit itself guarantees to the forms, whatever platform binding is attached.
#include <gtest/gtest.h>

#include <vector>

#include "printers.h"
#include "tests/desktop_contract.h"
#include "toolkit/control.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless_desktop.h"

namespace vantrel::toolkit {
namespace {

// Records which property changed, in order of arrival and without its value. Nothing clears the
// list, so silence has to be checked before the first real change.
class RecordingBinding : public Binding {
 public:
  void Changed(Property property) override { changes.push_back(property); }
  std::vector<Property> changes;
};

// A form for controls that need nothing else.
class BareForm : public Form {
 public:
  BareForm() : Form("frmBare", {}) {}
};

TEST(ToolkitTest, OnlyRealChangesReachTheBinding) {
  BareForm form;
  Label label(form, "Label1", 0, {.caption = "same"});
  MenuEntry entry(form, "mnu", {.caption = "Pause"});
  TextBox box(form, "Text1", 0, {});
  RecordingBinding binding;
  label.Bind(&binding);
  entry.Bind(&binding);
  box.Bind(&binding);

  // Every setter gets the value its control was built with: the two captions as designed, the
  // entry unchecked and the box empty by default.
  label.SetCaption("same");
  entry.SetCaption("Pause");
  entry.SetChecked(false);
  box.SetText("");
  EXPECT_TRUE(binding.changes.empty());

  label.SetCaption("new");
  entry.SetChecked(true);
  box.SetText("1");
  EXPECT_EQ(binding.changes,
            (std::vector<Property>{Property::Caption, Property::Checked, Property::Text}));
  EXPECT_EQ(label.Caption(), "new");
}

TEST(ToolkitTest, ControlArrayHandlerIsGivenTheMemberIndex) {
  const LabelArgs design[3] = {{.caption = "a"}, {.caption = "b"}, {.caption = "c"}};
  BareForm form;
  LabelArray labels(form, "Label2", 1100, design);
  std::vector<std::pair<int, std::int16_t>> seen;
  labels.onMouseUp = [&](int index, const MouseEvent& e) { seen.emplace_back(index, e.button); };
  // Raised out of order, 2 before 0, so that an index taken from a call counter would not pass.
  labels[2].RaiseMouseUp({kRightButton, 0, 0, 0});
  labels[0].RaiseMouseUp({kLeftButton, 0, 0, 0});
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::int16_t>>{{2, kRightButton}, {0, kLeftButton}}));
  // Control ids run on from the array's base: 1100 + 2.
  EXPECT_EQ(labels[2].ControlId(), 1102);
  EXPECT_EQ(labels[1].Name(), "Label2");
  EXPECT_EQ(labels[1].Index(), 1);
}

class TestForm : public Form {
 public:
  TestForm()
      : Form("frmTest", {.caption = "Test"}),
        entry(*this, "mnuGo", {.caption = "Go", .commandId = 7}) {
    // The handler holds this, so the form must stay where it was built: a copy's entry would count
    // its clicks on the original.
    entry.onClick = [this] { ++clicks; };
  }
  MenuEntry entry;
  int clicks = 0;
};

TEST(ToolkitTest, MenuCommandsReachEntriesOnlyWhileTheFormIsEnabled) {
  TestForm form;
  // Command 7 finds the entry and clicks it, 8 belongs to no entry, and 7 on a disabled form is
  // refused without a click. That leaves one click from three commands.
  EXPECT_TRUE(form.MenuCommand(7));
  EXPECT_FALSE(form.MenuCommand(8));
  form.SetEnabled(false);
  EXPECT_FALSE(form.MenuCommand(7));
  EXPECT_EQ(form.clicks, 1);
  EXPECT_EQ(form.Find("mnuGo"), &form.entry);
  // The entry was made without an index, so asking for index 0 does not find it.
  EXPECT_EQ(form.Find("mnuGo", 0), nullptr);
}

TEST(ToolkitTest, HeadlessTextBoxEditsLikeThePlatformsBox) {
  BareForm form;
  TextBox box(form, "Text1", 0, {.maxLength = 3});
  std::vector<std::int16_t> keys;
  // The key is passed by reference: setting it to zero discards the character, another value
  // replaces it.
  box.onKeyPress = [&](std::int16_t& key) {
    keys.push_back(key);
    if (key == 'x') key = 0;
    if (key == 'u') key = 'U';
  };
  // The limit of three counts characters and not UTF-8 bytes: the accepted text is four bytes long
  // and still fits.
  headless::TypeText(box, u"axu\x00e9z");
  EXPECT_EQ(box.Text(), "aU\xC3\xA9") << "x discarded, u replaced, z beyond the limit";
  EXPECT_EQ(keys.size(), 5u) << "every typed character passes KeyPress, even past the limit";
  // Backspace takes the whole last character, both of its UTF-8 bytes.
  headless::TypeCharacter(box, u'\b');
  EXPECT_EQ(box.Text(), "aU");
  // Two characters are in the box, so one of the three pasted fits. It is an x, which the handler
  // would have discarded had it seen it.
  headless::PasteText(box, u"xyz");
  EXPECT_EQ(box.Text(), "aUx") << "paste goes round KeyPress and is cut to what fits";
}

TEST(ToolkitTest, ClosingTheLastFormEndsTheProgram) {
  headless::HeadlessDesktop desktop;
  TestForm main;
  TestForm dialog;
  int unloads = 0;
  dialog.onUnload = [&] { ++unloads; };
  desktop.Show(main, nullptr);
  desktop.Show(dialog, &main);
  EXPECT_NE(dialog.hWnd(), main.hWnd());
  desktop.Unload(dialog);
  EXPECT_EQ(unloads, 1);
  EXPECT_FALSE(desktop.IsOpen(dialog));
  EXPECT_FALSE(desktop.Ended());
  desktop.Unload(main);
  EXPECT_TRUE(desktop.Ended());
}

// The contract that the Win32 desktop keeps too (the Windows-side tests run the same checks).
class HeadlessDesktopContractTest : public ::testing::Test {
 protected:
  headless::HeadlessDesktop desktop;
  // Asks the desktop at the moment of the call, so a contract check can see the answer change as
  // forms are unloaded.
  contract::EndedFn ended = [this] { return desktop.Ended(); };
};

TEST_F(HeadlessDesktopContractTest, ShowOfAnOpenFormChangesNothing) {
  contract::ShowOfAnOpenFormChangesNothing(desktop);
  ASSERT_EQ(desktop.ShownForms().size(), 2u) << "shown once each";
}

TEST_F(HeadlessDesktopContractTest, UnloadTakesTheOwnedFormsFirstThenEndsWithTheLast) {
  contract::UnloadTakesTheOwnedFormsFirstThenEndsWithTheLast(desktop, ended);
}

TEST_F(HeadlessDesktopContractTest, FormUnloadedByItsLoadIsNotOpen) {
  contract::FormUnloadedByItsLoadIsNotOpen(desktop, ended);
  EXPECT_EQ(desktop.ShownForms().size(), 1u) << "the form that Load unloaded was not shown";
}

TEST_F(HeadlessDesktopContractTest, HighlightShowsOnlyWhatLiesOnTheScreen) {
  contract::HighlightShowsOnlyWhatLiesOnTheScreen(desktop);
  // The list is compared whole, so a highlight recorded for anything off the screen would fail
  // here too.
  EXPECT_EQ(desktop.Highlights(), (std::vector<Rect>{{0, 20, 60, 90}})) << "clipped";
}

TEST_F(HeadlessDesktopContractTest, FormWhoseWindowIsDestroyedFromOutsideIsUnloaded) {
  contract::FormWhoseWindowIsDestroyedFromOutsideIsUnloaded(
      desktop, [this](Form& form) { desktop.DestroyFromOutside(form); }, ended);
}

}  // namespace
}  // namespace vantrel::toolkit
