// Starting and finding the programs that Windows-side tests and benchmarks drive: the
// programs beside this one, their processes, and their top-level windows.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::support {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// This executable's own path.
std::filesystem::path ThisProgram();
// A program in the same folder as this executable, as the build puts them.
std::filesystem::path ProgramBeside(std::wstring_view fileName);
// A variable of this process's environment; empty when it is unset or longer than any the
// tests set (127 units).
std::wstring EnvironmentVariable(const wchar_t* name);

// One run of a program, started in its own folder; ended when the object goes if it has
// not ended by itself.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // False when CreateProcessW fails; GetLastError() then tells why.
  bool Start(const std::filesystem::path& program, std::wstring_view arguments = {});
  // Ends it at once, unless it has ended already, and waits for it to be gone.
  void Terminate();

  HANDLE Process() const { return process_.get(); }
  DWORD Id() const { return id_; }
  bool Running() const;
  bool WaitForExit(DWORD timeoutMs) const;

 private:
  UniqueHandle process_;
  UniqueHandle thread_;
  DWORD id_ = 0;
};

// A process's visible top-level windows of a class, and of a title unless it is empty.
std::vector<HWND> TopLevelWindows(DWORD processId, std::wstring_view className,
                                  std::wstring_view title = {});

// The CPU time a process has used so far, user and system, as Windows counts it
// (GetProcessTimes); empty when it cannot be read. Wine keeps no such figures for other
// processes: there, linux_process.h reads them from Linux.
std::optional<std::chrono::nanoseconds> WindowsCpuTime(HANDLE process);

// Makes this process per-monitor DPI aware, so it sees the pixels a DPI-aware program sees.
void BecomeDpiAware();

}  // namespace vantrel::support
