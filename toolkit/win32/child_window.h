// The window of one windowed control of a form. Each kind of control has a type of its own
// that makes its window and answers that window's notifications, colours and the control's
// property changes; the form window only routes messages to the child they concern.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "toolkit/control.h"
#include "toolkit/win32/window_procedure.h"

namespace vantrel::toolkit::win32 {

class FormWindow;

class ChildWindow : public Binding, private WindowProcedure<ChildWindow> {
 public:
  ~ChildWindow() override = default;
  ChildWindow(const ChildWindow&) = delete;
  ChildWindow& operator=(const ChildWindow&) = delete;

  // Makes the window, visible, at its box in the form's client area.
  void Create(HINSTANCE instance);

  Control& GetControl() const { return control_; }
  HWND Handle() const { return window_; }
  // The control's box in the form's client area, in twips.
  const TwipsRect& Box() const { return box_; }
  // The place in the form's client area, in pixels at the form's DPI.
  const RECT& Place() const { return place_; }
  // Moves the window to its box at the form's current DPI.
  void Reposition();
  // Only controls the keyboard can reach have a tab index.
  const std::optional<int>& TabIndex() const { return tabIndex_; }
  bool Focusable() const { return tabIndex_.has_value(); }

  // The control changed; by default nothing on screen follows it.
  void Changed(Property) override {}
  // A WM_COMMAND notification code from the window.
  virtual void OnCommand(UINT /*code*/) {}
  // A WM_NOTIFY from the window; empty leaves it to the default handling.
  virtual std::optional<LRESULT> OnNotify(const NMHDR& /*header*/) { return std::nullopt; }
  // WM_CTLCOLORSTATIC: the background brush; null lets the default colours stand.
  virtual HBRUSH OnCtlColorStatic(HDC /*dc*/) { return nullptr; }
  // A mouse button released on the form over this child's place, in the child's own
  // coordinates. Returns whether the child took it; windows that take the mouse
  // themselves never reach the form.
  virtual bool OnFormMouseUp(const MouseEvent& /*e*/) { return false; }
  // Whether the form's rules stop at this child's place.
  virtual bool HidesRules() const { return false; }
  // The part of the place the child draws on.
  virtual RECT Drawn() const { return Place(); }
  // Whether the widest text the control must show whole does so in font, at its place; a
  // control with no such text always does. measuring is a device context with font
  // selected.
  virtual bool ShowsWidestWhole(HFONT /*font*/, HDC /*measuring*/) { return true; }

 protected:
  // How the window is made: class, styles and initial text.
  struct WindowDesign {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
    std::string text;
  };

  ChildWindow(FormWindow& owner, Control& control, const TwipsRect& box,
              std::optional<int> tabIndex)
      : owner_(owner), control_(control), box_(box), tabIndex_(tabIndex) {}

  virtual WindowDesign Design() const = 0;
  // Once the window exists, for what needs its handle.
  virtual void Created() {}
  // Has the window's own messages pass OnMessage first, for a kind that needs more of its
  // window than the notifications it sends the form.
  void Subclass();
  // A message to the child's own window, once subclassed. Empty passes it on to the
  // window's class, with wParam as left here.
  virtual std::optional<LRESULT> OnMessage(UINT /*message*/, WPARAM& /*wParam*/,
                                           LPARAM /*lParam*/) {
    return std::nullopt;
  }

  FormWindow& Owner() const { return owner_; }
  // Hands a message to the window's class, as the subclassing does with those OnMessage
  // leaves alone.
  LRESULT CallClass(UINT message, WPARAM wParam, LPARAM lParam) const;

 private:
  friend WindowProcedure;

  FormWindow& owner_;
  Control& control_;
  TwipsRect box_;
  std::optional<int> tabIndex_;
  HWND window_ = nullptr;  // destroyed along with the form's window
  RECT place_{};
};

// The child window of the control's kind, not yet created; null for a control that has no
// window of its own.
std::unique_ptr<ChildWindow> MakeChildWindow(FormWindow& owner, Control& control);

}  // namespace vantrel::toolkit::win32
