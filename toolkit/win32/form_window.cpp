#include "toolkit/win32/form_window.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "common/utf.h"
#include "common/win32_handle.h"
#include "toolkit/win32/shift_state.h"

namespace vantrel::toolkit::win32 {
namespace {

constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

DWORD FormStyle(const FormArgs& design) {
  return design.sizeable ? kFormStyle | WS_THICKFRAME | WS_MAXIMIZEBOX : kFormStyle;
}

// The window menu's commands keep their four low bits free for the system.
constexpr WPARAM kSystemCommandMask = 0xFFF0;
constexpr WPARAM kFirstSystemCommand = 0xF000;

DWORD FormExStyle(const FormArgs& design) {
  DWORD exStyle = 0;
  if (design.toolWindow) exStyle |= WS_EX_TOOLWINDOW;
  if (design.showInTaskbar) exStyle |= WS_EX_APPWINDOW;
  return exStyle;
}

void SetText(HWND window, const std::string& text) {
  SetWindowTextW(window, ToWide(text).c_str());
}

}  // namespace

FormWindow::FormWindow(FormHost& host, Form& form, HWND owner, HINSTANCE instance)
    : host_(host), form_(&form) {
  const FormArgs& design = form.Design();
  const std::wstring className = ToWide(design.windowClass);
  const std::wstring caption = ToWide(form.Caption());
  // Created hidden and empty: its DPI is known only once it exists, and the place and
  // size depend on it.
  const HWND created =
      CreateWindowExW(FormExStyle(design), className.c_str(), caption.c_str(), FormStyle(design), 0,
                      0, 0, 0, owner, nullptr, instance, this);
  if (created == nullptr) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "CreateWindowExW " + design.windowClass);
  }
  window_.reset(created);

  dpi_ = host_.Dpi().ForWindow(Window());
  PlaceWindow(owner);
  // The place may be on a monitor of another DPI than the one the window was made on.
  if (const UINT placed = host_.Dpi().ForWindow(Window()); placed != dpi_) {
    dpi_ = placed;
    PlaceWindow(owner);
  }
  CreateChildren(instance);
  if (const Menu* menu = form.WindowMenu()) AddWindowMenu(*menu);
  // Fitted to the children as they are made, at their places.
  font_ = MakeFormFont();
  KeepKeyboardInView();
  ApplyFont();

  runningTimers_.resize(timers_.size());
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    timerBindings_.emplace_back(*this, i);
    TimerChanged(i);
  }

  form.Bind(&formBinding_);
  for (Control* control : form.Controls()) control->Bind(&inertBinding_);
  for (std::size_t i = 0; i < timers_.size(); ++i) timers_[i]->Bind(&timerBindings_[i]);
  for (const auto& child : children_) child->GetControl().Bind(child.get());
  form.AttachWindow(FromHwnd(Window()));
}

FormWindow::~FormWindow() {
  // The window's last messages must not reach a half-destroyed object or the form.
  form_ = nullptr;
  Detach();
}

void FormWindow::Show() {
  ShowWindow(Window(), SW_SHOW);
  if (const HWND first = FirstTabStop()) SetFocus(first);
}

void FormWindow::Close() {
  if (form_ == nullptr) return;
  Form& form = *form_;
  form_ = nullptr;
  for (Control* control : form.Controls()) control->Bind(nullptr);
  form.Bind(nullptr);
  form.AttachWindow(WindowHandle{});
  runningTimers_.clear();
  window_.reset();
}

void FormWindow::CreateChildren(HINSTANCE instance) {
  std::vector<std::unique_ptr<ChildWindow>> focusable;
  std::vector<std::unique_ptr<ChildWindow>> others;
  for (Control* control : form_->Controls()) {
    if (control->Kind() == ControlKind::Line) {
      lines_.push_back(static_cast<const Line*>(control));
    } else if (control->Kind() == ControlKind::Timer) {
      timers_.push_back(static_cast<Timer*>(control));
    } else if (std::unique_ptr<ChildWindow> child = MakeChildWindow(*this, *control)) {
      (child->Focusable() ? focusable : others).push_back(std::move(child));
    }
  }
  // Tab moves through the children in z-order, and windows made earlier lie above later
  // ones: so the focusable controls come first, in tab order, and above every label, as
  // windowed controls lie above lightweight ones; of the labels the last registered lies
  // on top.
  std::stable_sort(focusable.begin(), focusable.end(),
                   [](const auto& a, const auto& b) { return *a->TabIndex() < *b->TabIndex(); });
  std::reverse(others.begin(), others.end());
  for (auto* group : {&focusable, &others}) {
    for (std::unique_ptr<ChildWindow>& child : *group) {
      child->Create(instance);
      children_.push_back(std::move(child));
    }
  }
}

