// A text box's window: an edit control whose typed characters pass the control's KeyPress
// first, and whose edits become the control's text.
#pragma once

#include "toolkit/win32/child_window.h"

namespace vantrel::toolkit::win32 {

class TextBoxWindow : public ChildWindow {
 public:
  TextBoxWindow(FormWindow& owner, TextBox& box)
      : ChildWindow(owner, box, box.Box(), box.TabIndex()), box_(box) {}

  void Changed(Property property) override;
  void OnCommand(UINT code) override;

 private:
  WindowDesign Design() const override;
  void Created() override;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR data);

  TextBox& box_;
};

}  // namespace vantrel::toolkit::win32
