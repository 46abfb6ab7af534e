// vantrel.exe side by side with the programs it is weighed against, in one run under the
// same window manager: the floor program (floor_window.h) and the bare tick (bare_tick.cpp).
// The subjects take turns, one running at a time, in swapped order from round to round, so
// the drift of a shared machine falls on all alike; each figure is a median.
//
// - Start: CreateProcess to the first visible window.
// - Still cursor over one window: whole-process CPU in 10 s, against the bare tick.
// - Moving cursor, a different window under it at every tick: whole-process CPU in 10 s,
//   against the floor program.
//
// Under Wine, CPU times are read from Linux (the per-thread run times of the process that
// runs the program), as Wine keeps none of other processes'; on Windows they are the
// system's own (GetProcessTimes). The programs are the ones beside this
// executable. Prints results only; exits non-zero when a subject did not do its work.
#include <windows.h>
#include <psapi.h>
#include <timeapi.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bare_tick.h"
#include "bench/floor_window.h"
#include "common/decimal_text.h"
#include "common/utf.h"
#include "inspector/frm_main_layout.h"
#include "inspector/titles.h"
#include "tests/windows/support/linux_process.h"
#include "tests/windows/support/process.h"
#include "tests/windows/support/pump.h"
#include "toolkit/win32/win32_resources.h"