SIZE FormWindow::OuterSize() const {
  const RECT outer = OuterRectAt(POINT{0, 0});
  return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

RECT FormWindow::OuterRectAt(POINT clientOrigin) const {
  const RECT client{clientOrigin.x, clientOrigin.y,
                    clientOrigin.x + TwipsToPixels(form_->ClientWidth(), dpi_),
                    clientOrigin.y + TwipsToPixels(form_->ClientHeight(), dpi_)};
  return host_.Dpi().OuterRect(client, static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_STYLE)),
                               static_cast<DWORD>(GetWindowLongPtrW(Window(), GWL_EXSTYLE)), dpi_);
}

void FormWindow::PlaceWindow(HWND owner) {
  const FormArgs& design = form_->Design();
  RECT around{};
  const bool ownerPlaced = owner != nullptr && GetWindowRect(owner, &around) != FALSE;
  RECT outer{};
  if (const auto& origin = design.clientOrigin) {
    outer = OuterRectAt(POINT{TwipsToPixels(origin->x, dpi_), TwipsToPixels(origin->y, dpi_)});
  } else if (design.besideOwner && ownerPlaced) {
    outer = BesideOwner(around, owner);
  } else {
    const SIZE size = OuterSize();
    if (!ownerPlaced) SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    const int left = around.left + (around.right - around.left - size.cx) / 2;
    const int top = around.top + (around.bottom - around.top - size.cy) / 2;
    outer = RECT{left, top, left + size.cx, top + size.cy};
  }
  SetWindowPos(Window(), nullptr, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT FormWindow::BesideOwner(const RECT& ownerRect, HWND owner) const {
  const SIZE size = OuterSize();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const auto onWork = [&](LONG left, LONG top) {
    left = std::max(work.left, std::min(left, work.right - size.cx));
    top = std::max(work.top, std::min(top, work.bottom - size.cy));
    return RECT{left, top, left + size.cx, top + size.cy};
  };
  // Right of the owner, else left of it, else below or above it: the first side with room
  // for the whole window, so that the owner's title bar stays free to click. Where no side
  // has room, right of it, pushed back onto the monitor.
  if (work.right - ownerRect.right >= size.cx) return onWork(ownerRect.right, ownerRect.top);
  if (ownerRect.left - work.left >= size.cx) {
    return onWork(ownerRect.left - size.cx, ownerRect.top);
  }
  if (work.bottom - ownerRect.bottom >= size.cy) {
    return onWork(ownerRect.left, ownerRect.bottom);
  }
  if (ownerRect.top - work.top >= size.cy) return onWork(ownerRect.left, ownerRect.top - size.cy);
  return onWork(ownerRect.right, ownerRect.top);
}

void FormWindow::PlaceChildren() {
  for (const auto& child : children_) child->Reposition();
}

UniqueFont FormWindow::MakeFormFont() {
  const Font& font = form_->Design().font;
  // One device context for all the measuring, not one taken and given back per text: this
  // runs before the window first shows.
  const WindowDc screen(nullptr);
  return MakeFont(font, FittedFontHeight(font, dpi_, [&](HFONT candidate) {
                    const ScopedSelection selection(screen.Get(), candidate);
                    return std::all_of(children_.begin(), children_.end(), [&](const auto& child) {
                      return child->ShowsWidestWhole(candidate, screen.Get());
                    });
                  }));
}

void FormWindow::ApplyFont() {
  // Before the window is first shown there is nothing to redraw.
  const BOOL redraw = IsWindowVisible(Window());
  for (const auto& child : children_) {
    SendMessageW(child->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), redraw);
  }
  const WindowDc dc(Window());
  const ScopedSelection selection(dc.Get(), font_.get());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc.Get(), &metrics);
  // Lines of a label's text follow each other at this pitch, from the top of its box.
  lineHeight_ = metrics.tmHeight;
}

