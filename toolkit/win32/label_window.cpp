#include "toolkit/win32/label_window.h"

#include <algorithm>

#include "common/utf.h"
#include "toolkit/win32/form_font.h"
#include "toolkit/win32/form_window.h"

namespace vantrel::toolkit::win32 {
namespace {

DWORD AlignmentStyle(const Label& label) {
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

DWORD StaticStyle(const Label& label) {
  // The static cuts the line where "..." still fits, and draws the ellipsis there.
  const bool ellipsis = label.EndEllipsis() && !label.WordWrap();
  return AlignmentStyle(label) | (ellipsis ? SS_ENDELLIPSIS : 0);
}

// A label whose text starts at the top of its box, where a second line would show below
// the first; the others hold one line, centred in the box.
bool DrawnFromTop(const Label& label) {
  return label.WordWrap() || label.GetAlignment() == Alignment::Left;
}

}  // namespace

ChildWindow::WindowDesign LabelWindow::Design() const {
  // No SS_NOTIFY: the static stays transparent to the mouse. A group of its own, as a
  // dialog's texts are, so that the arrow keys never move the focus onto a label.
  return {L"Static", StaticStyle(label_) | WS_GROUP, 0, label_.Caption()};
}

void LabelWindow::Changed(Property property) {
  // The window procedure has the label painted afresh.
  if (property == Property::Caption) SetWindowTextW(Handle(), ToWide(label_.Caption()).c_str());
}

RECT LabelWindow::Drawn() const {
  RECT shown = Place();
  if (DrawnFromTop(label_))
    shown.bottom = std::min<LONG>(shown.bottom, shown.top + Owner().LineHeight());
  return shown;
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

bool LabelWindow::ShowsWidestWhole(HFONT /*font*/, HDC measuring) {
  const RECT& place = Place();
  return label_.Widest().empty() ||
         TextWidthOn(measuring, label_.Widest()) <= place.right - place.left;
}

bool LabelWindow::OnFormMouseUp(const MouseEvent& e) {
  label_.RaiseMouseUp(e);
  return true;
}

void LabelWindow::Draw(HDC dc) const {
  // The static draws on its parent's device context, which no region of its own limits:
  // the clip keeps what its text wraps onto, below the first line, from showing.
  const RECT& place = Place();
  const RECT shown = Drawn();
  IntersectClipRect(dc, 0, 0, shown.right - place.left, shown.bottom - place.top);
  CallClass(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
}

std::optional<LRESULT> LabelWindow::OnMessage(UINT message, WPARAM& wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      // Stored as the default procedure stores it, without the static's own drawing, which
      // knows nothing of the first line or of the old text.
      const LRESULT result = DefWindowProcW(Handle(), message, wParam, lParam);
      // Until the form is shown, its first paint draws the label.
      if (IsWindowVisible(Handle()) == FALSE) return result;
      // Drawn at once, in one go: a transparent label paints no background, so the form
      // paints its own surface over the line the label shows, taking the old text away,
      // and the label draws its new text over that. Nothing else is repainted. Where
      // another child shares that line, all of it is repainted in z-order instead.
      const RECT drawn = Drawn();
      if (!label_.Opaque() && !Owner().RepaintSurface(drawn, *this)) {
        RedrawWindow(Owner().Handle(), &drawn, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return result;
      }
      const WindowDc dc(Handle());
      Draw(dc.Get());
      return result;
    }
    case WM_PAINT: {
      const PaintScope paint(Handle());
      Draw(paint.Dc());
      return 0;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace vantrel::toolkit::win32
