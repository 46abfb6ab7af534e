// The other process of the Windows-side tests that read another program's windows (see
// peer_windows.h).
#include "tests/windows/peer_windows.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "tests/windows/support/pump.h"
#include "tests/windows/support/registered_class.h"

namespace vantrel::peer_windows {
namespace {

// A window, then no message answered until the test that started it ends.
int RunHungWindow(DWORD testProcessId) {
  const support::RegisteredClass windowClass(kHungClass);
  const HWND window =
      ::CreateWindowExW(0, kHungClass, HungTitle().c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                        100, 300, 200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return 1;
  const HANDLE test = ::OpenProcess(SYNCHRONIZE, FALSE, testProcessId);
  if (test != nullptr) {
    ::WaitForSingleObject(test, INFINITE);
    ::CloseHandle(test);
  }
  ::DestroyWindow(window);
  return 0;
}

// A child window of the frame's, answering its messages until the test that started it
// ends.
int RunAppWindow(HWND frame, DWORD testProcessId) {
  const support::RegisteredClass windowClass{std::wstring(kCoreWindowClass)};
  const HWND window =
      ::CreateWindowExW(0, kCoreWindowClass, L"app", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame,
                        nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return 1;
  const HANDLE test = ::OpenProcess(SYNCHRONIZE, FALSE, testProcessId);
  if (test == nullptr) return 1;
  while (::MsgWaitForMultipleObjects(1, &test, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    support::PumpMessages();
  }
  ::CloseHandle(test);
  return 0;
}

}  // namespace
}  // namespace vantrel::peer_windows

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--hung-window") {
    return vantrel::peer_windows::RunHungWindow(static_cast<DWORD>(std::stoul(argv[2])));
  }
  if (argc == 4 && std::string_view(argv[1]) == "--app-window") {
    return vantrel::peer_windows::RunAppWindow(
        reinterpret_cast<HWND>(static_cast<INT_PTR>(std::stoll(argv[2]))),
        static_cast<DWORD>(std::stoul(argv[3])));
  }
  return 2;
}
