// The windows of another process that the Windows-side tests read: a program of its own
// (peer_windows.cpp), started by a test with its own process ID and ended when that test's
// process ends, so no window of it outlives the test.
//
//   vantrel_peer_windows.exe --hung-window TEST_PID       a window that answers no message
//   vantrel_peer_windows.exe --app-window FRAME TEST_PID  the app inside a Store app's frame:
//                                                         a child of window FRAME
#pragma once

#include <windows.h>

#include <string>

namespace vantrel::peer_windows {

inline constexpr wchar_t kProgram[] = L"vantrel_peer_windows.exe";

// The window that stops answering messages once it is made.
inline constexpr wchar_t kHungClass[] = L"VantrelPropertiesHungPeer";
// Longer than the report's 254 units, so the other process's title must come whole
// without a message.
inline std::wstring HungTitle() {
  return L"Hung peer " + std::wstring(300, L'h') + L" end";
}
inline std::wstring HungWindowArguments(DWORD testProcessId) {
  return L"--hung-window " + std::to_wstring(testProcessId);
}

// The class of the window that a Store app's frame holds for the app.
inline constexpr wchar_t kCoreWindowClass[] = L"Windows.UI.Core.CoreWindow";
inline std::wstring AppWindowArguments(HWND frame, DWORD testProcessId) {
  return L"--app-window " + std::to_wstring(HandleToLong(frame)) + L" " +
         std::to_wstring(testProcessId);
}

}  // namespace vantrel::peer_windows