ChildWindow* FormWindow::FindChild(HWND window) const {
  for (const auto& child : children_) {
    if (child->Handle() == window) return child.get();
  }
  return nullptr;
}

HWND FormWindow::WindowOf(const Control* control) const {
  for (const auto& child : children_) {
    if (&child->GetControl() == control) return child->Handle();
  }
  return nullptr;
}

HWND FormWindow::FirstTabStop() const {
  for (const auto& child : children_) {
    if (child->Focusable() && form_->InView(child->Box()) && IsWindowEnabled(child->Handle())) {
      return child->Handle();
    }
  }
  return nullptr;
}

void FormWindow::KeepKeyboardInView() {
  for (const auto& child : children_) {
    if (!child->Focusable()) continue;
    const LONG_PTR style = GetWindowLongPtrW(child->Handle(), GWL_STYLE);
    const LONG_PTR wanted =
        form_->InView(child->Box()) ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP};
    if (wanted != style) SetWindowLongPtrW(child->Handle(), GWL_STYLE, wanted);
  }
  // An inactive window gets its focus back from here.
  if (savedFocus_ != nullptr) savedFocus_ = InViewFocus(savedFocus_);
  if (const HWND focus = GetFocus(); focus != nullptr && IsChild(Window(), focus)) {
    const HWND target = InViewFocus(focus);
    // With no control in view the form itself keeps the keys.
    if (target != focus) SetFocus(target != nullptr ? target : Window());
  }
}

HWND FormWindow::InViewFocus(HWND focus) const {
  const ChildWindow* child = FindChild(focus);
  if (child == nullptr || !child->Focusable() || form_->InView(child->Box())) return focus;
  return WindowOf(form_->NearestTabStop(child->GetControl()));
}

void FormWindow::FormChanged(Property property) {
  if (form_ == nullptr) return;
  switch (property) {
    case Property::Caption:
      SetText(Window(), form_->Caption());
      break;
    case Property::Enabled:
      EnableWindow(Window(), form_->Enabled() ? TRUE : FALSE);
      EnableWindowMenu(form_->Enabled());
      break;
    case Property::ClientHeight: {
      // The lower edge moves; the place and the width stay.
      RECT current{};
      GetWindowRect(Window(), &current);
      SetWindowPos(Window(), nullptr, 0, 0, current.right - current.left, OuterSize().cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      KeepKeyboardInView();
      break;
    }
    default:
      break;
  }
}

std::optional<LRESULT> FormWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Leaving the scope may release this object, when a handler closed the form.
  const HandlerScope scope(host_);
  return HandleMessage(message, wParam, lParam);
}

std::optional<LRESULT> FormWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) {
    OnNcDestroy();
    return std::nullopt;
  }
  // A closed form's window is on its way out and answers nothing itself.
  if (form_ == nullptr) return std::nullopt;
  const auto point = [lParam] {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  };
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(kLeftButton, static_cast<UINT>(wParam), point());
      return 0;
    case WM_RBUTTONUP:
      OnButtonUp(kRightButton, static_cast<UINT>(wParam), point());
      return 0;
    case WM_MBUTTONUP:
      OnButtonUp(kMiddleButton, static_cast<UINT>(wParam), point());
      return 0;
    case WM_DPICHANGED:
      if (const std::optional<DpiChange> change = SaneDpiChange(wParam, lParam)) {
        OnDpiChanged(change->dpi, change->suggested);
        return 0;
      }
      return std::nullopt;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_CTLCOLORSTATIC:
      if (const HBRUSH brush =
              OnCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))) {
        return reinterpret_cast<LRESULT>(brush);
      }
      return std::nullopt;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      ChildWindow* child = FindChild(header.hwndFrom);
      return child != nullptr ? child->OnNotify(header) : std::nullopt;
    }
    case WM_SIZE:
      OnSize();
      return std::nullopt;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_SYSCOMMAND:
      // The form's own entries of the window menu.
      if ((wParam & kSystemCommandMask) < kFirstSystemCommand) {
        form_->MenuCommand(static_cast<int>(wParam & kSystemCommandMask));
        return 0;
      }
      // F10 or Alt pressed and released alone asks for the keyboard mode of a menu bar,
      // which no form has: nothing would show, and the next key would only end the mode.
      // Alt+Space (the window menu) and every other command keep their default handling.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) return 0;
      return std::nullopt;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam));
      return std::nullopt;  // the default handling gives the window the focus
    case WM_SETFOCUS:
      OnSetFocus();
      return 0;
    case WM_MOUSEACTIVATE:
      // A click activates the form wherever it lands, also on the title bar. Wine's default
      // leaves a title bar click to the caption's own handling, which does not activate the
      // owner of a window that was activated from the keyboard.
      return MA_ACTIVATE;
    default:
      return std::nullopt;
  }
}

