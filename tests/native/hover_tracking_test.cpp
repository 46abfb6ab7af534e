/*
 * Checks what a timer tick does while the cursor rests, moves, hits nothing or cannot be read, and
 * what a pause holds still. A counter in Timer1's Tag climbs from 10, turns to -5 on tick 90 and
 * then cycles through the eleven values -5 to 5. A report is made when the window under the cursor
 * changes or the counter comes to 0. The tests see this in the query log, the labels and the
 * title.
 */
#include <set>
#include <string>

#include "inspector/titles.h"
#include "inspector_fixture.h"

namespace vantrel::testing {
namespace {

class HoverTrackingTest : public InspectorTest {
 protected:
  // Reports made by the next tick, counted by the text queries of the main window.
  int ReportsOnTick(WindowHandle under) {
    windows.ClearLog();
    Tick();
    int reports = 0;
    for (const auto& r : windows.Log())
      reports += r.call == Call::GetWindowText && r.window == under;
    return reports;
  }

  // The window must exist, as the result of Find is dereferenced. The point is one pixel inside
  // the top-left corner, (501, 401) for MakeWindow's default place.
  void PointAt(WindowHandle window) {
    const Rect r = windows.Find(window)->state.rect;
    windows.SetCursor({r.Left + 1, r.Top + 1});
  }
};

TEST_F(HoverTrackingTest, StartupTitleGivesWayToIdleTitleOnTheNinetiethTick) {
  Tick(89);
  EXPECT_EQ(form.Caption(), "Vantrel  -  Right Click For Menu");
  EXPECT_EQ(form.Timer1.Tag(), "99");
  Tick();
  EXPECT_EQ(form.Caption(), inspector::IdleTitle());
  EXPECT_EQ(form.Timer1.Tag(), "-5");
}

TEST_F(HoverTrackingTest, CounterNeverRestsAtItsTurningValues) {
  const std::set<std::string> allowed{"-5", "-4", "-3", "-2", "-1", "0", "1", "2", "3", "4", "5"};
  for (int tick = 1; tick <= 400; ++tick) {
    Tick();
    const std::string tag = form.Timer1.Tag();
    if (tick < 90) {
      EXPECT_EQ(tag, std::to_string(10 + tick));
    } else {
      EXPECT_TRUE(allowed.count(tag)) << "tick " << tick << " left " << tag;
    }
  }
}

TEST_F(HoverTrackingTest, AnUnchangedWindowIsReportedOnlyOnForcedRefreshes) {
  const WindowHandle w = MakeWindow("Still");
  PointAt(w);
  EXPECT_EQ(ReportsOnTick(w), 1) << "the first tick reports what is under the cursor";
  std::vector<int> refreshed;
  for (int tick = 2; tick <= 120; ++tick) {
    if (ReportsOnTick(w) > 0) refreshed.push_back(tick);
  }
  // The counter is -5 on tick 90, so it reaches 0 on tick 95 and again at steps of eleven; the
  // next would be 128.
  EXPECT_EQ(refreshed, (std::vector<int>{95, 106, 117}));
}

TEST_F(HoverTrackingTest, ATickOnTheWindowOnShowAsksTwoQuestionsAndWritesNothing) {
  // A six-digit handle, as current systems give, is found on show like any other.
  const WindowHandle w = windows.CreateWithHandle(WindowHandle{655432},
                                                  {.text = "Wide", .rect = {600, 600, 700, 700}});
  PointAt(w);
  Tick();
  ASSERT_EQ(Caption(0), " Window Handle: 655432");
  // Ends well before tick 95, whose forced refresh would add queries.
  for (int tick = 2; tick <= 20; ++tick) {
    windows.ClearLog();
    Tick();
    ASSERT_EQ(windows.QueryCount(), 2u) << "tick " << tick;
    EXPECT_EQ(windows.Log()[0].call, Call::GetCursorPos);
    EXPECT_EQ(windows.Log()[1].call, Call::WindowFromPoint);
  }
}

TEST_F(HoverTrackingTest, TheReportFollowsTheCursorToAnotherWindow) {
  const WindowHandle a = MakeWindow("A", {}, {500, 500, 600, 600});
  const WindowHandle b = MakeWindow("B", {}, {700, 500, 800, 600});
  PointAt(a);
  Tick();
  EXPECT_EQ(Caption(2), " Window Text: A");
  PointAt(b);
  // The counter goes to 12 here, so this report comes from the changed window, not from a forced
  // refresh.
  EXPECT_EQ(ReportsOnTick(b), 1);
  EXPECT_EQ(Caption(2), " Window Text: B");
  EXPECT_EQ(Caption(0), " Window Handle: " + std::to_string(b.value));
}

TEST_F(HoverTrackingTest, NoWindowUnderTheCursorWaitsForTheForcedRefresh) {
  windows.SetCursor({5000, 5000});  // nothing lies there: the hit handle is 0
  std::vector<int> reports;
  for (int tick = 1; tick <= 100; ++tick) {
    windows.ClearLog();
    Tick();
    if (windows.Count(Call::GetWindowText) > 0) reports.push_back(tick);
  }
  // Unlike a real window, handle 0 does not count as a change on the first tick.
  EXPECT_EQ(reports, std::vector<int>{95});
  EXPECT_EQ(Caption(0), " Window Handle: 0000");
}

TEST_F(HoverTrackingTest, AFailedCursorQueryLooksAtTheScreensCorner) {
  const WindowHandle corner = MakeWindow("Corner", {}, {0, 0, 5, 5});
  // Away from the corner, so a tick that used this position would miss the window.
  windows.SetCursor({600, 600});
  windows.SetCursorAvailable(false);
  Tick();
  EXPECT_EQ(Caption(0), " Window Handle: " + std::to_string(corner.value));
}

TEST_F(HoverTrackingTest, PauseFreezesCounterAndReportAndResumeGoesOn) {
  const WindowHandle a = MakeWindow("A", {}, {500, 500, 600, 600});
  const WindowHandle b = MakeWindow("B", {}, {700, 500, 800, 600});
  PointAt(a);
  Tick(95);  // the counter now stands at 0
  const std::string frozen = form.Timer1.Tag();

  form.mnuPause_Click();
  EXPECT_EQ(form.mnuPause.Caption(), "Unpause");
  EXPECT_EQ(form.Caption(), inspector::PausedTitle());
  PointAt(b);
  windows.ClearLog();
  // Thirty is no multiple of eleven: a counter that ran on from 0 would stand at -3.
  Tick(30);
  EXPECT_EQ(windows.QueryCount(), 0u);
  EXPECT_EQ(form.Timer1.Tag(), frozen);
  EXPECT_EQ(Caption(2), " Window Text: A");

  form.mnuPause_Click();
  EXPECT_EQ(form.mnuPause.Caption(), "Pause");
  EXPECT_EQ(form.Caption(), inspector::IdleTitle());
  // The counter moves to 1, not 0, so B is reported because the window changed.
  Tick();
  EXPECT_EQ(form.Timer1.Tag(), "1");
  EXPECT_EQ(Caption(2), " Window Text: B");
}

TEST_F(HoverTrackingTest, PausingDuringWarmUpStillEndsItOnTheNinetiethUnpausedTick) {
  Tick(40);
  form.mnuPause_Click();
  Tick(500);
  form.mnuPause_Click();
  EXPECT_EQ(form.Caption(), inspector::IdleTitle()) << "resuming shows the idle title";
  // The idle title is already up, so a marker is needed to see it written again. The 40 ticks
  // before the pause and 49 after it make 89, which leave the marker; the next is the ninetieth.
  form.SetCaption("marker");
  Tick(49);
  EXPECT_EQ(form.Caption(), "marker");
  Tick();
  EXPECT_EQ(form.Caption(), inspector::IdleTitle());
}

}  // namespace
}  // namespace vantrel::testing
