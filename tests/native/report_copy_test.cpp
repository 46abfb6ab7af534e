/*
 * Checks the text that copying the inspector's report puts on the clipboard, and which keys do it.
 * A table of cases arranges windows, boxes and cursor, then compares the expected text with both
 * ReportText and the clipboard after Ctrl+C. The key tests take an Observed before a key press and
 * compare it with one taken after, so a copy that disturbs the form or the Module1 state is
 * noticed. The last test feeds single captions to CopiedCaption, without a form. Arranging comes
 * before the report, by tick or by LoadHandle, because the copy is made from what the form already
 * shows.
 */
#include <functional>
#include <string>
#include <utility>

#include "handle_dialog/frm_load.h"
#include "inspector/report_text.h"
#include "inspector/titles.h"
#include "inspector_fixture.h"

namespace vantrel::testing {
namespace {

// The inspector with its windows open to the tables of cases below.
class CopyTest : public InspectorTest {
 public:
  using InspectorTest::form;
  using InspectorTest::Tick;
  using InspectorTest::windows;
};

// One report on show and the text a copy of it must give.
struct CopyCase {
  // Also becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  // Must leave the report on show as it should be copied, since the test body makes no tick of its
  // own.
  std::function<void(CopyTest&)> arrange;
  std::string expected;
};

void PrintTo(const CopyCase& c, std::ostream* os) {
  *os << c.name;
}

// InspectorTest already brings the GoogleTest fixture base, so only the parameter interface is
// added; TestWithParam would bring that base in a second time.
class ReportCopyTest : public CopyTest, public ::testing::WithParamInterface<CopyCase> {};

// A window at 100,200 - 600,500 with a chain of three parents above it, handles of the
// test's choosing, and the cursor over it.
void MakeFourLevels(CopyTest& t, const std::string& text = "Untitled - Notepad") {
  // Built from the top down, because each window needs its parent's handle. The negative handle
  // and the empty text further down are there for the copy: they must come out as -77 and as a
  // bare "Window Text:" without a blank at the end.
  const WindowHandle root = t.windows.CreateWithHandle(
      WindowHandle{1001},
      {.text = "Desktop Frame", .className = "Frame", .rect = {0, 0, 800, 600}});
  const WindowHandle middle = t.windows.CreateWithHandle(
      WindowHandle{1002},
      {.text = "", .className = "MDIClient", .rect = {10, 20, 790, 590}, .parent = root});
  const WindowHandle frame = t.windows.CreateWithHandle(
      WindowHandle{-77},
      {.text = "Editor & Co", .className = "Child", .rect = {-5, 30, 700, 580}, .parent = middle});
  t.windows.CreateWithHandle(
      WindowHandle{65640},
      {.text = text, .className = "Edit", .rect = {100, 200, 600, 500}, .parent = frame});
  // 300,300 lies inside all four rectangles, so a tick reports the deepest window, 65640.
  t.windows.SetCursor({300, 300});
}

// A click flips a box, so this expects all three to be clear. Check1 comes last, so the other two
// get their ticks while the first parent section is still out of view.
void TickAllBoxes(CopyTest& t) {
  t.form.Check3.UserClick();
  t.form.Check2.UserClick();
  t.form.Check1.UserClick();
}

// The sizes follow from the rectangle 100,200 - 600,500: the height is 500 - 200 = 300, the width
// 600 - 100 = 500 and the pixel count 300 * 500 = 150000.
constexpr const char* kMainOfTheEdit =
    "Window Handle: 65640\tParent Count: 3\r\n"
    "Window Text: Untitled - Notepad\r\n"
    "Classname: Edit\r\n"
    "Left: 100\tTop: 200\tRight: 600\tBottom: 500\r\n"
    "Height: 300\tWidth: 500\tPixel Count: 150000\r\n";

const CopyCase kCopyCases[] = {
    {"DesignCaptionsBeforeAnyReport", [](CopyTest&) {},
     "Window Handle: 0000\tParent Count: 00\r\n"
     "Window Text:\r\n"
     "Classname:\r\n"
     "Left: 000\tTop: 000\tRight: 000\tBottom: 000\r\n"
     "Height: 000\tWidth: 000\tPixel Count: 000000\r\n"},
    {"MainSectionOnly",
     [](CopyTest& t) {
       MakeFourLevels(t);
       t.Tick();
     },
     kMainOfTheEdit},
    {"AllSectionsInView",
     [](CopyTest& t) {
       MakeFourLevels(t);
       // Hiding 1002 also makes -77 below it report Visible: False, though its own flag is
       // untouched, while 1001 above stays True. With its parents hidden the edit cannot be hit by
       // the cursor, so the report is loaded by handle.
       t.windows.Find(WindowHandle{1002})->state.visible = false;
       TickAllBoxes(t);
       t.form.LoadHandle(WindowHandle{65640});
     },
     "Window Handle: 65640\tParent Count: 3\r\n"
     "Window Text: Untitled - Notepad\r\n"
     "Classname: Edit\r\n"
     "Left: 100\tTop: 200\tRight: 600\tBottom: 500\r\n"
     "Height: 300\tWidth: 500\tPixel Count: 150000\r\n"
     "Parent Info [1]\r\n"
     "Window Handle: -77\tVisible: False\r\n"
     "Window Text: Editor & Co\r\n"
     "Classname: Child\r\n"
     "Left: -5\tTop: 30\tRight: 700\tBottom: 580\r\n"
     "Height: 550\tWidth: 705\tPixel Count: 387750\r\n"
     "Parent Info [2]\r\n"
     "Window Handle: 1002\tVisible: False\r\n"
     "Window Text:\r\n"
     "Classname: MDIClient\r\n"
     "Left: 10\tTop: 20\tRight: 790\tBottom: 590\r\n"
     "Height: 570\tWidth: 780\tPixel Count: 444600\r\n"
     "Parent Info [3]\r\n"
     "Window Handle: 1001\tVisible: True\r\n"
     "Window Text: Desktop Frame\r\n"
     "Classname: Frame\r\n"
     "Left: 0\tTop: 0\tRight: 800\tBottom: 600\r\n"
     "Height: 600\tWidth: 800\tPixel Count: 480000\r\n"},
    {"ParentSectionWithoutAWindow",
     [](CopyTest& t) {
       // A window without a parent, and only the first box ticked: the section is still copied,
       // with "none" and "n/a" as its values. The three blanks before "n/a" are inside the row and
       // stay.
       t.windows.CreateWithHandle(WindowHandle{4660},
                                  {.text = "Alone", .className = "Top", .rect = {0, 0, 10, 10}});
       t.windows.SetCursor({5, 5});
       t.form.Check1.UserClick();
       t.Tick();
     },
     "Window Handle: 4660\tParent Count: 0\r\n"
     "Window Text: Alone\r\n"
     "Classname: Top\r\n"
     "Left: 0\tTop: 0\tRight: 10\tBottom: 10\r\n"
     "Height: 10\tWidth: 10\tPixel Count: 100\r\n"
     "Parent Info [1]\r\n"
     "Window Handle: none\tVisible: n/a\r\n"
     "Window Text:   n/a\r\n"
     "Classname:   n/a\r\n"
     "Left: n/a\tTop: n/a\tRight: n/a\tBottom: n/a\r\n"
     "Height: n/a\tWidth: n/a\tPixel Count: n/a\r\n"},
    {"TickedSectionsOutOfViewAreLeftOut",
     [](CopyTest& t) {
       MakeFourLevels(t);
       TickAllBoxes(t);
       t.Tick();
       // Check2 and Check3 keep their ticks and their sections their texts, out of view.
       t.form.Check1.UserClick();
     },
     kMainOfTheEdit},
    // The blank after the prefix, then the leading tab and blank of the text.
    {"TabsAndLineBreaksInATextBecomeBlanks",
     [](CopyTest& t) {
       // The tab and each lone return or line feed become one blank, and the pair after b becomes
       // one blank too. The breaks and blanks after e turn into blanks at the end and are trimmed,
       // which leaves "a b c d e" behind the three leading blanks.
       MakeFourLevels(t, "\t a\tb\r\nc\rd\ne\r\n\r\n  ");
       t.Tick();
     },
     "Window Handle: 65640\tParent Count: 3\r\n"
     "Window Text:   a b c d e\r\n"
     "Classname: Edit\r\n"
     "Left: 100\tTop: 200\tRight: 600\tBottom: 500\r\n"
     "Height: 300\tWidth: 500\tPixel Count: 150000\r\n"},
    {"AmpersandsAndInnerBlanksStayAsTheTextHasThem",
     [](CopyTest& t) {
       // A doubled ampersand must not shrink to one, nor a single one vanish, as they would in a
       // caption drawn with access keys.
       MakeFourLevels(t, "Save && E&xit  &  more   blanks");
       t.Tick();
     },
     "Window Handle: 65640\tParent Count: 3\r\n"
     "Window Text: Save && E&xit  &  more   blanks\r\n"
     "Classname: Edit\r\n"
     "Left: 100\tTop: 200\tRight: 600\tBottom: 500\r\n"
     "Height: 300\tWidth: 500\tPixel Count: 150000\r\n"},
    {"WholeTextOfAWindowMuchWiderThanTheLabel",
     [](CopyTest& t) {
       // The word after the 240 letters shows that the copy does not stop where the label runs out
       // of room.
       MakeFourLevels(t, std::string(240, 'W') + " end");
       t.Tick();
     },
     "Window Handle: 65640\tParent Count: 3\r\n"
     "Window Text: " +
         std::string(240, 'W') +
         " end\r\n"
         "Classname: Edit\r\n"
         "Left: 100\tTop: 200\tRight: 600\tBottom: 500\r\n"
         "Height: 300\tWidth: 500\tPixel Count: 150000\r\n"},
};

TEST_P(ReportCopyTest, CtrlCCopiesTheSectionsInViewRowByRow) {
  GetParam().arrange(*this);
  const std::string& expected = GetParam().expected;
  // The text is checked first by itself, so a failure tells whether the wording or the way to the
  // clipboard is wrong.
  EXPECT_EQ(inspector::ReportText(form), expected);

  EXPECT_TRUE(form.KeyDown(toolkit::kKeyC, toolkit::kCtrlMask));
  // An empty optional equals no string, so this also fails when nothing was copied.
  EXPECT_EQ(desktop.Clipboard(), expected);
}

// Without the last argument GoogleTest would number the cases; with it, a single one can be picked
// by name in a filter.
INSTANTIATE_TEST_SUITE_P(Reports, ReportCopyTest, ::testing::ValuesIn(kCopyCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Everything the user can see or the program keeps, besides the clipboard.
struct Observed {
  std::array<std::string, 44> labels;
  std::string title;
  std::string pauseEntry;
  bool onTopChecked;
  std::array<int, 3> boxes;
  int clientHeight;
  std::string tag;
  std::int16_t onTop;
  std::int16_t paused;
  // Compares the fields one by one, so a field added here is compared too once Observe fills it.
  bool operator==(const Observed&) const = default;
};

class ReportCopyKeysTest : public CopyTest {
 protected:
  // The values are matched to the fields by position. Two of the same type that change places,
  // such as the title and the pause entry, would still compile.
  Observed Observe() const {
    return {Captions(),
            form.Caption(),
            form.mnuPause.Caption(),
            form.mnuOnTop.Checked(),
            {form.Check1.Value(), form.Check2.Value(), form.Check3.Value()},
            form.ClientHeight(),
            form.Timer1.Tag(),
            Module1::OnTop,
            Module1::Paused};
  }
};

TEST_F(ReportCopyKeysTest, OnlyCtrlWithCOrInsertCopiesAndNothingElseChanges) {
  MakeFourLevels(*this);
  form.Check1.UserClick();
  Tick(3);
  // Cleared after the report was made, so that the query count at the end covers the key presses
  // alone.
  windows.ClearLog();
  const Observed before = Observe();

  struct Key {
    std::int16_t code;
    std::int16_t shift;
    bool copies;
  };
  // The modifiers must be Ctrl and nothing else. The rows that copy come first, so the clipboard
  // check after the loop also shows that no later row replaced the text.
  const Key keys[] = {
      {toolkit::kKeyC, toolkit::kCtrlMask, true},
      {toolkit::kKeyInsert, toolkit::kCtrlMask, true},
      {toolkit::kKeyC, 0, false},
      {toolkit::kKeyInsert, 0, false},
      {toolkit::kKeyInsert, toolkit::kShiftMask, false},  // paste, elsewhere
      {toolkit::kKeyC, toolkit::kCtrlMask | toolkit::kShiftMask, false},
      {toolkit::kKeyC, toolkit::kCtrlMask | toolkit::kAltMask, false},  // AltGr+C may type
      {toolkit::kKeyC, toolkit::kAltMask, false},
      {'V', toolkit::kCtrlMask, false},
      {'X', toolkit::kCtrlMask, false},
      {0x11, toolkit::kCtrlMask, false},  // Ctrl itself going down
  };
  for (const Key& key : keys) {
    SCOPED_TRACE(::testing::Message() << "key " << key.code << " shift " << key.shift);
    const int requests = desktop.ClipboardRequests();
    EXPECT_EQ(form.KeyDown(key.code, key.shift), key.copies);
    // Counted as a difference per key, so a key that asked for the clipboard twice would fail as
    // well.
    EXPECT_EQ(desktop.ClipboardRequests() - requests, key.copies ? 1 : 0);
    EXPECT_TRUE(Observe() == before);
  }
  EXPECT_EQ(desktop.Clipboard(), inspector::ReportText(form));
  EXPECT_EQ(windows.QueryCount(), 0u) << "a copy asks the window manager nothing";
  EXPECT_TRUE(desktop.Messages().empty());
}

TEST_F(ReportCopyKeysTest, WhilePausedTheCopyIsOfTheWindowOnShow) {
  MakeFourLevels(*this);
  Tick();
  // Kept before the pause, as the text to expect once the cursor has moved on to another window.
  const std::string shown = inspector::ReportText(form);
  form.mnuPause_Click();
  windows.CreateWithHandle(WindowHandle{5000},
                           {.text = "Other", .className = "Other", .rect = {900, 0, 990, 90}});
  // Inside the new window at 900,0 - 990,90; unpaused, the 20 ticks would report it.
  windows.SetCursor({950, 50});
  Tick(20);

  EXPECT_TRUE(form.KeyDown(toolkit::kKeyC, toolkit::kCtrlMask));
  EXPECT_EQ(desktop.Clipboard(), shown);
  EXPECT_EQ(form.Caption(), inspector::PausedTitle());
}

TEST_F(ReportCopyKeysTest, AClipboardHeldElsewhereIsGivenUpOnQuietly) {
  MakeFourLevels(*this);
  Tick();
  ASSERT_TRUE(form.KeyDown(toolkit::kKeyC, toolkit::kCtrlMask));
  const std::optional<std::string> first = desktop.Clipboard();
  ASSERT_TRUE(first.has_value());

  // Renamed and loaded again so that the next copy would differ from the first. With the same
  // text, an unchanged clipboard would not show that the copy was given up.
  windows.Find(WindowHandle{65640})->state.text = "Renamed";
  form.LoadHandle(WindowHandle{65640});
  const Observed before = Observe();
  desktop.HoldClipboard(true);
  EXPECT_TRUE(form.KeyDown(toolkit::kKeyC, toolkit::kCtrlMask)) << "the key is still taken";
  EXPECT_EQ(desktop.Clipboard(), first) << "what the clipboard held stays";
  EXPECT_TRUE(Observe() == before);
  EXPECT_TRUE(desktop.Messages().empty()) << "no message for the user";

  desktop.HoldClipboard(false);
  // Once the clipboard is free the next key copies the current text, so the failed attempt leaves
  // nothing behind that blocks it.
  EXPECT_TRUE(form.KeyDown(toolkit::kKeyInsert, toolkit::kCtrlMask));
  EXPECT_NE(desktop.Clipboard()->find("Window Text: Renamed\r\n"), std::string::npos);
}

TEST_F(ReportCopyKeysTest, WithTheDialogOpenTheInspectorTakesNoKeysAndTheEntryKeepsCtrlC) {
  MakeFourLevels(*this);
  Tick();
  form.MenuCommand(inspector::kMnuLoadhWndId);
  frmLoad* dialog = form.HandleDialog();
  ASSERT_NE(dialog, nullptr);

  // False means the form did not take the key, so it goes on to the control that has the focus.
  EXPECT_FALSE(form.KeyDown(toolkit::kKeyC, toolkit::kCtrlMask));
  EXPECT_FALSE(dialog->KeyDown(toolkit::kKeyC, toolkit::kCtrlMask))
      << "the dialog leaves Ctrl+C to its entry";
  EXPECT_FALSE(dialog->KeyDown(toolkit::kKeyInsert, toolkit::kCtrlMask));
  EXPECT_EQ(desktop.ClipboardRequests(), 0);
}

TEST(CopiedCaptionTest, TrimsBlanksAndFlattensTabsAndLineBreaks) {
  // A return followed by a line feed gives one blank, but a line feed followed by a return gives
  // two, as does a doubled return. Blanks that come from breaks at the ends are trimmed like
  // others: "\r\n x \t" leaves "x". Bytes of UTF-8 text pass unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"   ", ""},
      {" Window Handle: 0042", "Window Handle: 0042"},
      {"Classname:   n/a", "Classname:   n/a"},
      {"  Parent Info [1]  ", "Parent Info [1]"},
      {"a\tb", "a b"},
      {"a\r\nb", "a b"},
      {"a\n\rb", "a  b"},
      {"a\r\rb", "a  b"},
      {"\r\n x \t", "x"},
      {"&&x&", "&&x&"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x9C\x93", "\xC3\xA9t\xC3\xA9 \xE2\x9C\x93"},
  };
  for (const auto& [caption, copied] : cases) {
    EXPECT_EQ(inspector::CopiedCaption(caption), copied) << '"' << caption << '"';
  }
}

}  // namespace
}  // namespace vantrel::testing
