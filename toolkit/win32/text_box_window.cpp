#include "toolkit/win32/text_box_window.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/utf.h"
#include "toolkit/win32/form_font.h"
#include "toolkit/win32/form_window.h"

namespace vantrel::toolkit::win32 {
namespace {

DWORD EditAlignment(Alignment alignment) {
  switch (alignment) {
    case Alignment::Right:
      return ES_RIGHT;
    case Alignment::Center:
      return ES_CENTER;
    case Alignment::Left:
      break;
  }
  return ES_LEFT;
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text;
}

// Ctrl+A as the character it types.
constexpr WPARAM kSelectAllCharacter = 0x01;

}  // namespace

ChildWindow::WindowDesign TextBoxWindow::Design() const {
  DWORD style = EditAlignment(box_.GetAlignment()) | ES_AUTOHSCROLL | WS_TABSTOP;
  // Scrolling both ways keeps every line whole: a long one is never wrapped or cut.
  if (box_.MultiLine()) style |= ES_MULTILINE | ES_AUTOVSCROLL | WS_HSCROLL | WS_VSCROLL;
  if (box_.Locked()) style |= ES_READONLY;
  return {L"Edit", style, WS_EX_CLIENTEDGE, box_.Text()};
}

void TextBoxWindow::Created() {
  if (box_.MaxLength() > 0) {
    SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(box_.MaxLength()), 0);
  }
  Subclass();
}

bool TextBoxWindow::ShowsWidestWhole(HFONT font, HDC measuring) {
  if (box_.Widest().empty()) return true;
  // The margins come from the font, so the box is measured with it, then given its own
  // back: the candidate is deleted once tried.
  const auto own = static_cast<WPARAM>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  RECT room{};
  SendMessageW(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
  SendMessageW(Handle(), WM_SETFONT, own, FALSE);
  // The caret after the last character needs a pixel of its own, or the text scrolls.
  return TextWidthOn(measuring, box_.Widest()) < room.right - room.left;
}

void TextBoxWindow::Changed(Property property) {
  if (property == Property::Text) SetWindowTextW(Handle(), ToWide(box_.Text()).c_str());
}

void TextBoxWindow::OnCommand(UINT code) {
  if (code == EN_CHANGE) box_.UserChangedText(FromWide(WindowText(Handle())));
}

std::optional<LRESULT> TextBoxWindow::OnMessage(UINT message, WPARAM& wParam, LPARAM lParam) {
  if (box_.MultiLine() && message == WM_GETDLGCODE) {
    // A multi-line edit control asks for every key, Tab, Enter and Escape too, and then
    // hands them to a dialog's own handling, which a form window lacks: so the box leaves
    // them to the dialog manager, and Tab moves on as from any other control.
    return CallClass(message, wParam, lParam) & ~LRESULT{DLGC_WANTALLKEYS};
  }
  if (message != WM_CHAR) return std::nullopt;
  if (box_.MultiLine() && wParam == kSelectAllCharacter) {
    // Not every system's multi-line edit control selects all on Ctrl+A; some beep.
    SendMessageW(Handle(), EM_SETSEL, 0, -1);
    return 0;
  }
  std::int16_t key = 0;
  {
    const HandlerScope scope(Owner().Host());
    key = box_.RaiseKeyPress(static_cast<std::int16_t>(wParam));
  }
  if (key == 0) return 0;
  // The box takes the character the handler left.
  wParam = static_cast<WPARAM>(static_cast<std::uint16_t>(key));
  return std::nullopt;
}

}  // namespace vantrel::toolkit::win32
