// One open form as a real top-level window: a child window for each windowed control, the
// form's lines painted on its client area, and its timers. The form and its controls are
// bound to it while it is open, so every change to them shows on screen. Messages about a
// child go to that child's own window object.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/form.h"
#include "toolkit/win32/child_window.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/form_font.h"
#include "toolkit/win32/form_host.h"
#include "toolkit/win32/win32_resources.h"
#include "toolkit/win32/window_procedure.h"

namespace vantrel::toolkit::win32 {

class FormWindow : private WindowProcedure<FormWindow> {
 public:
  // Creates the window hidden, with all its children, binds the form and its controls and
  // attaches the window to the form. The window class must be registered.
  FormWindow(FormHost& host, Form& form, HWND owner, HINSTANCE instance);
  // Destroys the window without touching the form, which may be gone already; Close()
  // is the way to end a form that is still there.
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  HWND Handle() const { return Window(); }
  UINT Dpi() const { return dpi_; }
  // The height of one line of text in the form's font, in pixels.
  int LineHeight() const { return lineHeight_; }
  FormHost& Host() const { return host_; }
  // Shows and activates the window, the first tab stop taking the focus.
  void Show();
  // Unbinds the form and its controls, detaches the window from the form and destroys it.
  // The form is not touched again.
  void Close();

  void FormChanged(Property property);
  // A control's place in pixels, moved by the edges it follows as far as the form has grown
  // beyond its design.
  RECT Anchored(const Control& control, RECT place) const;
  // Paints the form's own surface in area at once, background and rules, as a paint
  // message would: what the transparent child `over` shows through before it draws itself
  // over it. Paints nothing and returns false when another child draws in area.
  bool RepaintSurface(const RECT& area, const ChildWindow& over) const;

  // The procedure of the forms' window classes.
  using WindowProcedure::Procedure;

 private:
  friend WindowProcedure;

  // Binds the form itself, and the controls that have no window of their own.
  class FormBinding : public Binding {
   public:
    explicit FormBinding(FormWindow& owner) : owner_(owner) {}
    void Changed(Property property) override { owner_.FormChanged(property); }

   private:
    FormWindow& owner_;
  };
  // A timer starts and stops as it is enabled.
  class TimerBinding : public Binding {
   public:
    TimerBinding(FormWindow& owner, std::size_t index) : owner_(owner), index_(index) {}
    void Changed(Property) override { owner_.TimerChanged(index_); }

   private:
    FormWindow& owner_;
    std::size_t index_;
  };
  // Menus and lines: nothing on screen follows their properties. A popup menu is
  // built afresh from its entries each time it is shown.
  class InertBinding : public Binding {
   public:
    void Changed(Property) override {}
  };

  // Empty for a message the default window procedure handles.
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // The message handlers, one per message the form window takes.
  void OnCommand(int id, HWND control, UINT code);
  void OnTimer(UINT_PTR id);
  void TimerChanged(std::size_t index);
  void OnButtonUp(std::int16_t button, UINT keys, POINT point);
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  // A sizeable form: its controls follow the edges, and it grows no smaller than designed.
  void OnSize();
  void OnGetMinMaxInfo(MINMAXINFO& limits) const;
  // The form's window menu entries, below the system's.
  void AddWindowMenu(const Menu& menu);
  void EnableWindowMenu(bool enabled);
  void OnPaint();
  // The rules, and with area given its background too, clipped to what opaque children
  // leave free; area null: the whole client area of a paint message.
  void PaintSurface(HDC dc, const RECT* area) const;
  // Null lets the default colours stand.
  HBRUSH OnCtlColorStatic(HDC dc, HWND control);
  void OnClose();
  void OnActivate(UINT state);
  void OnSetFocus();
  // Whether a WM_NCDESTROY is the real end of the window rather than one sent or posted by
  // another program.
  bool ReallyDestroyed() const;
  void OnNcDestroy();

  void CreateChildren(HINSTANCE instance);
  void PlaceWindow(HWND owner);
  // The window rectangle beside owner, wholly on its monitor's work area.
  RECT BesideOwner(const RECT& ownerRect, HWND owner) const;
  void PlaceChildren();
  // The form's font at the current DPI, fitted to the widest texts of its controls at
  // their places.
  UniqueFont MakeFormFont();
  void ApplyFont();
  // The window size that gives the form's client area at the current DPI.
  SIZE OuterSize() const;
  RECT OuterRectAt(POINT clientOrigin) const;
  ChildWindow* FindChild(HWND window) const;
  // The window of a control, or null.
  HWND WindowOf(const Control* control) const;
  HWND FirstTabStop() const;
  // Tab and Shift+Tab stop only at controls in view, and the focus never stays on one that
  // has left the view: Space would tick a box the user cannot see.
  void KeepKeyboardInView();
  // The focus, or the focus to come back to, moved off a control out of view.
  HWND InViewFocus(HWND focus) const;

  FormHost& host_;
  Form* form_;  // null once closed
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  UniqueFont font_;
  int lineHeight_ = 0;
  FormBinding formBinding_{*this};
  InertBinding inertBinding_;
  // In z-order, topmost first: the focusable controls in tab order, then the labels with
  // the last registered on top.
  std::vector<std::unique_ptr<ChildWindow>> children_;
  std::vector<const Line*> lines_;
  std::vector<Timer*> timers_;
  std::deque<TimerBinding> timerBindings_;
  HWND savedFocus_ = nullptr;
  // How far a sizeable form is larger than its design, in pixels.
  SIZE grown_{};
  // Declared after everything the window's messages may use, so it goes first.
  UniqueWindow window_;
  // By timer, those running.
  std::vector<std::optional<WindowTimer>> runningTimers_;
};

}  // namespace vantrel::toolkit::win32
