// Owners for the Win32 objects the binding creates: each is released exactly once, by
// the call that matches the one that made it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

#include "common/utf.h"

namespace vantrel::toolkit::win32 {

struct WindowDestroyer {
  void operator()(HWND window) const { DestroyWindow(window); }
};
struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct MenuDestroyer {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};

using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using UniquePen = std::unique_ptr<std::remove_pointer_t<HPEN>, GdiObjectDeleter>;
using UniqueBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;
using UniqueRegion = std::unique_ptr<std::remove_pointer_t<HRGN>, GdiObjectDeleter>;
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer>;

// A GDI object selected into a device context for the scope's lifetime.
class ScopedSelection {
 public:
  ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~ScopedSelection() { SelectObject(dc_, previous_); }
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// GetDC/ReleaseDC as one object.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// BeginPaint/EndPaint as one object.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~PaintScope() { EndPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC Dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// A timer of a window, killed when the object goes.
class WindowTimer {
 public:
  WindowTimer(HWND window, UINT_PTR id, UINT interval) : window_(window), id_(id) {
    SetTimer(window, id, interval, nullptr);
  }
  ~WindowTimer() {
    if (window_ != nullptr) KillTimer(window_, id_);
  }
  WindowTimer(WindowTimer&& other) noexcept
      : window_(std::exchange(other.window_, nullptr)), id_(other.id_) {}
  WindowTimer& operator=(WindowTimer&&) = delete;
  WindowTimer(const WindowTimer&) = delete;
  WindowTimer& operator=(const WindowTimer&) = delete;

 private:
  HWND window_;
  UINT_PTR id_;
};

// A window class of a module, registered while the object lives; by the time it goes, no
// window of the class may be left. Its background is a system colour (COLOR_*), which
// needs no deleting. The constructor throws std::system_error when RegisterClassExW fails.
class WindowClass {
 public:
  WindowClass(std::wstring name, HINSTANCE instance, WNDPROC procedure, int backgroundColour,
              HCURSOR cursor = nullptr)
      : name_(std::move(name)), instance_(instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = cursor;
    windowClass.hbrBackground =
        reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(backgroundColour + 1));
    windowClass.lpszClassName = name_.c_str();
    if (RegisterClassExW(&windowClass) == 0) {
      throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                              "RegisterClassExW " + FromWide(name_));
    }
  }
  ~WindowClass() {
    if (instance_ != nullptr) UnregisterClassW(name_.c_str(), instance_);
  }
  WindowClass(WindowClass&& other) noexcept
      : name_(std::move(other.name_)), instance_(std::exchange(other.instance_, nullptr)) {}
  WindowClass& operator=(WindowClass&&) = delete;
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;
  const std::wstring& Name() const { return name_; }

 private:
  std::wstring name_;
  HINSTANCE instance_;
};

}  // namespace vantrel::toolkit::win32
