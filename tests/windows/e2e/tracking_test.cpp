// Following the mouse: the report moves with the cursor, the boxes open the parent
// levels and grow the window, the title turns idle after the warm-up, and pause stops it.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "common/contact_address.h"
#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/e2e/expected_report.h"
#include "tests/windows/e2e/test_windows.h"

namespace vantrel::e2e {
namespace {

std::string IdleTitle() {
  return "Vantrel  -  " + std::string(ContactAddress);
}
std::string PausedTitle() {
  return IdleTitle() + "   (PAUSED)";
}

class HoverTrackingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app_.Start()); }

  // A click on a box as the user makes it; sent, so the program has acted when it returns.
  void ClickBox(int id) const {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(app_.Control(id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
  }

  int ClientHeight() const {
    RECT client{};
    GetClientRect(app_.Main(), &client);
    return client.bottom;
  }

  ::testing::AssertionResult WaitForClientHeight(int twips) const {
    const int expected = TwipsToPixels(twips, ExpectedDpi());
    if (WaitUntil([&] { return ClientHeight() == expected; })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "client height " << ClientHeight() << " px, expected " << expected << " px";
  }

  std::string HandleLabel(const KnownWindow& window) const {
    return " Window Handle: " + HandleNumber(window.handle);
  }

  VantrelProcess app_;
  WindowThread windows_;
};

TEST_F(HoverTrackingTest, ReportFollowsTheMouseFromWindowToWindow) {
  const KnownWindow first =
      MakeWindow(windows_, {"VantrelE2EFirst", "first window", 600, 250, 200, 100});
  const KnownWindow second =
      MakeWindow(windows_, {"VantrelE2ESecond", "second window", 850, 420, 150, 120});
  for (const KnownWindow* target : {&first, &second, &first}) {
    SCOPED_TRACE(target->title);
    MoveCursor(Centre(target->rect));
    EXPECT_TRUE(WaitForLabels(app_, MainSection(*target, 0)));
  }
}

TEST_F(HoverTrackingTest, ClientHeightFollowsTheBoxes) {
  const RECT before = ClientRectOnScreen(app_.Main());
  ASSERT_TRUE(WaitForClientHeight(1200));
  struct Step {
    int box;
    int twips;
  };
  const std::array<Step, 6> steps{{
      {kCheck1, 2640},
      {kCheck2, 4095},
      {kCheck3, 5595},
      {kCheck3, 4095},
      {kCheck2, 2640},
      {kCheck1, 1200},
  }};
  for (const Step& step : steps) {
    SCOPED_TRACE("after clicking box " + std::to_string(step.box));
    ClickBox(step.box);
    EXPECT_TRUE(WaitForClientHeight(step.twips));
    // The window grows and shrinks at its lower edge only.
    const RECT now = ClientRectOnScreen(app_.Main());
    EXPECT_EQ(now.left, before.left);
    EXPECT_EQ(now.top, before.top);
    EXPECT_EQ(now.right, before.right);
  }
}

TEST_F(HoverTrackingTest, EachTickedBoxAddsOneParentLevelToTheReport) {
  // Four windows nested 20 px inside each other, so each has a strip of its own to hover;
  // clear of the inspector at every scale up to 200 %, where it is 583 px wide from its
  // place at the screen's left.
  const KnownWindow top =
      MakeWindow(windows_, {"VantrelE2EChainTop", "chain top", 640, 240, 420, 320});
  const KnownWindow one =
      MakeWindow(windows_, {"VantrelE2EChain1", "chain 1", 20, 20, 380, 280}, &top);
  const KnownWindow two =
      MakeWindow(windows_, {"VantrelE2EChain2", "chain 2", 20, 20, 340, 240}, &one);
  const KnownWindow three =
      MakeWindow(windows_, {"VantrelE2EChain3", "chain 3", 20, 20, 300, 200}, &two);

  struct Case {
    int boxToTick;  // 0: none
    const KnownWindow* hovered;
    int parentCount;
    // What the levels show; kDesign: the level is closed and keeps its design captions.
    std::array<const KnownWindow*, 3> levels;
  };
  // Closed and empty levels read the same; the cases tell them apart by hovering deep
  // enough that an opened level would show a window.
  const KnownWindow* const kDesign = nullptr;
  const std::array<Case, 7> cases{{
      {0, &three, 3, {kDesign, kDesign, kDesign}},
      {kCheck1, &two, 2, {&one, kDesign, kDesign}},
      {kCheck2, &three, 3, {&two, &one, kDesign}},
      {kCheck3, &two, 2, {&one, &top, nullptr}},
      {0, &one, 1, {&top, nullptr, nullptr}},
      {0, &top, 0, {nullptr, nullptr, nullptr}},
      {0, &three, 3, {&two, &one, &top}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE("hovering " + c.hovered->title);
    if (c.boxToTick != 0) ClickBox(c.boxToTick);
    // Inside the hovered window's own strip on the left; each case hovers another window
    // than the one before, so the report is redone at once.
    MoveCursor(POINT{c.hovered->rect.left + 10, Centre(c.hovered->rect).y});
    EXPECT_TRUE(WaitForLabels(
        app_, Merge({MainSection(*c.hovered, c.parentCount), ParentLevel(1, c.levels[0]),
                     ParentLevel(2, c.levels[1]), ParentLevel(3, c.levels[2])})));
  }
}

// During the warm-up the tick redoes the report only for a new window; a box ticked then,
// with the mouse at rest on a child window, still shows the parent at once, not "none"
// until the first forced refresh seconds later.
TEST_F(HoverTrackingTest, ABoxTickedDuringTheWarmUpShowsTheParentAtOnce) {
  const KnownWindow top =
      MakeWindow(windows_, {"VantrelE2EWarmTop", "warm-up top", 640, 240, 300, 200});
  const KnownWindow child =
      MakeWindow(windows_, {"VantrelE2EWarmChild", "warm-up child", 20, 20, 200, 120}, &top);
  MoveCursor(Centre(child.rect));
  ASSERT_TRUE(WaitForLabels(app_, MainSection(child, 1)));
  ASSERT_EQ(app_.Title(), "Vantrel  -  Right Click For Menu") << "the warm-up is over already";

  ClickBox(kCheck1);
  EXPECT_TRUE(
      WaitForLabels(app_, Merge({MainSection(child, 1), ParentLevel(1, &top)}), 10 * kTick));
  EXPECT_EQ(app_.Title(), "Vantrel  -  Right Click For Menu") << "not within the warm-up";
}

TEST_F(HoverTrackingTest, TitleTurnsIdleAfterTheWarmUp) {
  EXPECT_EQ(app_.Title(), "Vantrel  -  Right Click For Menu");
  ASSERT_TRUE(WaitUntil([&] { return app_.Title() == IdleTitle(); }, 15s)) << app_.Title();
  const Milliseconds elapsed = app_.SinceStart();
  std::printf("idle-title-after: %lld ms\n", static_cast<long long>(elapsed.count()));
  EXPECT_GE(elapsed, 3500ms);
  EXPECT_LE(elapsed, 7000ms);
}

TEST_F(HoverTrackingTest, PauseFreezesTheReportAndResumeRestartsIt) {
  const KnownWindow first =
      MakeWindow(windows_, {"VantrelE2EFirst", "first window", 600, 250, 200, 100});
  const KnownWindow second =
      MakeWindow(windows_, {"VantrelE2ESecond", "second window", 850, 420, 150, 120});
  MoveCursor(Centre(first.rect));
  ASSERT_TRUE(WaitForLabels(app_, MainSection(first, 0)));

  app_.Command(kPause);
  ASSERT_TRUE(WaitUntil([&] { return app_.Title() == PausedTitle(); })) << app_.Title();
  MoveCursor(Centre(second.rect));
  // The one wait that must run out: fifteen ticks with the cursor at rest on the second
  // window and the report still about the first.
  EXPECT_FALSE(WaitUntil([&] { return app_.Label(0) == HandleLabel(second); }, 15 * kTick));
  EXPECT_TRUE(WaitForLabels(app_, MainSection(first, 0), 0ms));

  app_.Command(kPause);
  EXPECT_TRUE(WaitUntil([&] { return app_.Title() == IdleTitle(); })) << app_.Title();
  EXPECT_TRUE(WaitForLabels(app_, MainSection(second, 0)));
}

// A figure for the record, not a limit: how much CPU ten seconds of tracking a cursor
// at rest cost. Run with VANTREL_MEASURE=1.
TEST_F(HoverTrackingTest, CpuTimeOfTenSecondsOverAStillWindow) {
  if (support::EnvironmentVariable(L"VANTREL_MEASURE") != L"1") {
    GTEST_SKIP() << "set VANTREL_MEASURE=1 to measure";
  }
  const KnownWindow still =
      MakeWindow(windows_, {"VantrelE2EStill", "still window", 600, 250, 200, 100});
  MoveCursor(Centre(still.rect));
  ASSERT_TRUE(WaitForLabels(app_, MainSection(still, 0)));
  // Past the warm-up, so the ten seconds are all of the steady rhythm.
  ASSERT_TRUE(WaitUntil([&] { return app_.Title() == IdleTitle(); }, 15s));

  const std::optional<Milliseconds> before = app_.CpuTime();
  ASSERT_TRUE(before.has_value()) << "the program's CPU time cannot be read";
  // The measurement is the wait itself; the program must live through it.
  ASSERT_EQ(WaitForSingleObject(app_.Process(), 10'000), static_cast<DWORD>(WAIT_TIMEOUT));
  const std::optional<Milliseconds> after = app_.CpuTime();
  ASSERT_TRUE(after.has_value());
  std::printf("cpu-10s-still: %lld ms\n", static_cast<long long>((*after - *before).count()));
  EXPECT_TRUE(WaitForLabels(app_, MainSection(still, 0), 0ms));
}

}  // namespace
}  // namespace vantrel::e2e
