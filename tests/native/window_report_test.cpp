/*
 * Loads handles of simulated windows into the inspector form and compares the captions it writes,
 * and in places the log of queries it made. Captions 0 to 10 are the main section; the parent
 * levels follow in blocks of eleven that start at 11, 22 and 33, each with its own order of lines.
 * Check1 to Check3 open these levels, so a test ticks boxes before it loads a handle. Captions
 * persist from one report to the next, which is why several tests load a full chain first and then
 * look for leftovers.
 */
#include <climits>
#include <ostream>
#include <string>

#include "inspector_fixture.h"

namespace vantrel::testing {
namespace {

class WindowReportTest : public InspectorTest {
 protected:
  // Opens the three parent levels. The log is cleared last, so that queries caused by the ticking
  // do not count as part of the report that follows.
  void TickAll() {
    form.Check3.UserSetValue(1);
    form.Check2.UserSetValue(1);
    form.Check1.UserSetValue(1);
    windows.ClearLog();
  }
};

TEST_F(WindowReportTest, MainSectionDescribesTheWindowInTheOrderOfItsQueries) {
  const WindowHandle w = windows.CreateWithHandle(
      WindowHandle{42},
      {.text = "Untitled - Editor", .className = "EditorFrame", .rect = {100, 200, 600, 500}});

  form.LoadHandle(w);

  // Listed by label index, which is not the order of the queries. The size comes from the
  // rectangle: 600 - 100 = 500 wide, 500 - 200 = 300 high, 150000 pixels.
  const std::array<std::string, 11> expected{" Window Handle: 0042",
                                             "Pixel Count: 150000",
                                             " Window Text: Untitled - Editor",
                                             "Classname: EditorFrame",
                                             "Left: 100",
                                             "Top: 200",
                                             "Height: 300",
                                             " Width: 500",
                                             "Right: 600",
                                             "Bottom: 500",
                                             "Parent Count: 0"};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(Caption(i), expected[static_cast<std::size_t>(i)]) << i;

  // With no box ticked the report asks nothing about parent levels. The single GetParent finds no
  // parent, which gives the count of 0.
  std::vector<Call> calls;
  for (const auto& record : windows.Log()) calls.push_back(record.call);
  EXPECT_EQ(calls, (std::vector<Call>{Call::GetWindowText, Call::GetClassName, Call::GetWindowRect,
                                      Call::GetParent}));
}

TEST_F(WindowReportTest, FullReportMakesTheListedQueriesInOrder) {
  TickAll();
  const auto chain = MakeChain(4);  // root, level 3; ...; chain[3] reported

  form.LoadHandle(chain[3]);

  // The count costs two GetParent calls for every parent found and one that finds none: 3 * 2 + 1
  // = 7 here. Each level then asks GetParent again, of the window one level below it.
  const std::vector<std::pair<Call, WindowHandle>> expected{
      // main section, then three parents counted with two questions each, and a last one
      {Call::GetWindowText, chain[3]},
      {Call::GetClassName, chain[3]},
      {Call::GetWindowRect, chain[3]},
      {Call::GetParent, chain[3]},
      {Call::GetParent, chain[3]},
      {Call::GetParent, chain[2]},
      {Call::GetParent, chain[2]},
      {Call::GetParent, chain[1]},
      {Call::GetParent, chain[1]},
      {Call::GetParent, chain[0]},
      // level 1: class name before window text, visibility before the rectangle
      {Call::GetParent, chain[3]},
      {Call::GetClassName, chain[2]},
      {Call::GetWindowText, chain[2]},
      {Call::IsWindowVisible, chain[2]},
      {Call::GetWindowRect, chain[2]},
      // levels 2 and 3: window text first, visibility last
      {Call::GetParent, chain[2]},
      {Call::GetWindowText, chain[1]},
      {Call::GetClassName, chain[1]},
      {Call::GetWindowRect, chain[1]},
      {Call::IsWindowVisible, chain[1]},
      {Call::GetParent, chain[1]},
      {Call::GetWindowText, chain[0]},
      {Call::GetClassName, chain[0]},
      {Call::GetWindowRect, chain[0]},
      {Call::IsWindowVisible, chain[0]}};
  // The window is compared along with the call, so the right query put to the wrong window fails
  // as well.
  std::vector<std::pair<Call, WindowHandle>> actual;
  for (const auto& record : windows.Log()) actual.emplace_back(record.call, record.window);
  EXPECT_EQ(actual, expected);

  EXPECT_EQ(Caption(10), "Parent Count: 3");
  // std::to_string does not pad, so this comparison needs simulated handles of at least four
  // digits.
  EXPECT_EQ(Caption(11), " Window Handle: " + std::to_string(chain[2].value));
  EXPECT_EQ(Caption(12), "Classname: TestW2");
  EXPECT_EQ(Caption(13), " Window Text: W2");
  EXPECT_EQ(Caption(14), "Visible: True");
  EXPECT_EQ(Caption(21), "Pixel Count: 87616");  // (698 - 402) * (798 - 502)
  EXPECT_EQ(Caption(23), " Window Text: W1");
  EXPECT_EQ(Caption(32), "Visible: True");
  EXPECT_EQ(Caption(34), " Window Text: W0");
  EXPECT_EQ(Caption(36), "Left: 500");
}

// A level that loses its window must be reset and not just skipped: the chain's texts are on show
// when the orphan is loaded.
TEST_F(WindowReportTest, ParentLevelsWithoutWindowShowTheirMissingTexts) {
  TickAll();
  const auto chain = MakeChain(4);
  form.LoadHandle(chain[3]);  // fills every level first
  const WindowHandle orphan = MakeWindow("Orphan");

  form.LoadHandle(orphan);

  EXPECT_EQ(Caption(10), "Parent Count: 0");
  const auto captions = Captions();
  for (int level = 0; level < 3; ++level) {
    // The first label of each parent block: 11, 22 and 33.
    const int handle = 11 + 11 * level;
    EXPECT_EQ(captions[static_cast<std::size_t>(handle)], " Window Handle: none");
  }
  // The missing-window texts are the parent sections' design captions.
  for (std::size_t i = 11; i < inspector::kLabel1Design.size(); ++i) {
    EXPECT_EQ(captions[i], inspector::kLabel1Design[i].caption) << i;
  }
}

// The reported window's parent is the root, so level 1 is filled while levels 2 and 3, though
// ticked, have no window to show.
TEST_F(WindowReportTest, AParentWithoutParentEndsTheChainAtLevelOne) {
  TickAll();
  const auto chain = MakeChain(2);
  form.LoadHandle(chain[1]);
  EXPECT_EQ(Caption(11), " Window Handle: " + std::to_string(chain[0].value));
  EXPECT_EQ(Caption(22), " Window Handle: none");
  EXPECT_EQ(Caption(33), " Window Handle: none");
  EXPECT_EQ(Caption(43), "Visible: n/a");
}

// One combination of box states and the label index at which the report has to stop writing.
struct TickedBoxes {
  int check1, check2, check3;
  int firstUntouched;  // labels from here on keep their text
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TickedBoxes. The second set of values below prints as "boxes 101".
void PrintTo(const TickedBoxes& boxes, std::ostream* out) {
  *out << "boxes " << boxes.check1 << boxes.check2 << boxes.check3;
}

class WindowReportBoxesTest : public WindowReportTest,
                              public ::testing::WithParamInterface<TickedBoxes> {};

// A label counts as untouched while it equals its design caption. A level without a window shows
// those same captions, so the chain must be four windows deep: with fewer, an open level would
// pass for a closed one.
TEST_P(WindowReportBoxesTest, AnUntickedBoxLeavesItsLevelAndThoseAboveAlone) {
  const TickedBoxes& c = GetParam();
  // Clicks a box just when it differs from the wanted state, so the test does not depend on how
  // the boxes start out.
  if (form.Check1.Value() != c.check1) form.Check1.UserClick();
  if (form.Check2.Value() != c.check2) form.Check2.UserClick();
  if (form.Check3.Value() != c.check3) form.Check3.UserClick();
  WindowHandle window;
  for (int i = 0; i < 4; ++i) {
    // The handle from the previous round becomes the parent. In the first round it is still the
    // default one, which makes that window the root.
    window =
        windows.Create({.text = "Chain", .className = "C", .rect = {1, 2, 3, 4}, .parent = window});
  }

  form.LoadHandle(window);

  for (int i = 0; i < inspector::kLabel1Count; ++i) {
    const bool untouched =
        form.Label1[i].Caption() == inspector::kLabel1Design[static_cast<std::size_t>(i)].caption;
    EXPECT_EQ(untouched, i >= c.firstUntouched) << "label " << i;
  }
}

// A closed level also closes the ticked ones above it: with Check1 off, writing stops at label 11
// although Check2 and Check3 are on. In the last set no label may keep its design caption.
INSTANTIATE_TEST_SUITE_P(EachUntickedBox, WindowReportBoxesTest,
                         ::testing::Values(TickedBoxes{0, 1, 1, 11}, TickedBoxes{1, 0, 1, 22},
                                           TickedBoxes{1, 1, 0, 33},
                                           TickedBoxes{1, 1, 1, inspector::kLabel1Count}));

TEST_F(WindowReportTest, EveryTickedLevelIsRewrittenOnEveryReport) {
  form.Check1.UserSetValue(1);
  const auto chain = MakeChain(3);
  form.LoadHandle(chain[2]);
  // chain[0] exists as the second parent; the line says none because Check2 is not ticked yet.
  EXPECT_EQ(Caption(22), " Window Handle: none") << "level 2 is still closed";

  // Opened later, level 2 is filled by the next report of the same window.
  form.Check2.UserSetValue(1);
  form.LoadHandle(chain[2]);
  EXPECT_EQ(Caption(22), " Window Handle: " + std::to_string(chain[0].value));

  // A parent that changed shows its new figures.
  windows.Find(chain[1])->state.text = "Renamed";
  // Text and rectangle change while the handle stays the same, so a report that skipped levels
  // with an unchanged handle would show old figures. The new size is 10 * 10 = 100 pixels.
  windows.Find(chain[1])->state.rect = {0, 0, 10, 10};
  form.LoadHandle(chain[2]);
  EXPECT_EQ(Caption(13), " Window Text: Renamed");
  EXPECT_EQ(Caption(21), "Pixel Count: 100");
}

// Both parents' handles end in 2345. A comparison of the last four digits would take the second
// parent for the first and leave "Big" on show.
TEST_F(WindowReportTest, AHandleIsComparedWholeNotByItsLastDigits) {
  form.Check1.UserSetValue(1);
  const WindowHandle big = windows.CreateWithHandle(WindowHandle{12345}, {.text = "Big"});
  const WindowHandle small = windows.CreateWithHandle(WindowHandle{2345}, {.text = "Small"});
  form.LoadHandle(MakeWindow("A", big));
  form.LoadHandle(MakeWindow("B", small));
  EXPECT_EQ(Caption(11), " Window Handle: 2345");
  EXPECT_EQ(Caption(13), " Window Text: Small");
}

// Caption text without a number reads as 0, as does a handle of 0000, so the result alone does not
// tell the two apart. For 66048 a reader of just the last four characters would return 6048.
TEST_F(WindowReportTest, ShownHandleReadsTheWholeNumberAfterThePrefix) {
  struct Case {
    const char* caption;
    double shown;
  };
  for (const Case c :
       {Case{" Window Handle: 0000", 0}, Case{" Window Handle: none", 0},
        Case{" Window Handle: 0123", 123}, Case{" Window Handle: 66048", 66048},
        Case{" Window Handle: 12345", 12345}, Case{" Window Handle: -12", -12},
        Case{" Window Handle: -5", -5}, Case{" Window Handle: -2147483648", -2147483648.0},
        Case{"no number here", 0}}) {
    toolkit::Label& label = form.Label1[0];
    label.SetCaption(c.caption);
    // A double holds every 32-bit integer exactly, so comparing with == is sound here.
    EXPECT_EQ(frmMain::ShownHandle(label), c.shown) << c.caption;
  }
}

// Padding applies up to four digits and longer numbers are not cut. INT32_MIN has no positive
// counterpart in 32 bits, so code that negated the handle before formatting it would overflow.
TEST_F(WindowReportTest, HandlesArePaddedToFourDigitsUnlessNegative) {
  for (const auto& [handle, text] :
       std::vector<std::pair<int, std::string>>{{5, "0005"},
                                                {1234, "1234"},
                                                {66048, "66048"},
                                                {0, "0000"},
                                                {-5, "-5"},
                                                {INT32_MIN, "-2147483648"}}) {
    form.LoadHandle(WindowHandle{handle});
    EXPECT_EQ(Caption(0), " Window Handle: " + text);
  }
}

TEST_F(WindowReportTest, AHandleThatNamesNoWindowIsReportedAsEmpty) {
  TickAll();
  form.LoadHandle(MakeChain(4)[3]);  // so the rectangle lines hold something else first

  form.LoadHandle(WindowHandle{999});

  EXPECT_EQ(Caption(0), " Window Handle: 0999");
  EXPECT_EQ(Caption(2), " Window Text: ");
  EXPECT_EQ(Caption(3), "Classname: ");
  // Failed queries leave zeros in the main section and not the figures of the window reported
  // before.
  EXPECT_EQ(Caption(4), "Left: 0");
  EXPECT_EQ(Caption(9), "Bottom: 0");
  EXPECT_EQ(Caption(1), "Pixel Count: 0");
  EXPECT_EQ(Caption(10), "Parent Count: 0");
  EXPECT_EQ(Caption(11), " Window Handle: none");
}

TEST_F(WindowReportTest, AWindowThatVanishesMidReportShowsWhatTheQueriesGave) {
  TickAll();
  const auto chain = MakeChain(3);
  // Gives the root a rectangle unlike its child's, so the captions show whose figures were used.
  windows.Find(chain[0])->state.rect = {1, 2, 3, 4};
  // The hook runs after a query has given its result. The text of the root is therefore still
  // reported, while every later query about it meets a destroyed window.
  windows.afterCall = [&](const SimulatedWindowSystem::CallRecord& r) {
    if (r.call == Call::GetWindowText && r.window == chain[0]) windows.Destroy(chain[0]);
  };

  form.LoadHandle(chain[2]);

  // Level 2's window went after its text was read: its rectangle lines repeat level 1's.
  EXPECT_EQ(Caption(23), " Window Text: W0");
  EXPECT_EQ(Caption(24), "Classname: ");
  EXPECT_EQ(Caption(25), "Left: 501");
  EXPECT_EQ(Caption(28), "Bottom: 699");
  EXPECT_EQ(Caption(32), "Visible: False");
  // Its parent, asked after it was gone, is none.
  EXPECT_EQ(Caption(33), " Window Handle: none");
}

// Unlike a parent level, which repeats the rectangle of the level below it, the main section has
// nothing to fall back on and shows zeros.
TEST_F(WindowReportTest, TheMainWindowVanishingMidReportLeavesZeros) {
  form.Check1.UserSetValue(1);
  const auto chain = MakeChain(2);
  windows.afterCall = [&](const SimulatedWindowSystem::CallRecord& r) {
    // The condition needs no window: the first GetWindowText is the main section's, and with the
    // window gone no parent level gets as far as asking for a text.
    if (r.call == Call::GetWindowText) windows.Destroy(chain[1]);
  };
  form.LoadHandle(chain[1]);
  EXPECT_EQ(Caption(2), " Window Text: W1");
  EXPECT_EQ(Caption(3), "Classname: ");
  EXPECT_EQ(Caption(6), "Height: 0");
  EXPECT_EQ(Caption(10), "Parent Count: 0");
  EXPECT_EQ(Caption(11), " Window Handle: none");
}

// Differences keep their sign, so an inverted rectangle gives a negative width: 0 - 10 = -10. The
// extremes need more than 32 bits, since INT32_MAX - INT32_MIN is 4294967295. Its square fits
// unsigned but not signed 64 bits, while the last case needs a sign, so no single 64-bit type
// holds both products.
TEST_F(WindowReportTest, SizesAreExactWhateverTheRectangle) {
  struct Case {
    Rect rect;
    const char* left = nullptr;
    const char* top = nullptr;
    const char* height = nullptr;
    const char* width = nullptr;
    const char* pixels = nullptr;
  };
  const Case cases[] = {
      {{-50, -20, 100, 80},
       "Left: -50",
       "Top: -20",
       "Height: 100",
       " Width: 150",
       "Pixel Count: 15000"},
      {{10, 10, 110, 10}, "Left: 10", "Top: 10", "Height: 0", " Width: 100", "Pixel Count: 0"},
      {{10, 0, 0, 10}, "Left: 10", "Top: 0", "Height: 10", " Width: -10", "Pixel Count: -100"},
      {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
       "Left: -2147483648",
       "Top: -2147483648",
       "Height: 4294967295",
       " Width: 4294967295",
       "Pixel Count: 18446744065119617025"},
      {{INT32_MAX, 0, INT32_MIN, INT32_MAX},
       "Left: 2147483647",
       "Top: 0",
       "Height: 2147483647",
       " Width: -4294967295",
       "Pixel Count: -9223372030412324865"},
  };
  for (const Case& c : cases) {
    form.LoadHandle(windows.Create({.text = "R", .rect = c.rect}));
    EXPECT_EQ(Caption(4), c.left);
    EXPECT_EQ(Caption(5), c.top);
    EXPECT_EQ(Caption(6), c.height);
    EXPECT_EQ(Caption(7), c.width);
    EXPECT_EQ(Caption(1), c.pixels);
  }
}

// Counts up to 101 are exact and 101 also stands for anything beyond, as the chain with 150
// parents shows. The limit bounds the walk up the chain.
TEST_F(WindowReportTest, ParentCountStopsAfterAHundredSteps) {
  for (const auto& [parents, shown] : std::vector<std::pair<int, std::string>>{
           {0, "0"}, {1, "1"}, {100, "100"}, {101, "101"}, {150, "101"}}) {
    // One window more than the number of parents, because the reported window is itself part of
    // the chain.
    const auto chain = MakeChain(parents + 1);
    form.LoadHandle(chain.back());
    EXPECT_EQ(Caption(10), "Parent Count: " + shown);
  }
}

TEST_F(WindowReportTest, TextsAreCutTo254UnitsAndKeptAsTheyAre) {
  form.LoadHandle(MakeWindow(std::string(300, 'x')));
  EXPECT_EQ(Caption(2), " Window Text: " + std::string(254, 'x'));

  // A pair cut in half by the limit leaves a replacement character, never bad UTF-8.
  form.LoadHandle(MakeWindow(std::string(253, 'y') + "\xF0\x9F\x98\x80"));
  // The emoji takes two UTF-16 units, so the text has 253 + 2 = 255 and just the first half of the
  // pair is within the limit.
  EXPECT_EQ(Caption(2), " Window Text: " + std::string(253, 'y') + "\xEF\xBF\xBD");

  // Ampersands and non-Latin text reach the label unchanged; drawing them is the
  // platform's business.
  form.LoadHandle(MakeWindow("Save && Exit & \xE6\x97\xA5\xE6\x9C\xAC"));
  EXPECT_EQ(Caption(2), " Window Text: Save && Exit & \xE6\x97\xA5\xE6\x9C\xAC");
}

// Counts notices from the labels it is bound to, whichever label or property they concern.
class CountingBinding : public toolkit::Binding {
 public:
  void Changed(toolkit::Property) override { ++changes; }
  int changes = 0;
};

TEST_F(WindowReportTest, ARepeatedReportSendsNothingToTheScreen) {
  TickAll();
  const auto chain = MakeChain(4);
  form.LoadHandle(chain[3]);
  CountingBinding binding;
  // Bound after the first report, so that filling the labels is not counted.
  for (auto& label : form.Label1) label.Bind(&binding);

  form.LoadHandle(chain[3]);
  EXPECT_EQ(binding.changes, 0);

  windows.Find(chain[3])->state.text = "Changed";
  form.LoadHandle(chain[3]);
  // One new text changes one label; the other captions are written with the values they already
  // hold and stay silent.
  EXPECT_EQ(binding.changes, 1);
  // The form outlives this local binding, so the labels must let go of it before the test returns.
  // The checks above have to stay non-fatal, because a failed ASSERT would return before this
  // loop.
  for (auto& label : form.Label1) label.Bind(nullptr);
}

}  // namespace
}  // namespace vantrel::testing