namespace vantrel::bench {
namespace {

using toolkit::win32::UniqueWindow;
using toolkit::win32::WindowClass;

constexpr int kStarts = 7;
constexpr int kRounds = 5;
constexpr double kMeasureMs = 10'000;
constexpr double kCheckMs = 2'000;
// Under Wine a first start can take seconds while the prefix wakes up.
constexpr double kStartTimeoutMs = 30'000;
// The inspector's title changes once, at its 90th tick; the measuring starts after it.
constexpr double kWarmUpTimeoutMs = 15'000;
constexpr double kReactTimeoutMs = 5'000;
constexpr DWORD kExitTimeoutMs = 10'000;
constexpr UINT kSendTimeoutMs = 2'000;
// The programs tick every 50 ms. Stepping over three windows twice as often puts another
// window under the cursor at every tick, whatever the phase between the two clocks and for
// any tick spacing from 38 to 62 ms.
constexpr double kStepMs = 25;
constexpr double kTickMs = 50;

constexpr double kStillTarget = 1.10;
constexpr double kMovingTarget = 1.30;
constexpr double kStartTarget = 1.15;

// --- time ---

double NowMs() {
  return std::chrono::duration<double, std::milli>(support::Clock::now().time_since_epoch())
      .count();
}

// Millisecond sleeps for the cursor's steps; the system's default grain may be 15.6 ms.
class TimerResolution {
 public:
  TimerResolution() { timeBeginPeriod(1); }
  ~TimerResolution() { timeEndPeriod(1); }
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;
};

// Dispatches this thread's messages (its windows are what the subjects inspect) until
// done() holds or the deadline (on NowMs()'s clock) has passed, asking done() at least every
// pollMs; true when done() held.
template <typename Condition>
bool PumpUntil(Condition done, double deadlineMs, double pollMs = 10) {
  const auto deadline =
      support::Clock::time_point(std::chrono::duration_cast<support::Clock::duration>(
          std::chrono::duration<double, std::milli>(deadlineMs)));
  return support::PumpUntil(done, deadline,
                            std::chrono::milliseconds(static_cast<long long>(std::ceil(pollMs))));
}

// Dispatches this thread's messages until the deadline.
void PumpFor(double deadlineMs) {
  PumpUntil([] { return false; }, deadlineMs, kMeasureMs);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// --- the subjects ---

struct Subject {
  const char* name;
  const wchar_t* file;
  std::wstring_view windowClass;
  bool hasLabels;
};

const std::wstring kInspectorClass = ToWide(inspector::kInspectorWindowClass);
const Subject kVantrel{"vantrel", L"vantrel.exe", kInspectorClass, true};
const Subject kFloor{"floor", L"vantrel_floor.exe", kFloorWindowClass, true};
const Subject kBareTick{"bare tick", L"vantrel_bare_tick.exe", kBareTickWindowClass, false};
// An earlier build of the inspector, when one is beside this program
// (scripts/bench-previous.sh puts it there): this build is measured against it too.
const Subject kPrevious{"previous", L"vantrel_previous.exe", kInspectorClass, true};
// How far from the earlier build's figures this one may stand before it counts as changed.
constexpr double kPreviousTarget = 1.10;

// One run of a subject: started, its window found; asked to exit when the object goes,
// and ended if it does not.
class Run {
 public:
  explicit Run(const Subject& subject) : subject_(subject) {
    const std::filesystem::path program = support::ProgramBeside(subject.file);
    const double started = NowMs();
    if (!process_.Start(program)) {
      throw std::runtime_error("cannot start " + FromWide(program.wstring()));
    }
    const double deadline = started + kStartTimeoutMs;
    while ((main_ = FirstWindow()) == nullptr) {
      if (NowMs() >= deadline || !process_.Running()) {
        throw std::runtime_error(std::string(subject.name) + ": no window shown");
      }
      WaitForSingleObject(process_.Process(), 1);
    }
    shownMs_ = NowMs() - started;
  }
  ~Run() {
    PostMessageW(main_, WM_COMMAND, MAKEWPARAM(inspector::kMnuExitId, 0), 0);
    if (!process_.WaitForExit(kExitTimeoutMs)) process_.Terminate();
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  double ShownMs() const { return shownMs_; }

  // Under Wine, finds the Linux process that runs the subject. One that ran before may still
  // be on its way out for a moment, so this polls until there is exactly one.
  void FindLinuxProcess() {
    if (!support::UnderWine()) return;
    const std::string name = FromWide(std::wstring(subject_.file));
    if (!PumpUntil([&] { return (linux_ = support::LinuxProcess::Find(name)).has_value(); },
                   NowMs() + kReactTimeoutMs)) {
      throw std::runtime_error("no single Linux process named " + name);
    }
  }
  HANDLE Process() const { return process_.Process(); }

  // Milliseconds of CPU so far.
  double CpuMs() const {
    const auto time = linux_ ? linux_->CpuTime() : support::WindowsCpuTime(process_.Process());
    if (!time) throw std::runtime_error(std::string(subject_.name) + ": CPU time unreadable");
    return std::chrono::duration<double, std::milli>(*time).count();
  }

  std::wstring Title() const { return Text(main_); }
  std::wstring Label(int index) const {
    return Text(GetDlgItem(main_, inspector::kLabel1FirstId + index));
  }

  // Waits for the one title change of the inspector's warm-up, where the subject has one.
  void AwaitWarmUp() const {
    if (!subject_.hasLabels) return;
    const std::wstring startup = ToWide(inspector::StartupTitle());
    if (!PumpUntil([&] { return Title() != startup; }, NowMs() + kWarmUpTimeoutMs)) {
      throw std::runtime_error(std::string(subject_.name) + ": the title never changed");
    }
  }

 private:
  // The subject's visible window of its class, or null. Polled every millisecond while it
  // starts, so it asks only about windows of that class.
  HWND FirstWindow() const {
    const std::wstring className(subject_.windowClass);
    for (HWND window = FindWindowExW(nullptr, nullptr, className.c_str(), nullptr);
         window != nullptr; window = FindWindowExW(nullptr, window, className.c_str(), nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == process_.Id() && IsWindowVisible(window)) return window;
    }
    return nullptr;
  }

  static std::wstring Text(HWND window) {
    std::array<wchar_t, 512> text{};
    DWORD_PTR copied = 0;
    if (window == nullptr ||
        SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                            SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied) == 0) {
      return L"<no answer>";
    }
    return std::wstring(text.data(), copied);
  }

  const Subject& subject_;
  support::ChildProcess process_;
  HWND main_ = nullptr;
  double shownMs_ = 0;
  std::optional<support::LinuxProcess> linux_;
};

// The wineserver of this prefix: every subject's calls to the window manager cost there too.
std::optional<support::LinuxProcess> FindWineserver() {
  if (!support::UnderWine()) return std::nullopt;
  for (const char* name : {"wineserver64", "wineserver"}) {
    if (auto found = support::LinuxProcess::Find(name)) return found;
  }
  return std::nullopt;
}

double ServerMs(const std::optional<support::LinuxProcess>& server) {
  const auto time = server ? server->CpuTime() : std::nullopt;
  return time ? std::chrono::duration<double, std::milli>(*time).count() : 0;
}

// --- the windows the subjects inspect ---

// A top-level stage with three windows side by side in it, far from the subjects' windows
// at the top left.
struct Stage {
  std::vector<WindowClass> classes;
  UniqueWindow top;
  std::array<HWND, 3> targets{};  // children: they go with the stage
  std::array<POINT, 3> centres{};
};

void MakeStage(Stage& stage, HINSTANCE instance) {
  for (const wchar_t* name : {L"VantrelBenchStage", L"VantrelBenchTarget"}) {
    stage.classes.emplace_back(name, instance, DefWindowProcW, COLOR_WINDOW);
  }
  stage.top.reset(CreateWindowExW(0, L"VantrelBenchStage", L"stage", WS_POPUP | WS_VISIBLE, 600,
                                  250, 480, 320, nullptr, nullptr, instance, nullptr));
  if (!stage.top) throw std::runtime_error("cannot make the windows to track");
  for (std::size_t i = 0; i < stage.targets.size(); ++i) {
    const std::wstring title = L"target " + std::to_wstring(i);
    const int x = 10 + static_cast<int>(i) * 155;
    stage.targets[i] =
        CreateWindowExW(0, L"VantrelBenchTarget", title.c_str(), WS_CHILD | WS_VISIBLE, x, 10, 150,
                        300, stage.top.get(), nullptr, instance, nullptr);
    RECT rect{};
    GetWindowRect(stage.targets[i], &rect);
    stage.centres[i] = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  UpdateWindow(stage.top.get());
}

std::wstring HandleCaption(HWND window) {
  return L" Window Handle: " +
         ToWide(PadNumber(static_cast<std::int32_t>(HandleToLong(window)), 4));
}

// Steps the cursor over the targets every kStepMs for durationMs; when run is given,
// counts how often its label 0 changed, read between the steps.
int Cross(const Stage& stage, double durationMs, const Run* run) {
  const double start = NowMs();
  std::wstring shown;
  int changes = 0;
  for (int step = 0; step * kStepMs < durationMs; ++step) {
    const POINT centre = stage.centres[static_cast<std::size_t>(step) % stage.centres.size()];
    SetCursorPos(centre.x, centre.y);
    const double stepEnd = start + (step + 1) * kStepMs;
    if (run == nullptr) {
      PumpFor(stepEnd);
      continue;
    }
    PumpUntil(
        [&] {
          std::wstring now = run->Label(0);
          if (!shown.empty() && now != shown) ++changes;
          shown = std::move(now);
          return false;
        },
        stepEnd, 5);
  }
  return changes;
}

// --- the measurements ---

struct CpuFigures {
  std::vector<double> program;  // ms in each window
  std::vector<double> server;
};

// One window of a started subject: the cursor still over the first target, or crossing.
void MeasureCpu(const Subject& subject, const Stage& stage, bool moving, CpuFigures& figures,
                const std::optional<support::LinuxProcess>& server) {
  Run run(subject);
  run.FindLinuxProcess();
  SetCursorPos(stage.centres[0].x, stage.centres[0].y);
  if (subject.hasLabels &&
      !PumpUntil([&] { return run.Label(0) == HandleCaption(stage.targets[0]); },
                 NowMs() + kReactTimeoutMs)) {
    throw std::runtime_error(std::string(subject.name) + ": no report of the window under it");
  }
  run.AwaitWarmUp();
  if (moving) {
    // Reading the labels costs the subject time, so the check that it follows is a run of
    // its own before the measured one.
    const int changes = Cross(stage, kCheckMs, &run);
    const int ticks = static_cast<int>(kCheckMs / kTickMs);
    if (changes * 2 < ticks) {
      throw std::runtime_error(std::string(subject.name) + ": label 0 changed only " +
                               std::to_string(changes) + " times in " + std::to_string(ticks) +
                               " ticks");
    }
  }
  const double cpu = run.CpuMs();
  const double serverCpu = ServerMs(server);
  const double start = NowMs();
  if (moving) {
    Cross(stage, kMeasureMs, nullptr);
  } else {
    PumpFor(start + kMeasureMs);
  }
  const double scale = kMeasureMs / (NowMs() - start);
  figures.program.push_back((run.CpuMs() - cpu) * scale);
  figures.server.push_back((ServerMs(server) - serverCpu) * scale);
}

std::string List(const std::vector<double>& values, const char* format) {
  std::string list;
  for (const double value : values) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), format, value);
    list += (list.empty() ? "" : ", ") + std::string(text.data());
  }
  return list;
}

void PrintRatio(double ratio, double target) {
  std::printf("  %-10s %8.2fx   target <= %.2fx: %s\n", "ratio", ratio, target,
              ratio <= target ? "met" : "NOT met");
}

// Alternates the two subjects over kRounds windows each and prints both and their ratio.
void CompareCpu(const char* what, const Subject& measured, const Subject& against,
                const Stage& stage, bool moving, double target,
                const std::optional<support::LinuxProcess>& server) {
  CpuFigures first;
  CpuFigures second;
  for (int round = 0; round < kRounds; ++round) {
    if (round % 2 == 0) {
      MeasureCpu(measured, stage, moving, first, server);
      MeasureCpu(against, stage, moving, second, server);
    } else {
      MeasureCpu(against, stage, moving, second, server);
      MeasureCpu(measured, stage, moving, first, server);
    }
  }
  std::printf("%s: CPU ms in %.0f s (median of %d, alternating)\n", what, kMeasureMs / 1000,
              kRounds);
  for (const auto& [subject, figures] :
       {std::pair{&measured, &first}, std::pair{&against, &second}}) {
    std::printf("  %-10s %8.1f ms  (%s", subject->name, Median(figures->program),
                List(figures->program, "%.1f").c_str());
    if (server) std::printf("; wineserver meanwhile %s", List(figures->server, "%.0f").c_str());
    std::printf(")\n");
  }
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round) {
    const auto i = static_cast<std::size_t>(round);
    ratios.push_back(first.program[i] / second.program[i]);
  }
  PrintRatio(Median(first.program) / Median(second.program), target);
  std::printf("  %-10s %s\n", "by round", List(ratios, "%.2fx").c_str());
}

