#include "toolkit/win32/child_window.h"

#include <array>
#include <string>
#include <system_error>

#include "common/utf.h"
#include "toolkit/win32/button_window.h"
#include "toolkit/win32/check_box_window.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/label_window.h"
#include "toolkit/win32/text_box_window.h"
#include "toolkit/win32/tree_view_window.h"

namespace vantrel::toolkit::win32 {
namespace {

template <typename Window, typename Kind>
std::unique_ptr<ChildWindow> Make(FormWindow& owner, Control& control) {
  return std::make_unique<Window>(owner, static_cast<Kind&>(control));
}

struct ChildKind {
  ControlKind kind;
  std::unique_ptr<ChildWindow> (*make)(FormWindow&, Control&);
};

// The control kinds that have a window of their own.
constexpr std::array kChildKinds{
    ChildKind{ControlKind::Label, &Make<LabelWindow, Label>},
    ChildKind{ControlKind::CheckBox, &Make<CheckBoxWindow, CheckBox>},
    ChildKind{ControlKind::TextBox, &Make<TextBoxWindow, TextBox>},
    ChildKind{ControlKind::CommandButton, &Make<ButtonWindow, CommandButton>},
    ChildKind{ControlKind::TreeView, &Make<TreeViewWindow, TreeView>},
};

}  // namespace

std::unique_ptr<ChildWindow> MakeChildWindow(FormWindow& owner, Control& control) {
  for (const ChildKind& child : kChildKinds) {
    if (child.kind == control.Kind()) return child.make(owner, control);
  }
  return nullptr;
}

void ChildWindow::Create(HINSTANCE instance) {
  const WindowDesign design = Design();
  place_ = owner_.Anchored(control_, TwipsToPixels(box_, owner_.Dpi()));
  window_ = CreateWindowExW(design.exStyle, design.className, ToWide(design.text).c_str(),
                            WS_CHILD | WS_VISIBLE | design.style, place_.left, place_.top,
                            place_.right - place_.left, place_.bottom - place_.top, owner_.Handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_.ControlId())),
                            instance, nullptr);
  if (window_ == nullptr) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "CreateWindowExW " + control_.Name());
  }
  Created();
}

void ChildWindow::Subclass() {
  // By hand rather than with SetWindowSubclass, whose lookup of the subclass for every
  // message is a round trip to the window manager under Wine: a label takes one message
  // per new text.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  classProcedure_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
}

LRESULT ChildWindow::CallClass(UINT message, WPARAM wParam, LPARAM lParam) const {
  return CallWindowProcW(classProcedure_, window_, message, wParam, lParam);
}

LRESULT CALLBACK ChildWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ChildWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  // Taken now: a handler that OnMessage runs may close the form, and the form's window
  // object, this child with it, is released as that handler returns.
  const WNDPROC classProcedure = self->classProcedure_;
  if (message == WM_NCDESTROY) {
    // The window's last message, and the end of the subclassing.
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProcedure));
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  } else if (const std::optional<LRESULT> result = self->OnMessage(message, wParam, lParam)) {
    return *result;
  }
  return CallWindowProcW(classProcedure, window, message, wParam, lParam);
}

void ChildWindow::Reposition() {
  place_ = owner_.Anchored(control_, TwipsToPixels(box_, owner_.Dpi()));
  SetWindowPos(window_, nullptr, place_.left, place_.top, place_.right - place_.left,
               place_.bottom - place_.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace vantrel::toolkit::win32
