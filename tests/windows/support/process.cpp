/*
 * Starts a program and holds its process and thread handles, through which later calls poll it,
 * wait for it or end it; both destruction and another start go through Terminate first. Windows
 * are found by process id: EnumWindows passes top-level windows to CollectMatching, and one Search
 * carries the criteria in and the matches out. The other functions keep no state and report on or
 * adjust a process through Win32 calls.
 */
#include "tests/windows/support/process.h"

#include <array>
#include <string>

namespace vantrel::support {
namespace {

// How long a terminated process may take to be gone.
constexpr DWORD kGoneTimeoutMs = 10'000;
// Tries at starting a program when Wine fails to for a reason of its own.
constexpr int kStartAttempts = 3;

struct Search {
  DWORD processId;
  std::wstring_view className;
  std::wstring_view title;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectMatching(HWND window, LPARAM parameter) {
  Search& search = *reinterpret_cast<Search*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // TRUE asks EnumWindows for the next window, so a mismatch skips this one without ending the
  // search.
  if (owner != search.processId || !IsWindowVisible(window)) return TRUE;
  std::array<wchar_t, 256> name{};
  GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  if (search.className != name.data()) return TRUE;
  if (!search.title.empty()) {
    std::array<wchar_t, 256> title{};
    GetWindowTextW(window, title.data(), static_cast<int>(title.size()));
    if (search.title != title.data()) return TRUE;
  }
  search.found.push_back(window);
  return TRUE;
}

}  // namespace

std::wstring EnvironmentVariable(const wchar_t* name) {
  std::array<wchar_t, 128> value{};
  const DWORD length =
      GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  // On success the length leaves out the terminator; for a short buffer it is the size needed,
  // terminator included. So 127 units return 127 and fit, while 128 return 129 and yield an empty
  // string.
  return length > 0 && length < value.size() ? std::wstring(value.data(), length) : std::wstring();
}

std::filesystem::path ThisProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A truncated path reports the whole buffer size, so only a smaller length proves it complete;
    // otherwise the buffer doubles, from 260 to 520 and on. Failure reports 0 and gives an empty
    // path.
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path);
    }
    path.resize(path.size() * 2);
  }
}

std::filesystem::path ProgramBeside(std::wstring_view fileName) {
  return ThisProgram().parent_path() / fileName;
}

ChildProcess::~ChildProcess() {
  Terminate();
}

bool ChildProcess::Start(const std::filesystem::path& program, std::wstring_view arguments) {
  Terminate();
  // The quotes keep a path with spaces together as the first argument. CreateProcessW may write
  // into this buffer, so it must be a mutable string.
  std::wstring commandLine = L"\"" + program.wstring() + L"\"";
  if (!arguments.empty()) commandLine += L" " + std::wstring(arguments);
  const std::wstring folder = program.parent_path().wstring();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION created{};
  // Under Wine on a loaded machine a start now and then fails inside Wine itself, with
  // ERROR_INTERNAL_ERROR and no process made; tried again, such starts have gone through.
  for (int attempt = 1;; ++attempt) {
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       folder.c_str(), &startup, &created)) {
      break;
    }
    if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == kStartAttempts) return false;
  }
  // Reached only on success: after a failed start the handles and id of the previous run, if any,
  // stay in place.
  process_.reset(created.hProcess);
  thread_.reset(created.hThread);
  id_ = created.dwProcessId;
  return true;
}

void ChildProcess::Terminate() {
  if (process_ != nullptr && Running()) {
    TerminateProcess(process_.get(), 1);
    // TerminateProcess only begins the ending, so the wait lets the process go before its handle
    // is replaced or closed.
    WaitForExit(kGoneTimeoutMs);
  }
}

bool ChildProcess::Running() const {
  return process_ != nullptr && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

bool ChildProcess::WaitForExit(DWORD timeoutMs) const {
  return process_ != nullptr && WaitForSingleObject(process_.get(), timeoutMs) == WAIT_OBJECT_0;
}

std::vector<HWND> TopLevelWindows(DWORD processId, std::wstring_view className,
                                  std::wstring_view title) {
  Search search{processId, className, title, {}};
  EnumWindows(CollectMatching, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::optional<std::chrono::nanoseconds> WindowsCpuTime(HANDLE process) {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return std::nullopt;
  const auto ticks = [](const FILETIME& time) {
    // Widened before the shift, which would overflow 32 bits: high 1 and low 0 give 4,294,967,296
    // ticks, about 429.5 seconds.
    return (static_cast<long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  // FILETIME counts hundreds of nanoseconds.
  return std::chrono::nanoseconds((ticks(kernel) + ticks(user)) * 100);
}

void BecomeDpiAware() {
  // Looked up at run time: older systems lack the call, and there every process sees
  // the screen's own pixels anyway.
  using SetAwarenessFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const auto setAwareness = reinterpret_cast<SetAwarenessFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
  if (setAwareness != nullptr) setAwareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

}  // namespace vantrel::support
