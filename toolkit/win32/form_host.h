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
  // Bracket every call into the forms' code from a window procedure, so a form closed
  // from one of its own handlers is released only once that handler has returned.
  virtual void EnterHandler() = 0;
  virtual void LeaveHandler() = 0;

 protected:
  ~FormHost() = default;
};

// One call into the forms' code from a window procedure.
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