void FormWindow::OnCommand(int id, HWND control, UINT code) {
  // IsDialogMessage turns Enter and Escape into IDOK and IDCANCEL; a form has no default
  // or cancel button, so they press nothing.
  if (id == IDOK || id == IDCANCEL) return;
  if (control == nullptr) {
    form_->MenuCommand(id);
    return;
  }
  if (ChildWindow* child = FindChild(control)) child->OnCommand(code);
}

void FormWindow::OnTimer(UINT_PTR id) {
  // One queued before its timer stopped is left alone.
  if (id >= 1 && id <= timers_.size() && runningTimers_[id - 1]) timers_[id - 1]->Fire();
}

void FormWindow::OnButtonUp(std::int16_t button, UINT keys, POINT point) {
  const std::int16_t shift = MouseShiftState(keys);
  // Labels take no mouse input of their own; the topmost one under the point gets the
  // event, in its own coordinates.
  for (const auto& child : children_) {
    const RECT& place = child->Place();
    if (PtInRect(&place, point) == FALSE) continue;
    if (child->OnFormMouseUp(MouseEvent{button, shift, static_cast<float>(point.x - place.left),
                                        static_cast<float>(point.y - place.top)})) {
      return;
    }
  }
  form_->RaiseMouseUp(
      MouseEvent{button, shift, static_cast<float>(point.x), static_cast<float>(point.y)});
}

void FormWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
  dpi_ = dpi;
  // The children keep using the old font until they have the new one.
  const UniqueFont previous = std::move(font_);
  PlaceChildren();
  font_ = MakeFormFont();
  ApplyFont();
  const SIZE size = OuterSize();
  SetWindowPos(Window(), nullptr, suggested.left, suggested.top, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(Window(), nullptr, TRUE);
}

void FormWindow::TimerChanged(std::size_t index) {
  const Timer& timer = *timers_[index];
  // An interval of 0 means the timer does not run.
  if (!timer.Enabled() || timer.Interval() <= 0) {
    runningTimers_[index].reset();
  } else if (!runningTimers_[index]) {
    runningTimers_[index].emplace(Window(), index + 1, static_cast<UINT>(timer.Interval()));
  }
}

RECT FormWindow::Anchored(const Control& control, RECT place) const {
  const unsigned edges = form_ != nullptr ? form_->AnchorOf(control) : 0;
  if ((edges & kFollowRight) != 0) OffsetRect(&place, grown_.cx, 0);
  if ((edges & kFollowBottom) != 0) OffsetRect(&place, 0, grown_.cy);
  if ((edges & kStretchWidth) != 0) place.right += grown_.cx;
  if ((edges & kStretchHeight) != 0) place.bottom += grown_.cy;
  return place;
}

void FormWindow::OnSize() {
  if (!form_->Design().sizeable) return;
  RECT client{};
  GetClientRect(Window(), &client);
  // Minimized, the client area is empty: the controls stay at their design places.
  grown_ = SIZE{std::max(0L, client.right - TwipsToPixels(form_->ClientWidth(), dpi_)),
                std::max(0L, client.bottom - TwipsToPixels(form_->ClientHeight(), dpi_))};
  PlaceChildren();
  InvalidateRect(Window(), nullptr, TRUE);
}

void FormWindow::OnGetMinMaxInfo(MINMAXINFO& limits) const {
  if (!form_->Design().sizeable) return;
  const SIZE designed = OuterSize();
  limits.ptMinTrackSize = POINT{designed.cx, designed.cy};
}

void FormWindow::AddWindowMenu(const Menu& menu) {
  const HMENU system = GetSystemMenu(Window(), FALSE);
  if (system == nullptr) return;
  AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
  for (const MenuEntry* entry : menu.Entries()) {
    AppendMenuW(system, MF_STRING, static_cast<UINT_PTR>(entry->CommandId()),
                ToWide(entry->Caption()).c_str());
  }
}

