#include "app/program.h"

#include <shellapi.h>

#include <array>
#include <filesystem>

#include "accessibility/win32/win32_accessibility.h"
#include "app/standard_stream.h"
#include "command_line/run.h"
#include "common/utf.h"
#include "inspector/frm_main.h"
#include "toolkit/win32/win32_desktop.h"
#include "window_system/win32/win32_window_system.h"

namespace vantrel::app {
namespace {

struct LocalFreer {
  void operator()(LPWSTR* block) const { LocalFree(block); }
};

}  // namespace

std::vector<std::string> CommandLineArguments() {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreer> words(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::string> arguments;
  for (int i = 1; words != nullptr && i < count; ++i) arguments.push_back(FromWide(words.get()[i]));
  return arguments;
}

int RunInspector(HINSTANCE instance) {
  window_system::win32::Win32WindowSystem windows;
  accessibility::win32::Win32Accessibility accessibility;
  toolkit::win32::Win32Desktop desktop(instance);
  frmMain form(windows, accessibility, desktop);
  desktop.Show(form, nullptr);
  return desktop.Run();
}

int RunCommandLine(const std::vector<std::string>& arguments) {
  AttachParentConsole();
  StandardStream out(STD_OUTPUT_HANDLE);
  StandardStream err(STD_ERROR_HANDLE);
  window_system::win32::Win32WindowSystem windows;
  return command_line::RunArguments(arguments, windows, out, err, VANTREL_VERSION_TEXT);
}

int StartInspectorBeside() {
  std::array<wchar_t, 32768> self{};
  const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  const std::filesystem::path inspector =
      std::filesystem::path(std::wstring(self.data(), length)).parent_path() / L"vantrel.exe";
  std::wstring commandLine = L"\"" + inspector.wstring() + L"\"";
  // No standard handles and no console of this one: the inspector must not hold a script's
  // pipe open after this program has ended (under Wine a console, and so what serves it,
  // would otherwise live on with the inspector).
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION started{};
  if (CreateProcessW(inspector.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                     DETACHED_PROCESS, nullptr, nullptr, &startup, &started) == FALSE) {
    StandardStream err(STD_ERROR_HANDLE);
    err.Write("vantrel: cannot start " + FromWide(inspector.wstring()) + " (error " +
              std::to_string(GetLastError()) + ")" + std::string(command_line::kLineEnd));
    return command_line::kExitNoWindow;
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return command_line::kExitSuccess;
}

}  // namespace vantrel::app
