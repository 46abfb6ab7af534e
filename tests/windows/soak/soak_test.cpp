// The inspector left tracking for over a minute while windows come and go, change names,
// places, visibility and parents under the cursor many times a second, with all three parent
// levels on show. It must keep running and answering, hold no more window-manager objects
// or memory at the end than it held once warmed up, and, once things are still, report the
// window under the cursor.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/utf.h"
#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/e2e/expected_report.h"
#include "tests/windows/e2e/test_windows.h"
#include "tests/windows/soak/process_objects.h"
#include "tests/windows/soak/window_churn.h"
#include "toolkit/win32/win32_resources.h"

namespace vantrel::soak {
namespace {

using e2e::Clock;
using e2e::HandleNumber;
using e2e::KnownWindow;
using e2e::LabelId;
using e2e::Milliseconds;
using e2e::UniqueHandle;
using e2e::VantrelProcess;
using e2e::WaitUntil;
using e2e::WindowThread;
using toolkit::win32::UniquePen;
using namespace std::chrono_literals;

constexpr std::array<int, 3> kParentBoxes{e2e::kCheck1, e2e::kCheck2, e2e::kCheck3};

constexpr Milliseconds kWarmUp = 10s;
constexpr Milliseconds kSoak = 70s;  // the whole churn, warm-up included
constexpr Milliseconds kPingEvery = 1s;
constexpr Milliseconds kPingTimeout = 5s;
constexpr Milliseconds kExitTimeout = 10s;
constexpr UINT kSendTimeoutMs = 2000;
// The churn must be that busy at least for the soak to be one.
constexpr double kLeastChangesPerSecond = 50;

// Each figure is the smallest of several readings: a paint under way holds a device
// context, a region and a pen only while it lasts, and a reading may fall inside one.
constexpr int kReadings = 7;
constexpr Milliseconds kReadingSpacing = 37ms;

// Growth allowed from the warm-up sample to the end, 60 s and about 1200 reports later.
// Over seven runs under Wine 8 the inspector held 52 windows and 255 GDI objects at both
// points (single readings lay up to 7 GDI objects above the smallest, paints being under
// way), and its committed memory grew by 8 to 20 KiB as its heaps settled. A leak of one
// object in 200 reports, or of 110 bytes a report, would exceed these bounds.
constexpr long kObjectTolerance = 5;
constexpr std::size_t kMemoryTolerance = std::size_t{128} * 1024;

constexpr std::string_view kHandlePrefix = " Window Handle: ";

// The smallest of the readings, and how far the largest lay above it.
struct Sample {
  long user = 0;
  long gdi = 0;
  std::size_t committed = 0;
  long userSpread = 0;
  long gdiSpread = 0;
  std::size_t committedSpread = 0;
};

std::optional<Sample> TakeSample(const ProcessObjects& objects) {
  std::vector<long> users;
  std::vector<long> gdis;
  std::vector<std::size_t> commits;
  for (int i = 0; i < kReadings; ++i) {
    if (i > 0) WaitUntil([] { return false; }, kReadingSpacing);
    const auto user = objects.UserObjects();
    const auto gdi = objects.GdiObjects();
    const auto committed = objects.CommittedBytes();
    if (!user || !gdi || !committed) return std::nullopt;
    users.push_back(*user);
    gdis.push_back(*gdi);
    commits.push_back(*committed);
  }
  const auto [userLow, userHigh] = std::minmax_element(users.begin(), users.end());
  const auto [gdiLow, gdiHigh] = std::minmax_element(gdis.begin(), gdis.end());
  const auto [commitLow, commitHigh] = std::minmax_element(commits.begin(), commits.end());
  return Sample{*userLow,           *gdiLow,
                *commitLow,         *userHigh - *userLow,
                *gdiHigh - *gdiLow, *commitHigh - *commitLow};
}

std::string Describe(const Sample& sample) {
  return std::to_string(sample.user) + " USER (+" + std::to_string(sample.userSpread) + "), " +
         std::to_string(sample.gdi) + " GDI (+" + std::to_string(sample.gdiSpread) + "), " +
         std::to_string(sample.committed / 1024) + " KiB committed (+" +
         std::to_string(sample.committedSpread / 1024) + ")";
}

// --- talking to the inspector ---

// A click on a check box as the user makes it; sent, so it has been handled on return.
bool ClickBox(const VantrelProcess& app, int id) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(app.Control(id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                             &result) != 0;
}

bool BoxChecked(const VantrelProcess& app, int id) {
  DWORD_PTR state = 0;
  return SendMessageTimeoutW(app.Control(id), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                             &state) != 0 &&
         state == BST_CHECKED;
}

// How long the inspector window took to answer WM_NULL; empty when it did not in time.
std::optional<Milliseconds> Ping(const VantrelProcess& app) {
  const auto start = Clock::now();
  DWORD_PTR result = 0;
  if (SendMessageTimeoutW(app.Main(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                          static_cast<UINT>(kPingTimeout.count()), &result) == 0) {
    return std::nullopt;
  }
  return std::chrono::duration_cast<Milliseconds>(Clock::now() - start);
}

// A spot for the churn well away from the inspector window, which sits at the top left.
POINT SpotAwayFrom(HWND inspector) {
  RECT rect{};
  GetWindowRect(inspector, &rect);
  return POINT{std::max<LONG>(rect.right + 400, 800), std::max<LONG>(rect.top + 300, 500)};
}

HWND ShownHandle(const std::string& label) {
  if (!label.starts_with(kHandlePrefix)) return nullptr;
  const long value = std::strtol(label.c_str() + kHandlePrefix.size(), nullptr, 10);
  return static_cast<HWND>(LongToHandle(value));
}

// A label's text in one round trip; empty when the label does not answer.
std::optional<std::string> QuickText(HWND label) {
  std::array<wchar_t, 512> text{};
  DWORD_PTR copied = 0;
  if (SendMessageTimeoutW(label, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied) == 0) {
    return std::nullopt;
  }
  return FromWide(std::wstring_view(text.data(), copied));
}

// What the test saw of the report while the windows churned.
class Watch {
 public:
  explicit Watch(const VantrelProcess& app) : app_(app) {
    for (std::size_t i = 0; i < kRead.size(); ++i) labels_[i] = app.Control(LabelId(kRead[i]));
  }

  void Read() {
    ++readings;
    // Few labels, each in one round trip, so that most readings fall between two reports;
    // label 0 again last tells those that did not.
    std::array<std::string, kRead.size()> texts;
    for (std::size_t i = 0; i < kRead.size(); ++i) {
      auto text = QuickText(labels_[i]);
      if (!text) {
        ++unanswered;
        return;
      }
      texts[i] = std::move(*text);
    }
    const auto& [handle, className, height, parents, firstParent, handleAgain] = texts;
    if (handleAgain != handle) {
      ++straddled;
      return;
    }
    const HWND shown = ShownHandle(handle);
    if (shown == nullptr) return;
    windowsShown.insert(shown);
    if (!IsWindow(shown)) ++goneWhenRead;
    if (className == "Classname: ") {
      ++goneBeforeClass;
    } else if (height == "Height: 0") {
      // No window of the test's is ever 0 high.
      ++goneBeforeRect;
    } else if (parents != "Parent Count: 0" && firstParent == " Window Handle: none") {
      ++goneBeforeParents;
    }
  }

  void Ping() {
    ++pings;
    const auto answered = soak::Ping(app_);
    if (!answered) {
      ++pingsUnanswered;
    } else {
      slowestPing = std::max(slowestPing, *answered);
    }
  }

  long long readings = 0;
  long long unanswered = 0;
  // A report changed while the labels of one reading were read: not counted below.
  long long straddled = 0;
  std::set<HWND> windowsShown;
  // Label 0 named a window that was gone by the time it was read.
  long long goneWhenRead = 0;
  // Reports that show their window vanished while they were being made: no class for a
  // window that had been hit; a class but no rectangle; parents counted, but none found
  // at the first level.
  long long goneBeforeClass = 0;
  long long goneBeforeRect = 0;
  long long goneBeforeParents = 0;
  long long pings = 0;
  long long pingsUnanswered = 0;
  Milliseconds slowestPing{0};

 private:
  // Handle, class, height, parent count, the first level's handle, and the handle again.
  static constexpr std::array<int, 6> kRead{0, 3, 6, 10, 11, 0};

  const VantrelProcess& app_;
  std::array<HWND, kRead.size()> labels_{};
};

// --- the counts the soak relies on, shown to see what they should on this system ---

class ProcessObjectsTest : public ::testing::Test {
 protected:
  ProcessObjects self_{GetCurrentProcess(), GetCurrentProcessId()};
};

TEST_F(ProcessObjectsTest, GdiCountFollowsObjectsMadeAndDeleted) {
  std::printf("GDI objects counted by %s\n", NameOf(self_.GdiSource()).c_str());
  const auto before = self_.GdiObjects();
  ASSERT_TRUE(before.has_value());
  {
    std::vector<UniquePen> pens;
    pens.reserve(25);
    for (int i = 0; i < 25; ++i) pens.emplace_back(CreatePen(PS_SOLID, 1, RGB(i, 0, 0)));
    ASSERT_TRUE(std::all_of(pens.begin(), pens.end(), [](const UniquePen& pen) { return !!pen; }));
    EXPECT_EQ(self_.GdiObjects(), *before + 25);
  }
  EXPECT_EQ(self_.GdiObjects(), before);
}

TEST_F(ProcessObjectsTest, UserCountFollowsWindowsMadeAndDestroyed) {
  std::printf("USER objects counted by %s\n", NameOf(self_.UserSource()).c_str());
  const auto before = self_.UserObjects();
  ASSERT_TRUE(before.has_value());
  {
    // Hidden, and children too: they count as much as windows on show.
    WindowThread windows;
    HWND parent = nullptr;
    for (int i = 0; i < 5; ++i) {
      parent = windows.Create({"VantrelSoakCounted", "counted", 0, 0, 100, 100, parent, false});
      ASSERT_NE(parent, nullptr);
    }
    EXPECT_GE(self_.UserObjects().value_or(0) - *before, 5);
  }
  EXPECT_EQ(self_.UserObjects(), before);
}

TEST_F(ProcessObjectsTest, CommittedMemoryFollowsAllocations) {
  constexpr std::size_t kBlock = std::size_t{8} * 1024 * 1024;
  const auto before = self_.CommittedBytes();
  ASSERT_TRUE(before.has_value());
  void* block = VirtualAlloc(nullptr, kBlock, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(block, nullptr);
  std::fill_n(static_cast<char*>(block), kBlock, 1);
  const auto during = self_.CommittedBytes();
  VirtualFree(block, 0, MEM_RELEASE);
  const auto after = self_.CommittedBytes();
  ASSERT_TRUE(during.has_value() && after.has_value());
  EXPECT_GE(*during, *before + kBlock);
  EXPECT_LT(*after, *during - kBlock / 2);
}

// --- the soak ---

TEST(SoakTest, InspectorOutlastsWindowChurn) {
  VantrelProcess app;
  ASSERT_TRUE(app.Start());
  for (const int box : kParentBoxes) {
    ASSERT_TRUE(ClickBox(app, box)) << "box " << box;
  }
  ASSERT_TRUE(WaitUntil([&] {
    return std::all_of(kParentBoxes.begin(), kParentBoxes.end(),
                       [&](int box) { return BoxChecked(app, box); });
  })) << "the parent levels are not all ticked";

  const UniqueHandle query(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, app.ProcessId()));
  ASSERT_NE(query, nullptr) << "OpenProcess: " << GetLastError();
  const ProcessObjects objects(query.get(), app.ProcessId());
  std::printf("counted by: USER %s, GDI %s\n", NameOf(objects.UserSource()).c_str(),
              NameOf(objects.GdiSource()).c_str());

  // The first report, about what lies under the spot before any churn, is the one the
  // watch starts from; the labels' design texts are no report.
  const POINT spot = SpotAwayFrom(app.Main());
  e2e::MoveCursor(spot);
  const HWND underSpot = WindowFromPoint(spot);
  ASSERT_TRUE(WaitUntil([&] {
    return app.Label(0) == kHandlePrefix.data() + HandleNumber(underSpot);
  })) << "no report about the window under the spot; label 0: "
      << app.Label(0);

  const std::uint32_t seed = std::random_device{}();
  std::printf("churn seed %u at (%ld, %ld)\n", seed, spot.x, spot.y);
  Watch watch(app);
  std::optional<Sample> warm;
  std::optional<Sample> end;
  ChurnCounts counts;
  std::optional<Milliseconds> cpuAtWarmUp;
  std::optional<Milliseconds> cpuAtEnd;
  const auto started = Clock::now();
  {
    WindowChurn churn(spot, seed);
    auto nextPing = started;
    while (Clock::now() - started < kSoak && app.Running()) {
      if (!warm && Clock::now() - started >= kWarmUp) {
        warm = TakeSample(objects);
        cpuAtWarmUp = app.CpuTime();
      }
      if (Clock::now() >= nextPing) {
        watch.Ping();
        nextPing += kPingEvery;
      }
      watch.Read();
      e2e::PumpBriefly();
    }
    end = TakeSample(objects);
    cpuAtEnd = app.CpuTime();
    churn.Stop();
    counts = churn.Counts();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

  std::printf("churn over %.1f s: %s\n", seconds, counts.Describe().c_str());
  std::printf("%.0f changes a second; %lld windows could not be made\n",
              static_cast<double>(counts.Total()) / seconds, counts.failures);
  std::printf(
      "report read %lld times (%lld unanswered, %lld across two reports): %zu different "
      "windows shown; in %lld readings the window shown was already gone\n",
      watch.readings, watch.unanswered, watch.straddled, watch.windowsShown.size(),
      watch.goneWhenRead);
  std::printf(
      "reports whose window vanished under them: %lld before its class was asked, "
      "%lld before its rectangle, %lld before its first parent level\n",
      watch.goneBeforeClass, watch.goneBeforeRect, watch.goneBeforeParents);
  std::printf("pings: %lld, unanswered %lld, slowest %lld ms\n", watch.pings, watch.pingsUnanswered,
              static_cast<long long>(watch.slowestPing.count()));
  if (cpuAtWarmUp && cpuAtEnd) {
    std::printf("inspector CPU time from warm-up to the end: %lld ms\n",
                static_cast<long long>((*cpuAtEnd - *cpuAtWarmUp).count()));
  }
  std::printf("smallest of %d readings (and how far above it the largest lay):\n", kReadings);
  if (warm) std::printf("  after warm-up: %s\n", Describe(*warm).c_str());
  if (end) std::printf("  at the end:    %s\n", Describe(*end).c_str());
  std::fflush(stdout);

  DWORD codeIfEnded = 0;
  ASSERT_TRUE(app.Running()) << "the inspector ended during the soak, exit code 0x" << std::hex
                             << (GetExitCodeProcess(app.Process(), &codeIfEnded) ? codeIfEnded : 0);
  EXPECT_EQ(counts.failures, 0);
  EXPECT_GE(static_cast<double>(counts.Total()) / seconds, kLeastChangesPerSecond);
  // The soak reached the case it is for: reports of windows that vanished soon after. A
  // report caught with its window vanishing halfway through is counted above but not
  // required: whether one lands inside the few microseconds between two queries is down to
  // how the machine schedules the two processes, and the native tests make that case on
  // purpose.
  EXPECT_GT(watch.goneWhenRead, 0);
  EXPECT_EQ(watch.pingsUnanswered, 0);
  ASSERT_TRUE(warm.has_value() && end.has_value()) << "the counts could not be read";
  EXPECT_LE(end->user - warm->user, kObjectTolerance) << "USER objects grew";
  EXPECT_LE(end->gdi - warm->gdi, kObjectTolerance) << "GDI objects grew";
  EXPECT_LE(end->committed, warm->committed + kMemoryTolerance) << "memory grew";

  // Still now: one window under the cursor, which the whole report must come to show.
  WindowThread windows;
  const KnownWindow still = e2e::MakeWindow(
      windows, {"VantrelSoakStill", "soak: the still window", spot.x - 100, spot.y - 80, 200, 160});
  ASSERT_NE(still.handle, nullptr);
  e2e::MoveCursor(spot);
  EXPECT_TRUE(e2e::WaitForLabels(
      app, e2e::Merge({e2e::MainSection(still, 0), e2e::ParentLevel(1, nullptr),
                       e2e::ParentLevel(2, nullptr), e2e::ParentLevel(3, nullptr)})));

  ASSERT_TRUE(app.Running());
  EXPECT_TRUE(Ping(app).has_value()) << "the inspector window does not answer";
  app.Command(e2e::kExit);
  ASSERT_TRUE(app.WaitForExit(kExitTimeout)) << "the inspector did not exit when told to";
  DWORD exitCode = 0;
  GetExitCodeProcess(app.Process(), &exitCode);
  EXPECT_EQ(exitCode, 0u);
}

}  // namespace
}  // namespace vantrel::soak

// The program is per-monitor DPI aware, so the test must be too, or the system would scale
// every coordinate it reads or sets to 96 dpi.
int main(int argc, char** argv) {
  vantrel::e2e::BecomeDpiAware();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
