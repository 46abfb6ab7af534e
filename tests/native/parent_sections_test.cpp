#include <ostream>

#include "inspector_fixture.h"

namespace vantrel::testing {
namespace {

class ParentSectionsTest : public InspectorTest {
 protected:
  // Reloads made while the handling runs, counted by the text queries of the window on show.
  int Reloads(WindowHandle shown) const {
    int reloads = 0;
    for (const auto& r : windows.Log())
      reloads += r.call == Call::GetWindowText && r.window == shown;
    return reloads;
  }
};

enum Box { k1, k2, k3 };
struct BoxClick {
  bool paused;
  int check2, check3;  // state of the lower boxes before the click
  Box clicked;         // the box the user ticks or clears
  int height;
  int reloads;
};

void PrintTo(const BoxClick& c, std::ostream* out) {
  *out << "paused " << c.paused << " boxes " << c.check2 << c.check3 << " clicked "
       << c.clicked + 1;
}

class ParentSectionsClickTest : public ParentSectionsTest,
                                public ::testing::WithParamInterface<BoxClick> {};

TEST_P(ParentSectionsClickTest, BoxesSetTheClientHeightAndReloadTheWindowOnShow) {
  const BoxClick& c = GetParam();
  const WindowHandle shown = windows.Create({.text = "Shown", .rect = {1, 1, 9, 9}});
  form.LoadHandle(shown);
  if (c.check3 != 0) form.Check3.UserClick();
  if (c.check2 != 0) form.Check2.UserClick();
  if (c.paused) form.mnuPause_Click();
  windows.ClearLog();

  toolkit::CheckBox* boxes[] = {&form.Check1, &form.Check2, &form.Check3};
  boxes[c.clicked]->UserClick();

  EXPECT_EQ(form.ClientHeight(), c.height);
  EXPECT_EQ(Reloads(shown), c.reloads);
}

INSTANTIATE_TEST_SUITE_P(
    EachBoxAndState, ParentSectionsClickTest,
    ::testing::Values(
        BoxClick{false, 0, 0, k1, 2640, 1},  // tracking: redone at once too, then grown
        BoxClick{true, 0, 0, k1, 2640, 1},   // paused: redone once, then grown
        BoxClick{true, 1, 0, k1, 4095,
                 3},  // from Check1, from Check2, from Check3's unticked branch
        BoxClick{true, 1, 1, k1, 5595, 2},   // paused, Check3 ticked: no reload on its path
        BoxClick{false, 1, 1, k1, 5595, 3},  // tracking: each section that opens is filled
        BoxClick{true, 0, 0, k3, 5595, 0},   // ticking Check3 alone grows it without a reload
        BoxClick{false, 0, 0, k3, 5595, 1},  // ... but not while tracking
        BoxClick{false, 0, 1, k2, 5595, 2},  // Check2 while Check1 is clear still acts on its own
        BoxClick{false, 0, 0, k2, 4095, 1},
        BoxClick{false, 1, 1, k2, 2640, 0},   // closing a section redoes nothing
        BoxClick{true, 0, 1, k3, 4095, 1}));  // paused, unticking Check3 redoes the report

// The fault this mends: during the warm-up the tick redoes a report only for a new window,
// so a section opened over a window on show stayed "none" for seconds.
TEST_F(ParentSectionsTest, ABoxTickedWhileTrackingShowsTheParentAtOnce) {
  const auto chain = MakeChain(2);
  windows.SetCursor({600, 600});
  Tick();
  ASSERT_EQ(Caption(0), " Window Handle: " + std::to_string(chain[1].value));

  form.Check1.UserClick();

  EXPECT_EQ(Caption(11), " Window Handle: " + std::to_string(chain[0].value));
  EXPECT_EQ(Caption(13), " Window Text: W0");
  EXPECT_EQ(form.Timer1.Tag(), "11") << "the tick counter is left as it was";
}

TEST_F(ParentSectionsTest, UntickingShrinksAndTheNextTickReopensAsDeep) {
  form.Check3.UserClick();
  form.Check2.UserClick();
  form.Check1.UserClick();
  EXPECT_EQ(form.ClientHeight(), 5595);
  form.Check1.UserClick();
  EXPECT_EQ(form.ClientHeight(), 1200);
  form.Check1.UserClick();
  EXPECT_EQ(form.ClientHeight(), 5595);

  form.Check2.UserClick();
  EXPECT_EQ(form.ClientHeight(), 2640);
}

TEST_F(ParentSectionsTest, PausedUntickOfCheck3ShrinksThenRedoesWithoutLevelThree) {
  const auto chain = MakeChain(4);
  form.Check3.UserClick();
  form.Check2.UserClick();
  form.Check1.UserClick();
  form.LoadHandle(chain[3]);
  form.mnuPause_Click();
  windows.Find(chain[0])->state.text = "Renamed";
  windows.Find(chain[3])->state.text = "Moved on";
  windows.ClearLog();

  form.Check3.UserClick();

  EXPECT_EQ(form.ClientHeight(), 4095);
  EXPECT_EQ(Reloads(chain[3]), 1);
  EXPECT_EQ(Caption(2), " Window Text: Moved on");
  EXPECT_EQ(Caption(34), " Window Text: W0") << "level 3 is left as it was";
}

TEST_F(ParentSectionsTest, PausedReloadUsesTheHandleLabelZeroShows) {
  const auto chain = MakeChain(2);
  form.LoadHandle(chain[1]);
  form.mnuPause_Click();
  form.Check1.UserClick();
  EXPECT_EQ(Caption(11), " Window Handle: " + std::to_string(chain[0].value));
  EXPECT_EQ(Caption(13), " Window Text: W0");
}

}  // namespace
}  // namespace vantrel::testing
