// A text box's window: an edit control whose typed characters pass the control's KeyPress
// first, and whose edits become the control's text. A multi-line one scrolls both ways,
// selects all on Ctrl+A, and leaves Tab, Enter and Escape to the form's dialog keys.
#pragma once

#include "toolkit/win32/child_window.h"

namespace vantrel::toolkit::win32 {

class TextBoxWindow : public ChildWindow {
 public:
  TextBoxWindow(FormWindow& owner, TextBox& box)
      : ChildWindow(owner, box, box.Box(), box.TabIndex()), box_(box) {}

  void Changed(Property property) override;
  void OnCommand(UINT code) override;
  // Measured in the edit control's own formatting rectangle, which its frame and margins
  // (set from the font) leave for the text.
  bool ShowsWidestWhole(HFONT font, HDC measuring) override;

 private:
  WindowDesign Design() const override;
  void Created() override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM& wParam, LPARAM lParam) override;

  TextBox& box_;
};

}  // namespace vantrel::toolkit::win32
