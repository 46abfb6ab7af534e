// A top-level window of the toolkit with its controls and events.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/types.h"
#include "toolkit/control.h"

namespace vantrel::toolkit {

struct Font {
  std::string face = "Arial";
  double points = 8.25;
  int weight = 400;
  int charset = 0;
};

struct TwipsPoint {
  int x = 0;
  int y = 0;
};

// Which of a sizeable form's growing edges a control's box follows: its place moves with
// the right or lower edge, or its own right or lower edge does, so that it grows.
enum AnchorEdges : unsigned {
  kFollowRight = 1,
  kFollowBottom = 2,
  kStretchWidth = 4,
  kStretchHeight = 8,
};

struct ControlAnchor {
  std::string control;  // by name
  unsigned edges = 0;
};

struct FormArgs {
  std::string caption{};
  std::string windowClass{};  // the platform's class name, for automation and tests
  int clientWidth = 0;        // twips
  int clientHeight = 0;       // twips
  // Screen place of the client area's top-left corner; empty: centred over the owner.
  std::optional<TwipsPoint> clientOrigin{};
  // With no place of its own: beside the owner instead, to its right where there is room,
  // else to its left, else below or above it, and wholly on the work area of the owner's
  // monitor.
  bool besideOwner = false;
  Font font{};
  bool toolWindow = true;  // small title bar, close button only, fixed size
  bool showInTaskbar = false;
  // The user may make it larger than its design, not smaller; the controls named in
  // anchors follow the edges, the others stay where they are.
  bool sizeable = false;
  std::vector<ControlAnchor> anchors{};
};

class Form : public Control {
 public:
  const FormArgs& Design() const { return design_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { Change(caption_, std::move(caption), Property::Caption); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { Change(enabled_, enabled, Property::Enabled); }
  int ClientWidth() const { return design_.clientWidth; }
  int ClientHeight() const { return clientHeight_; }
  // Grows or shrinks the window at its lower edge; place and width stay.
  void SetClientHeight(int twips) { Change(clientHeight_, twips, Property::ClientHeight); }

  // The form's window as the window manager knows it; 0 while it has none.
  WindowHandle hWnd() const { return window_; }
  void AttachWindow(WindowHandle window) { window_ = window; }

  std::function<void()> onLoad;
  std::function<void()> onUnload;
  std::function<void(const MouseEvent&)> onMouseUp;
  // A key went down while the form is the active window; the form hears of it before the
  // control with the focus does. A handler that takes the key sets keyCode to 0: the key
  // then goes no further and types no character.
  std::function<void(std::int16_t& keyCode, std::int16_t shift)> onKeyDown;
  void RaiseLoad() {
    if (onLoad) onLoad();
  }
  void RaiseUnload() {
    if (onUnload) onUnload();
  }
  void RaiseMouseUp(const MouseEvent& e) {
    if (onMouseUp) onMouseUp(e);
  }

  // A menu command from the platform, by its ID. A disabled form takes no input, so it
  // ignores them too. Returns whether an entry took the command.
  bool MenuCommand(int commandId);
  // A key from the platform; a disabled form ignores it. Returns whether a handler took it.
  bool KeyDown(std::int16_t keyCode, std::int16_t shift);

  // Whether a box lies at least partly inside the client area. The keyboard reaches only
  // controls in view: a control below the lower edge cannot be seen, so the user could not
  // tell what a key does to it.
  bool InView(const TwipsRect& box) const;
  // The controls the keyboard reaches now: those with a tab index that lie in view, in tab
  // order.
  std::vector<Control*> TabStops() const;
  // Where the focus goes from control once it has left the view: the tab stop nearest
  // before it in tab order, else the first one; null when none is in view.
  Control* NearestTabStop(const Control& control) const;

  // The edges the control follows as the form grows (AnchorEdges); 0 for none.
  unsigned AnchorOf(const Control& control) const;
  // Entries the platform adds to the form's window menu (Alt+Space), below its own; null
  // for none. They reach the form as MenuCommand, and are greyed while it is disabled.
  const Menu* WindowMenu() const { return windowMenu_; }

  // Every control of the form, in the order they were made: the order of its members.
  const std::vector<Control*>& Controls() const { return controls_; }
  // The control of that name (and index, for a member of a control array), or null.
  Control* Find(std::string_view name, int index = -1) const;

 protected:
  Form(std::string name, FormArgs design);
  void SetWindowMenu(const Menu& menu) { windowMenu_ = &menu; }

 private:
  friend class Control;  // registers each control as it is made

  FormArgs design_;
  std::string caption_;
  bool enabled_ = true;
  int clientHeight_;
  WindowHandle window_;
  std::vector<Control*> controls_;
  const Menu* windowMenu_ = nullptr;
};

}  // namespace vantrel::toolkit
