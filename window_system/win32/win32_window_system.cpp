#include "window_system/win32/win32_window_system.h"

#include <windows.h>

#include "common/win32_handle.h"
#include "window_system/text_buffer.h"

namespace vantrel::window_system::win32 {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 wide text is UTF-16");

// Runs one of the text queries on a fresh blank buffer and reads it by the shared rule.
// A query on a window that is gone returns 0 and may leave the buffer as it was
// (GetClassNameW does), and those blanks are no text of any window's: 0 reads as empty.
template <typename Query>
std::string QueryText(Query query) {
  std::u16string buffer(kTextBufferLength, u' ');
  if (query(reinterpret_cast<wchar_t*>(buffer.data()), kTextQueryCount) == 0) buffer[0] = u'\0';
  return ReadTextBuffer(buffer);
}

}  // namespace

void Win32WindowSystem::GetCursorPos(Point& point) {
  POINT where{};
  if (::GetCursorPos(&where)) point = Point{where.x, where.y};
}

WindowHandle Win32WindowSystem::WindowFromPoint(Point point) {
  return FromHwnd(::WindowFromPoint(POINT{point.x, point.y}));
}

WindowHandle Win32WindowSystem::GetParent(WindowHandle window) {
  return FromHwnd(::GetParent(ToHwnd(window)));
}

std::string Win32WindowSystem::GetWindowTextW(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  return QueryText(
      [hwnd](wchar_t* buffer, int count) { return ::GetWindowTextW(hwnd, buffer, count); });
}

std::string Win32WindowSystem::GetClassNameW(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  return QueryText(
      [hwnd](wchar_t* buffer, int count) { return ::GetClassNameW(hwnd, buffer, count); });
}

void Win32WindowSystem::GetWindowRect(WindowHandle window, Rect& rect) {
  RECT r{};
  if (::GetWindowRect(ToHwnd(window), &r)) rect = Rect{r.left, r.top, r.right, r.bottom};
}

bool Win32WindowSystem::IsWindowVisible(WindowHandle window) {
  return ::IsWindowVisible(ToHwnd(window)) != FALSE;
}

bool Win32WindowSystem::IsWindow(WindowHandle window) {
  return ::IsWindow(ToHwnd(window)) != FALSE;
}

void Win32WindowSystem::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y,
                                     int cx, int cy, std::uint32_t flags) {
  ::SetWindowPos(ToHwnd(window), ToHwnd(insertAfter), x, y, cx, cy, static_cast<UINT>(flags));
}

}  // namespace vantrel::window_system::win32
