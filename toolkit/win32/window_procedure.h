// The window procedure that hands a window's messages to the object the window belongs to.
// The object's class derives from WindowProcedure<itself> (and makes it a friend) and answers
//
//   std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
//
// (wParam may be taken by reference, to hand the window's own handling another one). An
// empty answer passes the message on: to the default window procedure, or for a subclassed
// window to its class's procedure. A class may also say which WM_NCDESTROY is the window's
// real end (bool ReallyDestroyed() const): any other is ignored whole.
#pragma once

#include <windows.h>

#include <optional>

namespace vantrel::toolkit::win32 {

template <typename Owner>
class WindowProcedure {
 public:
  // The procedure of a window class whose windows are made with their object as the
  // creation parameter (CreateWindowExW's last argument): the object is attached at
  // WM_NCCREATE, and has the window's messages from then on.
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      static_cast<Owner*>(create->lpCreateParams)->Attach(window);
    }
    Owner* const self = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    // Taken now: a handler that OnMessage runs may release the object (one that closes its
    // form), so nothing of it is touched once OnMessage returns.
    const WNDPROC next = self->next_;
    if (message == WM_NCDESTROY) {
      // One that another program sent or posted: the default handling would free the
      // window's text, and the window would go on without its object.
      if (!self->ReallyDestroyed()) return 0;
      // The window's last message: the object hears it, but no later one.
      self->Detach();
    }
    if (const std::optional<LRESULT> result = self->OnMessage(message, wParam, lParam)) {
      return *result;
    }
    return next != nullptr ? CallWindowProcW(next, window, message, wParam, lParam)
                           : DefWindowProcW(window, message, wParam, lParam);
  }

 protected:
  WindowProcedure() = default;
  ~WindowProcedure() = default;
  WindowProcedure(const WindowProcedure&) = delete;
  WindowProcedure& operator=(const WindowProcedure&) = delete;

  // The window attached; null before and after.
  HWND Window() const { return window_; }

  // Attaches the object to a window made otherwise, of a class not the program's (a
  // system control): Procedure comes before the class's own procedure from now on.
  // By hand rather than with SetWindowSubclass, whose lookup of the subclass for every
  // message is a round trip to the window manager under Wine.
  void SubclassWindow(HWND window) {
    Attach(window);
    next_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
  }

  // Lets go of the window, whose later messages reach its default handling alone. An
  // object that goes before its window calls it first: the window's last messages must not
  // reach a half-destroyed object.
  void Detach() {
    if (window_ == nullptr) return;
    if (next_ != nullptr) {
      SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next_));
    }
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    window_ = nullptr;
  }

  // Hands a message to what comes after Procedure: the class's procedure of a subclassed
  // window, the default one otherwise.
  LRESULT CallNext(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    return next_ != nullptr ? CallWindowProcW(next_, window, message, wParam, lParam)
                            : DefWindowProcW(window, message, wParam, lParam);
  }

  // Unless the class says otherwise, every WM_NCDESTROY is taken as the window's end.
  bool ReallyDestroyed() const { return true; }

 private:
  void Attach(HWND window) {
    window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Owner*>(this)));
  }

  HWND window_ = nullptr;
  // The class's procedure, once subclassed; kept after Detach, for CallNext.
  WNDPROC next_ = nullptr;
};

}  // namespace vantrel::toolkit::win32
