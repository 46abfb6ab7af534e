// What forms ask of the windowing platform beyond their own controls: opening and closing
// forms, popup menus, message boxes and the clipboard. One implementation makes real
// windows, the other keeps everything in memory for tests.
#pragma once

#include <string_view>

#include "common/types.h"
#include "toolkit/form.h"

namespace vantrel::toolkit {

enum MessageBoxStyle : unsigned {
  kMbOk = 0x0000,
  kMbSystemModal = 0x1000,
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Creates the form's window, raises its Load event, then shows it, modeless; centred
  // over owner when the form has no place of its own. Returns once it is shown. A form
  // that Load unloads again is not shown. A form that is open already is left as it is:
  // no second Load, the same window and owner, not shown or activated again.
  virtual void Show(Form& form, Form* owner) = 0;
  // First unloads, in the order they opened, the open forms that form owns (each with its
  // own Unload event, and what it owns first), as their windows would go with its own;
  // then raises the form's Unload event, with its window still there, and destroys the
  // window. A form that is not open, or is being unloaded already (Unload called from its
  // own Unload event), is left alone. When no form is left open the program ends.
  // A form whose window is destroyed by anything else (the system, along with a parent
  // window that another program gave it) is unloaded in the same way, its window gone.
  virtual void Unload(Form& form) = 0;
  // Whether the form has a window now.
  virtual bool IsOpen(const Form& form) const = 0;
  // Shows the menu's entries as a popup at the mouse position, with the platform's default
  // alignment and no default entry. The chosen entry reaches the form as MenuCommand.
  virtual void PopupMenu(Form& form, Menu& menu) = 0;
  // The same with the menu's top-left corner at a place in the form's client area (twips):
  // for a menu opened from the keyboard, when the mouse may be anywhere.
  virtual void PopupMenuAt(Form& form, Menu& menu, TwipsPoint at) = 0;
  // Returns once the user has dismissed it.
  virtual void MsgBox(std::string_view prompt, unsigned style, std::string_view title) = 0;
  // Puts text on the clipboard as Unicode text in place of what it held, with the open
  // form as its owner. While another program holds the clipboard it tries again for a
  // moment, then gives up and leaves the clipboard as it was; nothing is shown to the user
  // either way. The writing may go on after the call returns, so that no other program
  // holds up the form: a text handed over while an earlier one is still being written
  // replaces it. Returns false when the form is not open; true when the text is on the
  // clipboard or, where the writing goes on, on its way there.
  virtual bool SetClipboardText(Form& form, std::string_view text) = 0;
  // Flashes a frame along the inside edges of a screen rectangle (in physical pixels, as
  // the window manager gives window rectangles), about three times in a second, then takes
  // it away; a new call ends the flashing of the last. The frame takes no input and never
  // the focus, and the mouse finds the window under it. The part of the rectangle off the
  // screen is left out; returns false, showing nothing, when none of it is on the screen.
  virtual bool Highlight(const Rect& screen) = 0;
};

}  // namespace vantrel::toolkit