void CompareStarts(const Subject& measured, const Subject& against, double target) {
  std::vector<double> first;
  std::vector<double> second;
  for (int i = 0; i < kStarts; ++i) {
    const bool measuredFirst = i % 2 == 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool isMeasured = (turn == 0) == measuredFirst;
      const Run run(isMeasured ? measured : against);
      (isMeasured ? first : second).push_back(run.ShownMs());
    }
  }
  std::printf("start, CreateProcess to first visible window (median of %d, alternating)\n",
              kStarts);
  std::printf("  %-10s %8.1f ms  (%s)\n", measured.name, Median(first),
              List(first, "%.0f").c_str());
  std::printf("  %-10s %8.1f ms  (%s)\n", against.name, Median(second),
              List(second, "%.0f").c_str());
  PrintRatio(Median(first) / Median(second), target);
}

bool Beside(const Subject& subject) {
  return std::filesystem::exists(support::ProgramBeside(subject.file));
}

void PrintSizes() {
  for (const Subject* subject : {&kVantrel, &kFloor, &kPrevious}) {
    if (!Beside(*subject)) continue;
    const auto bytes = std::filesystem::file_size(support::ProgramBeside(subject->file));
    std::printf("size on disk: %-10s %10llu bytes\n", subject->name,
                static_cast<unsigned long long>(bytes));
  }
}

