// A check box's window: the user's tick or clear becomes the control's value and Click.
#pragma once

#include "toolkit/win32/child_window.h"

namespace vantrel::toolkit::win32 {

class CheckBoxWindow : public ChildWindow {
 public:
  CheckBoxWindow(FormWindow& owner, CheckBox& box)
      : ChildWindow(owner, box, box.Box(), box.TabIndex()), box_(box) {}

  void OnCommand(UINT code) override;

 private:
  WindowDesign Design() const override;

  CheckBox& box_;
};

}  // namespace vantrel::toolkit::win32
