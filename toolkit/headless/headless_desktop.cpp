#include "toolkit/headless/headless_desktop.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "common/utf.h"

namespace vantrel::toolkit::headless {

KeyboardFocus::KeyboardFocus(Form& form) : form_(form) {
  form_.Bind(this);
}

void KeyboardFocus::Changed(Property property) {
  // The focus is still null while Load runs, so a height set there moves nothing; Show picks the
  // first stop afterwards.
  if (property != Property::ClientHeight || focus_ == nullptr) return;
  const std::vector<Control*> stops = form_.TabStops();
  // Focus that is still among the stops stays put, even if the height change brought new stops
  // into view.
  if (std::find(stops.begin(), stops.end(), focus_) == stops.end()) {
    focus_ = form_.NearestTabStop(*focus_);
  }
}

HeadlessDesktop::HeadlessDesktop(std::function<WindowHandle(const Form&)> createWindow,
                                 std::function<void(const Form&)> destroyWindow)
    : createWindow_(std::move(createWindow)), destroyWindow_(std::move(destroyWindow)) {}

void HeadlessDesktop::Show(Form& form, Form* owner) {
  open_.Show(
      form, owner,
      [this, &form] {
        // Runs before Load, so the form's Load handler already finds a window handle.
        form.AttachWindow(createWindow_ ? createWindow_(form) : WindowHandle{nextHandle_++});
        return std::make_unique<KeyboardFocus>(form);
      },
      [this](const Open::Entry& entry) {
        // Reached only when the form is still open after Load, so a form that unloads itself there
        // is not recorded.
        shown_.push_back({entry.form, entry.owner});
        const std::vector<Control*> stops = entry.form->TabStops();
        entry.window->MoveTo(stops.empty() ? nullptr : stops.front());
      });
}

void HeadlessDesktop::Unload(Form& form) {
  open_.Unload(form, [this](Open::Entry& closed) {
    // The entry has already left the list here, which is why Empty() is true for the last form.
    // The handle is cleared only after destroyWindow_, which can still read it from the form.
    closed.window->Close();
    if (destroyWindow_) destroyWindow_(*closed.form);
    closed.form->AttachWindow(WindowHandle{});
    if (open_.Empty()) ended_ = true;
  });
}

bool HeadlessDesktop::IsOpen(const Form& form) const {
  return open_.Contains(form);
}

void HeadlessDesktop::PopupMenu(Form& form, Menu& menu) {
  // No entry is chosen here; a choice is played by calling the form's MenuCommand. The place stays
  // empty, which stands for the mouse position.
  popups_.push_back({&form, &menu});
}

void HeadlessDesktop::PopupMenuAt(Form& form, Menu& menu, TwipsPoint at) {
  popups_.push_back({&form, &menu, at});
}

void HeadlessDesktop::MsgBox(std::string_view prompt, unsigned style, std::string_view title) {
  // Copied, because the views need not outlive the call.
  messages_.push_back({std::string(prompt), style, std::string(title)});
}

bool HeadlessDesktop::SetClipboardText(Form& form, std::string_view text) {
  // Counted before the checks, so refused requests count too.
  ++clipboardRequests_;
  // As on a real desktop, the clipboard needs an open window to own it.
  if (clipboardHeld_ || !IsOpen(form)) return false;
  clipboard_ = std::string(text);
  return true;
}

bool HeadlessDesktop::Highlight(const Rect& screen) {
  // The overlap with the screen: on the default one, a rectangle from 1900 to 2000 across is
  // recorded as 1900 to 1920. One that starts at 1920 has no width left and is refused.
  const Rect shown{std::max(screen.Left, screen_.Left), std::max(screen.Top, screen_.Top),
                   std::min(screen.Right, screen_.Right), std::min(screen.Bottom, screen_.Bottom)};
  if (shown.Left >= shown.Right || shown.Top >= shown.Bottom) return false;
  highlights_.push_back(shown);
  return true;
}

const Control* HeadlessDesktop::Focus(const Form& form) const {
  const Open::Entry* entry = open_.Find(form);
  return entry != nullptr ? entry->window->Get() : nullptr;
}

void HeadlessDesktop::PressKey(Form& form, std::int16_t keyCode, std::int16_t shift) {
  Open::Entry* entry = open_.Find(form);
  // A handler that opens another form can make the list reallocate, so this entry pointer must not
  // be used after KeyDown.
  if (entry == nullptr || !form.Enabled() || form.KeyDown(keyCode, shift)) return;
  // The form's handler may have closed it.
  entry = open_.Find(form);
  if (entry == nullptr) return;
  KeyboardFocus& focus = *entry->window;
  if (keyCode == kKeyTab && (shift == 0 || shift == kShiftMask)) {
    const std::vector<Control*> stops = form.TabStops();
    if (stops.empty()) return;
    const auto at = std::find(stops.begin(), stops.end(), focus.Get());
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    const std::ptrdiff_t step = shift == 0 ? 1 : -1;
    // From no focus, Tab goes to the first stop and Shift+Tab to the last.
    const std::ptrdiff_t from = at != stops.end() ? at - stops.begin() : (shift == 0 ? -1 : 0);
    // Adding count keeps the dividend from going negative, since % keeps its sign. With three
    // stops, Tab from the last gives (2 + 1 + 3) % 3 = 0 and Shift+Tab from the first (0 - 1 + 3)
    // % 3 = 2.
    const std::ptrdiff_t next = (from + step + count) % count;
    focus.MoveTo(stops[static_cast<std::size_t>(next)]);
  } else if (keyCode == kKeySpace && shift == 0 && focus.Get() != nullptr) {
    Control& focused = *focus.Get();
    if (focused.Kind() == ControlKind::CheckBox) static_cast<CheckBox&>(focused).UserClick();
    if (focused.Kind() == ControlKind::CommandButton) {
      static_cast<CommandButton&>(focused).RaiseClick();
    }
  } else if (keyCode == kKeyReturn && shift == 0 && focus.Get() != nullptr &&
             focus.Get()->Kind() == ControlKind::CommandButton) {
    // The dialog manager makes the button with the focus the one Enter presses.
    static_cast<CommandButton&>(*focus.Get()).RaiseClick();
  }
}

namespace {

// Works in UTF-16 because MaxLength counts those units; a MaxLength of 0 sets no limit. With a
// limit of 5 and "abc" in the box, "wxyz" is cut to "wx"; content already over the limit leaves
// room for nothing.
void Insert(TextBox& box, std::u16string_view text) {
  if (box.Locked()) return;
  std::u16string content = Utf8ToUtf16(box.Text());
  if (box.MaxLength() > 0) {
    const std::size_t room = content.size() < static_cast<std::size_t>(box.MaxLength())
                                 ? static_cast<std::size_t>(box.MaxLength()) - content.size()
                                 : 0;
    text = text.substr(0, room);
  }
  content.append(text);
  box.UserChangedText(Utf16ToUtf8(content));
}

}  // namespace

void TypeCharacter(TextBox& box, char16_t character) {
  // KeyPress comes before the lock check, so a locked box raises it too. What it returns replaces
  // the character, and 0 drops it.
  const auto key = static_cast<char16_t>(box.RaiseKeyPress(static_cast<std::int16_t>(character)));
  if (key == 0) return;
  if (key == u'\b') {
    if (box.Locked()) return;
    std::u16string content = Utf8ToUtf16(box.Text());
    if (!content.empty()) content.pop_back();
    box.UserChangedText(Utf16ToUtf8(content));
    return;
  }
  Insert(box, std::u16string_view(&key, 1));
}

void TypeText(TextBox& box, std::u16string_view characters) {
  // One by one, so each KeyPress handler sees the text left by the character before.
  for (char16_t c : characters) TypeCharacter(box, c);
}

void PasteText(TextBox& box, std::u16string_view text) {
  Insert(box, text);
}

void ClickItem(TreeView& tree, std::int64_t key) {
  if (tree.Find(key) != nullptr) tree.UserSelected(key);
}

void DoubleClickItem(TreeView& tree, std::int64_t key) {
  if (tree.Find(key) == nullptr) return;
  tree.UserSelected(key);
  tree.UserDoubleClicked();
}

void ToggleItem(TreeView& tree, std::int64_t key) {
  const TreeItem* item = tree.Find(key);
  if (item != nullptr && !item->children.empty()) tree.UserExpanded(key, !tree.Expanded(key));
}

void ScrollToItem(TreeView& tree, std::int64_t key) {
  if (tree.Find(key) != nullptr) tree.UserScrolled(key);
}

}  // namespace vantrel::toolkit::headless
