#include "toolkit/win32/label_window.h"

#include "common/utf.h"
#include "toolkit/win32/form_window.h"

namespace vantrel::toolkit::win32 {
namespace {

DWORD StaticStyle(const Label& label) {
  // SS_LEFT and its siblings wrap words in the box; a single line is SS_LEFTNOWORDWRAP on
  // the left and SS_CENTERIMAGE with the other alignments.
  const DWORD singleLine = label.WordWrap() ? 0 : SS_CENTERIMAGE;
  switch (label.GetAlignment()) {
    case Alignment::Right:
      return SS_RIGHT | singleLine;
    case Alignment::Center:
      return SS_CENTER | singleLine;
    case Alignment::Left:
      break;
  }
  return label.WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP;
}

}  // namespace

ChildWindow::WindowDesign LabelWindow::Design() const {
  // No SS_NOTIFY: the static stays transparent to the mouse.
  return {L"Static", StaticStyle(label_), 0, label_.Caption()};
}

void LabelWindow::Changed(Property property) {
  if (property != Property::Caption) return;
  SetWindowTextW(Handle(), ToWide(label_.Caption()).c_str());
  // A transparent label paints no background, so the form repaints what lies under it
  // to take the old text away. Only the label's own box: the row it shares with the
  // label below repaints that one as well.
  if (!label_.Opaque()) {
    RedrawWindow(Owner().Handle(), &Place(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
}

HBRUSH LabelWindow::OnCtlColorStatic(HDC dc) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  if (!label_.Opaque()) {
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return GetSysColorBrush(COLOR_BTNFACE);
}

bool LabelWindow::OnFormMouseUp(const MouseEvent& e) {
  label_.RaiseMouseUp(e);
  return true;
}

}  // namespace vantrel::toolkit::win32