void PrintMemory(const Stage& stage) {
  const Run run(kVantrel);
  SetCursorPos(stage.centres[0].x, stage.centres[0].y);
  Cross(stage, kCheckMs, nullptr);
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(run.Process(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof counters);
  const auto kib = [](SIZE_T bytes) { return static_cast<double>(bytes) / 1024.0; };
  std::printf("vantrel after 2 s of crossing: peak working set %.0f KiB, peak pagefile %.0f KiB\n",
              kib(counters.PeakWorkingSetSize), kib(counters.PeakPagefileUsage));
}

int Main() {
  const TimerResolution resolution;
  // Away from where the subjects' windows appear, so each shows over nothing of ours.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  Stage stage;
  MakeStage(stage, GetModuleHandleW(nullptr));
  const std::optional<support::LinuxProcess> server = FindWineserver();

  std::printf("Side by side%s: vantrel.exe, the floor program and the bare tick\n",
              support::UnderWine() ? " under Wine" : "");
  PrintSizes();
  CompareStarts(kVantrel, kFloor, kStartTarget);
  CompareCpu("still cursor over one window, against the bare tick", kVantrel, kBareTick, stage,
             false, kStillTarget, server);
  CompareCpu("moving cursor, a new window every tick, against the floor", kVantrel, kFloor, stage,
             true, kMovingTarget, server);
  PrintMemory(stage);
  if (Beside(kPrevious)) {
    std::printf("\nAgainst the previous build (vantrel_previous.exe), in the same run\n");
    CompareStarts(kVantrel, kPrevious, kPreviousTarget);
    CompareCpu("still cursor over one window, against the previous build", kVantrel, kPrevious,
               stage, false, kPreviousTarget, server);
    CompareCpu("moving cursor, a new window every tick, against the previous build", kVantrel,
               kPrevious, stage, true, kPreviousTarget, server);
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace
}  // namespace vantrel::bench

int main() {
  try {
    return vantrel::bench::Main();
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "side by side: %s\n", error.what());
    return 1;
  }
}