void FormWindow::EnableWindowMenu(bool enabled) {
  const Menu* menu = form_->WindowMenu();
  const HMENU system = menu != nullptr ? GetSystemMenu(Window(), FALSE) : nullptr;
  if (system == nullptr) return;
  for (const MenuEntry* entry : menu->Entries()) {
    EnableMenuItem(system, static_cast<UINT>(entry->CommandId()),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  }
}

void FormWindow::OnPaint() {
  const PaintScope paint(Window());
  PaintSurface(paint.Dc(), nullptr);
}

bool FormWindow::RepaintSurface(const RECT& area, const ChildWindow& over) const {
  for (const auto& child : children_) {
    RECT common{};
    const RECT drawn = child->Drawn();
    if (child.get() != &over && IntersectRect(&common, &area, &drawn) != FALSE) return false;
  }
  const WindowDc dc(Window());
  IntersectClipRect(dc.Get(), area.left, area.top, area.right, area.bottom);
  PaintSurface(dc.Get(), &area);
  return true;
}

void FormWindow::PaintSurface(HDC dc, const RECT* area) const {
  const auto reaches = [area](const RECT& rect) {
    RECT common{};
    return area == nullptr || IntersectRect(&common, area, &rect) != FALSE;
  };
  // An opaque label hides the part of a rule that runs under it, and paints its own
  // background.
  for (const auto& child : children_) {
    if (!child->HidesRules() || !reaches(child->Place())) continue;
    const RECT& place = child->Place();
    ExcludeClipRect(dc, place.left, place.top, place.right, place.bottom);
  }
  // A paint message has had the background erased already.
  if (area != nullptr) {
    FillRect(dc, area, reinterpret_cast<HBRUSH>(GetClassLongPtrW(Window(), GCLP_HBRBACKGROUND)));
  }
  const COLORREF color = GetSysColor(COLOR_WINDOWTEXT);
  std::optional<UniquePen> pen;
  std::optional<ScopedSelection> selection;
  for (const Line* line : lines_) {
    const LineArgs& ends = line->Ends();
    const int x1 = TwipsToPixels(ends.x1, dpi_);
    const int y1 = TwipsToPixels(ends.y1, dpi_);
    const int x2 = TwipsToPixels(ends.x2, dpi_);
    const int y2 = TwipsToPixels(ends.y2, dpi_);
    if (!reaches(
            RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1})) {
      continue;
    }
    if (!pen) {
      pen.emplace(CreatePen(PS_SOLID, 1, color));
      selection.emplace(dc, pen->get());
    }
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    // LineTo stops short of its end point; the rule includes it.
    SetPixelV(dc, x2, y2, color);
  }
}

HBRUSH FormWindow::OnCtlColorStatic(HDC dc, HWND control) {
  ChildWindow* child = FindChild(control);
  return child != nullptr ? child->OnCtlColorStatic(dc) : nullptr;
}

void FormWindow::OnClose() {
  host_.CloseRequested(*form_);
}

void FormWindow::OnActivate(UINT state) {
  // Remembered so that coming back to the window puts the focus where it was.
  if (state != WA_INACTIVE) return;
  const HWND focus = GetFocus();
  if (focus != nullptr && IsChild(Window(), focus)) savedFocus_ = focus;
}

void FormWindow::OnSetFocus() {
  const HWND target =
      savedFocus_ != nullptr && IsWindow(savedFocus_) ? savedFocus_ : FirstTabStop();
  if (target != nullptr) SetFocus(target);
}

bool FormWindow::ReallyDestroyed() const {
  // The system destroys the child windows before it sends WM_NCDESTROY; a message forged by
  // another program finds them still there. (A form without a windowed control could not
  // tell the two apart, and would take a forged one as real: none of the program's forms.)
  return GetWindow(Window(), GW_CHILD) == nullptr;
}

void FormWindow::OnNcDestroy() {
  // Destroyed already, whether by Close() or from outside: nothing left to destroy.
  static_cast<void>(window_.release());
  // Not by Close(), which lets go of the form first: the form must be unloaded still, or
  // it would stay open with no window, and the program with it.
  if (form_ != nullptr) host_.WindowDestroyed(*form_);
}

}  // namespace vantrel::toolkit::win32
