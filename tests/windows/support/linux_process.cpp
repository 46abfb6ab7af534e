#include "tests/windows/support/linux_process.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace vantrel::support {
namespace {

// Linux keeps a process's name in 16 bytes, the last one a NUL.
constexpr std::size_t kNameLength = 15;
// Clock ticks per second in /proc/<pid>/stat on every Linux that Wine runs on.
constexpr long long kUserHz = 100;

const std::filesystem::path& Proc() {
  static const std::filesystem::path proc = L"Z:\\proc";
  return proc;
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One NUL-separated NAME=value entry of a Linux process's environment.
std::string EnvironmentEntry(const std::filesystem::path& file, std::string_view name) {
  std::istringstream entries(ReadWhole(file));
  for (std::string entry; std::getline(entries, entry, '\0');) {
    if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
        entry[name.size()] == '=') {
      return entry.substr(name.size() + 1);
    }
  }
  return {};
}

bool AllDigits(const std::wstring& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// User plus system time from "pid (name) state ppid ...": the name may hold anything, so
// the fields are counted from its end.
std::optional<std::chrono::nanoseconds> StatTime(const std::filesystem::path& process) {
  const std::string stat = ReadWhole(process / L"stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string skipped;
  // Fields 3 to 13, then user and system time (14, 15).
  for (int field = 3; field <= 13; ++field) fields >> skipped;
  long long user = 0;
  long long system = 0;
  if (!(fields >> user >> system)) return std::nullopt;
  return std::chrono::nanoseconds((user + system) * (1'000'000'000 / kUserHz));
}

}  // namespace

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::optional<LinuxProcess> LinuxProcess::Find(std::string_view programName) {
  const std::string name(programName.substr(0, kNameLength));
  const std::string prefix = EnvironmentEntry(Proc() / L"self" / L"environ", "WINEPREFIX");
  std::optional<LinuxProcess> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Proc(), error)) {
    const std::wstring pid = entry.path().filename().wstring();
    if (!AllDigits(pid)) continue;
    std::string comm = ReadWhole(entry.path() / L"comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    if (comm != name) continue;
    if (EnvironmentEntry(entry.path() / L"environ", "WINEPREFIX") != prefix) continue;
    if (found) return std::nullopt;
    found = LinuxProcess(std::string(pid.begin(), pid.end()));
  }
  return found;
}

std::optional<std::chrono::nanoseconds> LinuxProcess::CpuTime() const {
  const std::filesystem::path process = Proc() / pid_;
  std::chrono::nanoseconds total{0};
  bool any = false;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(process / L"task", error)) {
    // "run_ns wait_ns timeslices"
    std::istringstream fields(ReadWhole(task.path() / L"schedstat"));
    long long run = 0;
    if (!(fields >> run)) continue;
    total += std::chrono::nanoseconds(run);
    any = true;
  }
  if (any) return total;
  return StatTime(process);
}

}  // namespace vantrel::support
