// Starts the real vantrel.exe and measures it from outside, as the machine it runs on sees
// it: how soon its window shows, the CPU time it spends tracking a still cursor and one
// that crosses a new window on every tick, its peak memory, and its size on disk. One line
// per figure. The program's path is the first argument, else the vantrel.exe beside this one.
#include <windows.h>

#include <psapi.h>
#include <timeapi.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/number_text.h"
#include "common/utf.h"
#include "toolkit/win32/win32_resources.h"
#include "common/win32_handle.h"

namespace vantrel {
namespace {

using toolkit::win32::UniqueWindow;
using toolkit::win32::WindowClass;

constexpr int kStarts = 5;
// Under Wine a first start can take seconds while the prefix wakes up.
constexpr ULONGLONG kStartTimeoutMs = 30'000;
constexpr ULONGLONG kReactTimeoutMs = 5'000;
constexpr ULONGLONG kExitTimeoutMs = 10'000;
constexpr ULONGLONG kMeasureMs = 10'000;
constexpr ULONGLONG kCheckMs = 2'000;
// The program ticks every 50 ms. Stepping over three windows twice as often puts another
// window under the cursor at every tick, whatever the phase between the two clocks and for
// any tick spacing from 38 to 62 ms.
constexpr ULONGLONG kStepMs = 25;
constexpr ULONGLONG kTickMs = 50;
constexpr UINT kSendTimeoutMs = 2'000;
constexpr int kExitCommand = 3004;
constexpr std::wstring_view kInspectorClass = L"VantrelInspector";
constexpr std::wstring_view kReferenceClass = L"VantrelMeasureReference";
constexpr std::wstring_view kReferenceArgument = L"--reference";
constexpr std::array<int, 3> kParentBoxes{1201, 1202, 1203};

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// Millisecond sleeps for the cursor's steps; the system's default grain may be 15.6 ms.
class TimerResolution {
 public:
  TimerResolution() { timeBeginPeriod(1); }
  ~TimerResolution() { timeEndPeriod(1); }
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;
};

double Milliseconds(std::int64_t ticks) {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::int64_t Ticks() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// Milliseconds on the performance counter: GetTickCount64 may step in 15.6 ms grains.
double NowMs() {
  return Milliseconds(Ticks());
}

std::int64_t HundredNanoseconds(const FILETIME& time) {
  return (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Dispatches this thread's messages (the windows it made answer the program's questions)
// until done() holds or the time is up.
template <typename Condition>
bool PumpUntil(Condition done, double deadlineMs) {
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    if (NowMs() >= deadlineMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
}

void PumpFor(ULONGLONG ms) {
  PumpUntil([] { return false; }, NowMs() + static_cast<double>(ms));
}

struct Search {
  DWORD processId;
  std::wstring_view className;
  HWND found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<Search*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.processId || !IsWindowVisible(window)) return TRUE;
  std::array<wchar_t, 64> name{};
  GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  if (std::wstring_view(name.data()) != search.className) return TRUE;
  search.found = window;
  return FALSE;
}

// The process's visible top-level window of that class, or null.
HWND VisibleWindow(DWORD processId, std::wstring_view className) {
  Search search{processId, className, nullptr};
  EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string HandleCaption(HWND window) {
  return " Window Handle: " + PadNumber(FromHwnd(window).value, 4);
}

// One run of a program whose main window has the class given and takes the inspector's
// exit command; asked to exit, or ended, when the object goes.
class Program {
 public:
  Program(const std::filesystem::path& path, std::wstring_view className,
          std::wstring_view arguments = {})
      : className_(className) {
    std::wstring commandLine = L"\"" + path.wstring() + L"\" " + std::wstring(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created{};
    started_ = Ticks();
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        path.parent_path().c_str(), &startup, &created)) {
      throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                              "CreateProcessW " + FromWide(path.wstring()));
    }
    process_.reset(created.hProcess);
    UniqueHandle thread(created.hThread);
    processId_ = created.dwProcessId;
  }
  ~Program() {
    if (main_ != nullptr) PostMessageW(main_, WM_COMMAND, MAKEWPARAM(kExitCommand, 0), 0);
    if (WaitForSingleObject(process_.get(), main_ != nullptr ? kExitTimeoutMs : 0) !=
        WAIT_OBJECT_0) {
      TerminateProcess(process_.get(), 1);
      WaitForSingleObject(process_.get(), kExitTimeoutMs);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Milliseconds from just before the process was created to its window being visible;
  // negative when it does not show in time.
  double WaitShown() {
    const ULONGLONG deadline = GetTickCount64() + kStartTimeoutMs;
    while ((main_ = VisibleWindow(processId_, className_)) == nullptr) {
      if (GetTickCount64() >= deadline || WaitForSingleObject(process_.get(), 1) == WAIT_OBJECT_0) {
        return -1;
      }
    }
    return Milliseconds(Ticks() - started_);
  }

  HWND Main() const { return main_; }

  std::string Label(int index) const {
    const HWND label = GetDlgItem(main_, 1000 + index);
    std::array<wchar_t, 512> text{};
    DWORD_PTR copied = 0;
    if (label == nullptr ||
        SendMessageTimeoutW(label, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                            SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied) == 0) {
      return "<no answer>";
    }
    return FromWide(std::wstring_view(text.data(), copied));
  }

  bool Click(int id) const {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(GetDlgItem(main_, id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG,
                               kSendTimeoutMs, &result) != 0;
  }

  // User plus kernel time so far, in milliseconds.
  double CpuMs() const {
    FILETIME created{}, exited{}, kernel{}, user{};
    GetProcessTimes(process_.get(), &created, &exited, &kernel, &user);
    return static_cast<double>(HundredNanoseconds(kernel) + HundredNanoseconds(user)) / 1e4;
  }

  PROCESS_MEMORY_COUNTERS_EX Memory() const {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(process_.get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
    return counters;
  }

 private:
  std::wstring className_;
  UniqueHandle process_;
  DWORD processId_ = 0;
  HWND main_ = nullptr;
  std::int64_t started_ = 0;
};

// A top-level stage with three windows side by side in it, far from the program's window
// at the top left.
struct Stage {
  UniqueWindow top;
  std::array<HWND, 3> targets{};  // children: they go with the stage
  std::array<POINT, 3> centres{};
};

Stage MakeStage(HINSTANCE instance) {
  Stage stage;
  stage.top.reset(CreateWindowExW(0, L"VantrelMeasureStage", L"stage", WS_POPUP | WS_VISIBLE, 600,
                                  250, 480, 320, nullptr, nullptr, instance, nullptr));
  if (!stage.top) return stage;
  for (std::size_t i = 0; i < stage.targets.size(); ++i) {
    const std::wstring title = L"target " + std::to_wstring(i);
    const int x = 10 + static_cast<int>(i) * 155;
    stage.targets[i] =
        CreateWindowExW(0, L"VantrelMeasureTarget", title.c_str(), WS_CHILD | WS_VISIBLE, x, 10,
                        150, 300, stage.top.get(), nullptr, instance, nullptr);
    RECT rect{};
    GetWindowRect(stage.targets[i], &rect);
    stage.centres[i] = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  UpdateWindow(stage.top.get());
  return stage;
}

// Steps the cursor over the targets every kStepMs for durationMs; when program is given,
// counts how often its label 0 changed, read between the steps.
int Cross(const Stage& stage, ULONGLONG durationMs, const Program* program) {
  const double start = NowMs();
  std::string shown;
  int changes = 0;
  for (ULONGLONG step = 0; step * kStepMs < durationMs; ++step) {
    const POINT centre = stage.centres[step % stage.centres.size()];
    SetCursorPos(centre.x, centre.y);
    PumpUntil(
        [&] {
          if (program != nullptr) {
            std::string now = program->Label(0);
            if (!shown.empty() && now != shown) ++changes;
            shown = std::move(now);
          }
          return false;
        },
        start + static_cast<double>((step + 1) * kStepMs));
  }
  return changes;
}

void PrintCpu(const char* what, double cpuMs, double wallMs) {
  std::printf("%-58s %8.0f ms CPU in %.1f s (%.2f %% of one core)\n", what, cpuMs, wallMs / 1000,
              100.0 * cpuMs / wallMs);
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "exe measure: %s\n", what.c_str());
  return 1;
}

std::filesystem::path ThisProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return std::filesystem::path(path);
}

// --- the reference: the least a tracking program does, for the CPU figures to stand by ---

LRESULT CALLBACK ReferenceProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER: {
      POINT cursor{};
      GetCursorPos(&cursor);
      WindowFromPoint(cursor);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kExitCommand) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// A topmost tool window where the inspector's would be, whose 50 ms timer asks where the
// cursor is and what window is under it, and nothing more.
int RunReference() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ReferenceProcedure;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  const std::wstring className(kReferenceClass);
  windowClass.lpszClassName = className.c_str();
  if (RegisterClassExW(&windowClass) == 0) return 1;
  const WindowClass registered(className, instance);
  UniqueWindow window(CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, className.c_str(),
                                      L"reference", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                      0, 0, 300, 110, nullptr, nullptr, instance, nullptr));
  if (!window) return 1;
  SetTimer(window.get(), 1, static_cast<UINT>(kTickMs), nullptr);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The window has destroyed itself.
  static_cast<void>(window.release());
  return 0;
}

// The reference's CPU time over kMeasureMs, still or crossing; negative if it did not start.
double MeasureReference(const Stage& stage, bool crossing) {
  Program reference(ThisProgram(), kReferenceClass, kReferenceArgument);
  if (reference.WaitShown() < 0) return -1;
  SetCursorPos(stage.centres[0].x, stage.centres[0].y);
  // Time to settle, as the inspector had while its first report was awaited.
  PumpFor(500);
  const double cpu = reference.CpuMs();
  if (crossing) {
    Cross(stage, kMeasureMs, nullptr);
  } else {
    PumpFor(kMeasureMs);
  }
  return reference.CpuMs() - cpu;
}

std::filesystem::path ProgramBesideThis() {
  return ThisProgram().parent_path() / L"vantrel.exe";
}

int Run(const std::filesystem::path& path) {
  const TimerResolution resolution;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // Away from where the program's window appears, so it shows over nothing of ours.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);

  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return Fail("no program at " + FromWide(path.wstring()));
  std::printf("%-58s %8llu bytes\n", "exe: size on disk", static_cast<unsigned long long>(size));

  std::vector<double> starts;
  for (int i = 0; i < kStarts; ++i) {
    Program program(path, kInspectorClass);
    const double shown = program.WaitShown();
    if (shown < 0) return Fail("the program's window did not show");
    starts.push_back(shown);
  }
  std::string each;
  for (const double start : starts)
    each += (each.empty() ? "" : ", ") + std::to_string(std::lround(start));
  std::vector<double> sorted = starts;
  std::sort(sorted.begin(), sorted.end());
  std::printf("%-58s %8.0f ms median (%d starts: %s ms)\n", "exe: process start to window shown",
              sorted[sorted.size() / 2], kStarts, each.c_str());

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  std::vector<WindowClass> classes;
  for (const wchar_t* name : {L"VantrelMeasureStage", L"VantrelMeasureTarget"}) {
    windowClass.lpszClassName = name;
    if (RegisterClassExW(&windowClass) == 0) return Fail("RegisterClassExW failed");
    classes.emplace_back(name, instance);
  }
  const Stage stage = MakeStage(instance);
  if (!stage.top) return Fail("could not make the windows to track");

  Program program(path, kInspectorClass);
  if (program.WaitShown() < 0) return Fail("the program's window did not show");

  // A still cursor: the program ticks, finds the window on show, and redoes the report
  // only at the counter's forced refresh.
  SetCursorPos(stage.centres[0].x, stage.centres[0].y);
  if (!PumpUntil([&] { return program.Label(0) == HandleCaption(stage.targets[0]); },
                 NowMs() + kReactTimeoutMs)) {
    return Fail("the program did not report the window under the cursor");
  }
  double cpu = program.CpuMs();
  std::int64_t wall = Ticks();
  PumpFor(kMeasureMs);
  const double stillCpu = program.CpuMs() - cpu;
  PrintCpu("exe: tracking a still cursor over a window", stillCpu, Milliseconds(Ticks() - wall));

  // A new window under the cursor at every tick. Reading the labels costs the program
  // time, so that is done in a run of its own before the measured one.
  const int changes = Cross(stage, kCheckMs, &program);
  std::printf("%-58s %8d times in %.0f s (%llu ticks)\n", "exe: label 0 changed while crossing",
              changes, kCheckMs / 1000.0, static_cast<unsigned long long>(kCheckMs / kTickMs));
  cpu = program.CpuMs();
  wall = Ticks();
  Cross(stage, kMeasureMs, nullptr);
  const double crossingCpu = program.CpuMs() - cpu;
  PrintCpu("exe: a new window under the cursor at every tick", crossingCpu,
           Milliseconds(Ticks() - wall));

  for (const int box : kParentBoxes) {
    if (!program.Click(box)) return Fail("a check box did not answer");
  }
  cpu = program.CpuMs();
  wall = Ticks();
  Cross(stage, kMeasureMs, nullptr);
  PrintCpu("exe: the same, all three parent levels shown", program.CpuMs() - cpu,
           Milliseconds(Ticks() - wall));

  const PROCESS_MEMORY_COUNTERS_EX memory = program.Memory();
  const double stillReference = MeasureReference(stage, false);
  const double crossingReference = MeasureReference(stage, true);
  if (stillReference < 0 || crossingReference < 0) return Fail("the reference did not start");
  std::printf("%-58s %8.0f ms CPU (vantrel %.2fx of it)\n",
              "reference: a bare 50 ms timer, a still cursor", stillReference,
              stillCpu / stillReference);
  std::printf("%-58s %8.0f ms CPU (vantrel %.2fx of it)\n",
              "reference: a bare 50 ms timer, a new window every tick", crossingReference,
              crossingCpu / crossingReference);

  const auto kib = [](SIZE_T bytes) { return static_cast<double>(bytes) / 1024.0; };
  std::printf("%-58s %8.0f KiB (now %.0f KiB)\n", "exe: peak working set",
              kib(memory.PeakWorkingSetSize), kib(memory.WorkingSetSize));
  std::printf("%-58s %8.0f KiB (now %.0f KiB; private usage reads %.0f KiB)\n",
              "exe: peak pagefile usage", kib(memory.PeakPagefileUsage), kib(memory.PagefileUsage),
              kib(memory.PrivateUsage));
  std::fflush(stdout);
  return 0;
}

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
  if (argc > 1 && vantrel::ToWide(argv[1]) == vantrel::kReferenceArgument) {
    return vantrel::RunReference();
  }
  const std::filesystem::path program =
      argc > 1 ? std::filesystem::path(argv[1]) : vantrel::ProgramBesideThis();
  return vantrel::Run(program);
}
