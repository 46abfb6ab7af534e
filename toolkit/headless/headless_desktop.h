// The desktop without a screen: forms open and close in memory, popup menus and message
// boxes are recorded, the clipboard is a string, and a test plays the user through the
// functions below.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/desktop.h"
#include "toolkit/open_forms.h"

namespace vantrel::toolkit::headless {

// An open form's keyboard focus, on its first tab stop once it is shown and moved off any
// control that leaves the view as the form's height changes, as a real desktop does.
class KeyboardFocus : public Binding {
 public:
  // Binds the form while it is open.
  explicit KeyboardFocus(Form& form);
  // Leaves the form alone, which may be gone already; Close() unbinds a form still there.
  ~KeyboardFocus() override = default;
  KeyboardFocus(const KeyboardFocus&) = delete;
  KeyboardFocus& operator=(const KeyboardFocus&) = delete;

  void Close() { form_.Bind(nullptr); }

  Control* Get() const { return focus_; }
  void MoveTo(Control* control) { focus_ = control; }
  void Changed(Property property) override;

 private:
  Form& form_;
  Control* focus_ = nullptr;
};

class HeadlessDesktop : public Desktop {
 public:
  struct Shown {
    const Form* form;
    const Form* owner;
  };
  struct Popup {
    const Form* form = nullptr;
    const Menu* menu = nullptr;
    // The place in the form's client area; empty: at the mouse.
    std::optional<TwipsPoint> at{};
  };
  struct Message {
    std::string prompt;
    unsigned style;
    std::string title;
  };

  // createWindow gives each form a window handle when it opens (by default, handles from
  // 0x20000 upwards); destroyWindow is told when it closes.
  explicit HeadlessDesktop(std::function<WindowHandle(const Form&)> createWindow = {},
                           std::function<void(const Form&)> destroyWindow = {});

  void Show(Form& form, Form* owner) override;
  void Unload(Form& form) override;
  bool IsOpen(const Form& form) const override;
  void PopupMenu(Form& form, Menu& menu) override;
  void PopupMenuAt(Form& form, Menu& menu, TwipsPoint at) override;
  void MsgBox(std::string_view prompt, unsigned style, std::string_view title) override;
  bool SetClipboardText(Form& form, std::string_view text) override;
  bool Highlight(const Rect& screen) override;

  const std::vector<Shown>& ShownForms() const { return shown_; }
  const std::vector<Popup>& Popups() const { return popups_; }
  const std::vector<Message>& Messages() const { return messages_; }
  // Whether the program asked to end, which it does when its last form closes.
  bool Ended() const { return ended_; }
  // Another program has the form's window destroyed (by giving it a parent that it then
  // destroys): the form is unloaded, as a real desktop does.
  void DestroyFromOutside(Form& form) { Unload(form); }

  // The control with the keyboard focus in the open form; null when none has it.
  const Control* Focus(const Form& form) const;
  // The user presses a key while the form is the active window. As on a real desktop, the
  // form hears it first; a key it leaves goes to the focused control's keyboard handling:
  // Tab and Shift+Tab move the focus through the form's tab stops, Space clicks the focused
  // check box or button, Enter the focused button. A disabled form takes no keys.
  void PressKey(Form& form, std::int16_t keyCode, std::int16_t shift = 0);

  // What the clipboard holds as text; empty while it holds none.
  const std::optional<std::string>& Clipboard() const { return clipboard_; }
  // Another program opens the clipboard and keeps it, or lets it go.
  void HoldClipboard(bool held) { clipboardHeld_ = held; }
  // How often a form asked to set the clipboard, whether or not it could.
  int ClipboardRequests() const { return clipboardRequests_; }

  // The screen, in pixels; by default 1920 by 1080 from (0, 0).
  void SetScreen(const Rect& screen) { screen_ = screen; }
  // The frames flashed, in order, each as much of its rectangle as lay on the screen.
  const std::vector<Rect>& Highlights() const { return highlights_; }

 private:
  std::function<WindowHandle(const Form&)> createWindow_;
  std::function<void(const Form&)> destroyWindow_;
  std::int32_t nextHandle_ = 0x20000;
  using Open = OpenForms<std::unique_ptr<KeyboardFocus>>;
  Open open_;
  std::vector<Shown> shown_;
  std::vector<Popup> popups_;
  std::vector<Message> messages_;
  bool ended_ = false;
  std::optional<std::string> clipboard_;
  bool clipboardHeld_ = false;
  int clipboardRequests_ = 0;
  Rect screen_{0, 0, 1920, 1080};
  std::vector<Rect> highlights_;
};

// The user's hand on a headless text box, behaving as the platform's edit box does: the
// caret stands at the end, a typed character passes KeyPress first, backspace removes the
// last character, and nothing goes past MaxLength (counted in UTF-16 units); a locked box
// keeps its text.
void TypeCharacter(TextBox& box, char16_t character);
void TypeText(TextBox& box, std::u16string_view characters);
// Paste goes round KeyPress and is cut to what still fits.
void PasteText(TextBox& box, std::u16string_view text);

// The user's hand on a headless tree: a click selects an item, a double-click selects it
// and raises DblClick, the button beside an item expands or collapses it, and the scroll
// bar brings an item to the top of the view. An item that is not there is not reached.
void ClickItem(TreeView& tree, std::int64_t key);
void DoubleClickItem(TreeView& tree, std::int64_t key);
void ToggleItem(TreeView& tree, std::int64_t key);
void ScrollToItem(TreeView& tree, std::int64_t key);

}  // namespace vantrel::toolkit::headless
