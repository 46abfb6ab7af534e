// What the inspector's logic costs per tick and per report, over the simulated window
// manager and the headless desktop: the forms' own work plus the simulation's, with no
// platform calls. The simulation logs every call; the log is cleared as the loops go,
// which for its plain records costs next to nothing.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "accessibility/simulated/simulated_accessibility.h"
#include "inspector/frm_main.h"
#include "inspector/frm_main_layout.h"
#include "toolkit/headless/headless_desktop.h"
#include "window_system/simulated/simulated_window_system.h"

namespace vantrel {
namespace {

using window_system::simulated::SimulatedWindowSystem;

using Call = SimulatedWindowSystem::Call;

// From a tag of "1" the counter runs 2..5, then -5..-1: nine ticks before the forced
// refresh at 0.
constexpr int kTicksBeforeRefresh = 9;
constexpr const char* kTagAfterRefresh = "1";
// The counter's whole cycle, -5..5: one forced refresh in every such run of ticks.
constexpr int kTicksPerCycle = 11;
constexpr const char* kTagBeforeCycle = "-5";

// An inspector on screen, tracking, with the cursor over the leaf of a chain of windows.
class Inspector {
 public:
  Inspector() {
    desktop.Show(form, nullptr);
    windows.SetCursor({600, 450});
  }
  ~Inspector() = default;
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  // A chain of depth windows, each the parent of the next, under the cursor; returns the
  // leaf. Every text, edge and handle differs from those of any chain made before.
  WindowHandle MakeChain(int depth, const std::string& name, int offset, bool visible = true) {
    WindowHandle parent{};
    for (int i = 0; i < depth; ++i) {
      const int inset = offset + i;
      parent = windows.Create({.text = name + " window " + std::to_string(i),
                               .className = name + "Class" + std::to_string(i),
                               .rect = {100 + inset, 200 + inset, 900 - 3 * inset, 700 - 5 * inset},
                               .parent = parent,
                               .visible = visible || i > 0});
    }
    return parent;
  }

  void TickAllParentLevels() {
    form.Check3.UserSetValue(1);
    form.Check2.UserSetValue(1);
    form.Check1.UserSetValue(1);
  }

  std::array<std::string, inspector::kLabel1Count> Captions() const {
    std::array<std::string, inspector::kLabel1Count> captions;
    for (int i = 0; i < inspector::kLabel1Count; ++i)
      captions[static_cast<std::size_t>(i)] = form.Label1[i].Caption();
    return captions;
  }

  SimulatedWindowSystem windows;
  accessibility::simulated::SimulatedAccessibility accessibility;
  toolkit::headless::HeadlessDesktop desktop;
  frmMain form{windows, accessibility, desktop};
};

// Seconds per tick, for loops that run several ticks per iteration.
benchmark::Counter PerTick(benchmark::State& state, int ticksPerIteration) {
  return benchmark::Counter(static_cast<double>(state.iterations()) * ticksPerIteration,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A tick on a window already on show, away from the forced refresh: cursor, hit test,
// the counter and the comparison with label 0, and no report. The counter is set back
// inside the timed loop: one short string per nine ticks costs far less than pausing the
// clock would.
void BM_TickOnUnchangedWindow(benchmark::State& state) {
  Inspector inspector;
  inspector.MakeChain(4, "Tracked", 0);
  inspector.form.Timer1.Fire();  // the first tick reports the window
  for ([[maybe_unused]] auto _ : state) {
    inspector.form.Timer1.SetTag(kTagAfterRefresh);
    inspector.windows.ClearLog();
    for (int i = 0; i < kTicksBeforeRefresh; ++i) inspector.form.Timer1.Fire();
  }
  // The log holds the last run of ticks: cursor and hit test only, each tick.
  if (inspector.windows.QueryCount() != 2 * std::size_t{kTicksBeforeRefresh} ||
      inspector.windows.Count(Call::GetCursorPos) != kTicksBeforeRefresh) {
    state.SkipWithError("a tick did more than follow the mouse");
  }
  state.counters["per_tick"] = PerTick(state, kTicksBeforeRefresh);
}
BENCHMARK(BM_TickOnUnchangedWindow);

// Whole cycles of the counter on a window already on show: ten plain ticks and the one
// that redoes the report (main section only, the boxes being clear).
void BM_TickCycleOnUnchangedWindow(benchmark::State& state) {
  Inspector inspector;
  inspector.MakeChain(4, "Tracked", 0);
  inspector.form.Timer1.Fire();
  inspector.form.Timer1.SetTag(kTagBeforeCycle);
  inspector.windows.ClearLog();
  for ([[maybe_unused]] auto _ : state) {
    for (int i = 0; i < kTicksPerCycle; ++i) inspector.form.Timer1.Fire();
    inspector.windows.ClearLog();
  }
  if (inspector.form.Timer1.Tag() != kTagBeforeCycle) {
    state.SkipWithError("the counter left its cycle");
  }
  state.counters["per_tick"] = PerTick(state, kTicksPerCycle);
}
BENCHMARK(BM_TickCycleOnUnchangedWindow);

// The full report, three parent levels, about a window whose every answer is what the
// labels already show: every query is made, no caption changes.
void BM_FullReportUnchanged(benchmark::State& state) {
  Inspector inspector;
  const WindowHandle leaf = inspector.MakeChain(4, "Tracked", 0);
  inspector.TickAllParentLevels();
  inspector.form.LoadHandle(leaf);
  const auto before = inspector.Captions();
  for ([[maybe_unused]] auto _ : state) {
    inspector.form.LoadHandle(leaf);
    inspector.windows.ClearLog();
  }
  if (inspector.Captions() != before) state.SkipWithError("a caption changed");
}
BENCHMARK(BM_FullReportUnchanged);

// The full report alternating between two chains that differ in every answer, so each
// report rewrites all 44 captions. The second chain has one more window above the four
// reported, so that even the parent count differs, and its top window is hidden, so
// every reported window of it reads as invisible.
void BM_FullReportAllChanged(benchmark::State& state) {
  Inspector inspector;
  const WindowHandle first = inspector.MakeChain(4, "Alpha", 0);
  const WindowHandle second = inspector.MakeChain(5, "Bravo", 7, /*visible=*/false);
  inspector.TickAllParentLevels();
  inspector.form.LoadHandle(first);
  const auto firstCaptions = inspector.Captions();
  inspector.form.LoadHandle(second);
  const auto secondCaptions = inspector.Captions();
  for (std::size_t i = 0; i < firstCaptions.size(); ++i) {
    if (firstCaptions[i] == secondCaptions[i]) {
      state.SkipWithError(("label " + std::to_string(i) + " is the same in both").c_str());
      return;
    }
  }
  std::array<WindowHandle, 2> leaves{first, second};
  std::size_t next = 0;
  for ([[maybe_unused]] auto _ : state) {
    inspector.form.LoadHandle(leaves[next]);
    next ^= 1;
    inspector.windows.ClearLog();
  }
}
BENCHMARK(BM_FullReportAllChanged);

}  // namespace
}  // namespace vantrel

BENCHMARK_MAIN();
