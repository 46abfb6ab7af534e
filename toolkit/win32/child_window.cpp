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
  SubclassWindow(window_);
}

LRESULT ChildWindow::CallClass(UINT message, WPARAM wParam, LPARAM lParam) const {
  return CallNext(window_, message, wParam, lParam);
}

void ChildWindow::Reposition() {
  place_ = owner_.Anchored(control_, TwipsToPixels(box_, owner_.Dpi()));
  SetWindowPos(window_, nullptr, place_.left, place_.top, place_.right - place_.left,
               place_.bottom - place_.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace vantrel::toolkit::win32
