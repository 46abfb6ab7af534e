// What a form window and its child windows ask of the desktop that opened them.
#pragma once

#include "toolkit/form.h"
#include "toolkit/win32/dpi.h"

namespace vantrel::toolkit::win32 {

class FormHost {
 public:
  virtual const DpiApi& Dpi() const = 0;
  // The title bar's close button, or Alt+F4.
  virtual void CloseRequested(Form& form) = 0;
  // The form's window was destroyed by something else than Close(): by the system, along
  // with a parent that another program gave it. The window is gone already.
  virtual void WindowDestroyed(Form& form) = 0;

 protected:
  ~FormHost() = default;

 private:
  // Reached only through HandlerScope, so that every enter has its leave.
  friend class HandlerScope;
  virtual void EnterHandler() = 0;
  virtual void LeaveHandler() = 0;
};

// One call into the forms' code from a window procedure: a form closed from one of its own
// handlers is released only once the outermost handler has returned.
class HandlerScope {
 public:
  explicit HandlerScope(FormHost& host) : host_(host) { host_.EnterHandler(); }
  ~HandlerScope() { host_.LeaveHandler(); }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  FormHost& host_;
};

}  // namespace vantrel::toolkit::win32
