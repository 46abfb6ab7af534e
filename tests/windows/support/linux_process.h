// The Linux side of a program that runs under Wine. Wine keeps no CPU times of other
// processes, but Linux does, and a Wine program can read them through its Z: drive.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vantrel::support {

// True when this process runs under Wine.
bool UnderWine();

// The Linux process that runs a program of this Wine prefix.
class LinuxProcess {
 public:
  // The one process whose name is programName (as Linux keeps it: its first 15 bytes) and
  // whose Wine prefix is this process's; empty when there is none, or several.
  static std::optional<LinuxProcess> Find(std::string_view programName);

  // CPU time on every core so far, user and system, of all its threads: the sum of their
  // schedstat run times (nanoseconds), or where the kernel keeps none, of the process's
  // user and system ticks. Empty once the process is gone.
  std::optional<std::chrono::nanoseconds> CpuTime() const;

  const std::string& Pid() const { return pid_; }

 private:
  explicit LinuxProcess(std::string pid) : pid_(std::move(pid)) {}
  std::string pid_;
};

}  // namespace vantrel::support
