// A label's window: a static that the mouse passes through, so its clicks reach the form,
// which hands them back to the label.
#pragma once

#include "toolkit/win32/child_window.h"

namespace vantrel::toolkit::win32 {

class LabelWindow : public ChildWindow {
 public:
  LabelWindow(FormWindow& owner, Label& label)
      : ChildWindow(owner, label, label.Box(), std::nullopt), label_(label) {}

  void Changed(Property property) override;
  // The first line of the text, for a label whose text starts at the top of its box; the
  // whole place for one that holds one line centred.
  RECT Drawn() const override;
  HBRUSH OnCtlColorStatic(HDC dc) override;
  bool OnFormMouseUp(const MouseEvent& e) override;
  // An opaque label hides the part of a rule that runs under it.
  bool HidesRules() const override { return label_.Opaque(); }
  bool ShowsWidestWhole(HFONT font, HDC measuring) override;

 private:
  WindowDesign Design() const override;
  void Created() override { Subclass(); }
  std::optional<LRESULT> OnMessage(UINT message, WPARAM& wParam, LPARAM lParam) override;
  // Draws the label's first line on dc, the label's own device context.
  void Draw(HDC dc) const;

  Label& label_;
};

}  // namespace vantrel::toolkit::win32
