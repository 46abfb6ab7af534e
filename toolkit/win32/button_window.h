// A command button's window: a push button that raises the control's Click.
#pragma once

#include "toolkit/win32/child_window.h"

namespace vantrel::toolkit::win32 {

class ButtonWindow : public ChildWindow {
 public:
  ButtonWindow(FormWindow& owner, CommandButton& button)
      : ChildWindow(owner, button, button.Box(), button.TabIndex()), button_(button) {}

  void OnCommand(UINT code) override;

 private:
  WindowDesign Design() const override;

  CommandButton& button_;
};

}  // namespace vantrel::toolkit::win32
