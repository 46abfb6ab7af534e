#include "toolkit/win32/label_window.h"

#include <commctrl.h>

#include <algorithm>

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

// A label whose text starts at the top of its box, where a second line would show below
// the first; the others hold one line, centred in the box.
bool DrawnFromTop(const Label& label) {
  return label.WordWrap() || label.GetAlignment() == Alignment::Left;
}

}  // namespace

ChildWindow::WindowDesign LabelWindow::Design() const {
  // No SS_NOTIFY: the static stays transparent to the mouse.
  return {L"Static", StaticStyle(label_), 0, label_.Caption()};
}

void LabelWindow::Changed(Property property) {
  // The window procedure has the label painted afresh.
  if (property == Property::Caption) SetWindowTextW(Handle(), ToWide(label_.Caption()).c_str());
}

RECT LabelWindow::Shown() const {
  RECT shown = Place();
  if (DrawnFromTop(label_))
    shown.bottom = std::min<LONG>(shown.bottom, shown.top + Owner().LineHeight());
  return shown;
}

void LabelWindow::Repaint() const {
  if (label_.Opaque()) {
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    return;
  }
  // A transparent label paints no background, so the form repaints what lies under it to
  // take the old text away, and the label then draws the new text in the same round of
  // painting. Only the line the label shows: the row below is left alone.
  const RECT shown = Shown();
  RedrawWindow(Owner().Handle(), &shown, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

std::optional<LRESULT> LabelWindow::OnMessage(UINT message, WPARAM& wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      // Stored as the default procedure stores it, without the static's own immediate
      // drawing: that would draw the text a second time, beyond its first line and over
      // the old text, before the form has taken the old one away.
      const LRESULT result = DefWindowProcW(Handle(), message, wParam, lParam);
      Repaint();
      return result;
    }
    case WM_PAINT: {
      // The static draws on its parent's device context, which no region of its own
      // limits: the clip keeps what its text wraps onto, below the first line, from
      // showing.
      const PaintScope paint(Handle());
      const RECT& place = Place();
      const RECT shown = Shown();
      IntersectClipRect(paint.Dc(), 0, 0, shown.right - place.left, shown.bottom - place.top);
      DefSubclassProc(Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(paint.Dc()), PRF_CLIENT);
      return 0;
    }
    default:
      return std::nullopt;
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
