#include "toolkit/headless/headless_desktop.h"

#include <algorithm>

#include "common/utf.h"

namespace vantrel::toolkit::headless {

HeadlessDesktop::HeadlessDesktop(std::function<WindowHandle(const Form&)> createWindow,
                                 std::function<void(const Form&)> destroyWindow)
    : createWindow_(std::move(createWindow)), destroyWindow_(std::move(destroyWindow)) {}

void HeadlessDesktop::Show(Form& form, Form* owner) {
  if (IsOpen(form)) return;
  form.AttachWindow(createWindow_ ? createWindow_(form) : WindowHandle{nextHandle_++});
  open_.push_back(OpenForm{&form, owner});
  form.RaiseLoad();
  // Load may have closed it again.
  if (IsOpen(form)) shown_.push_back({&form, owner});
}

void HeadlessDesktop::Unload(Form& form) {
  OpenForm* entry = Find(form);
  if (entry == nullptr || entry->unloading) return;
  entry->unloading = true;
  std::vector<Form*> owned;
  for (const OpenForm& other : open_) {
    if (other.owner == &form) owned.push_back(other.form);
  }
  for (Form* child : owned) Unload(*child);

  form.RaiseUnload();
  if (destroyWindow_) destroyWindow_(form);
  entry = Find(form);
  if (entry == nullptr) return;
  open_.erase(open_.begin() + (entry - open_.data()));
  form.AttachWindow(WindowHandle{});
  if (open_.empty()) ended_ = true;
}

bool HeadlessDesktop::IsOpen(const Form& form) const {
  return std::any_of(open_.begin(), open_.end(),
                     [&form](const OpenForm& entry) { return entry.form == &form; });
}

HeadlessDesktop::OpenForm* HeadlessDesktop::Find(const Form& form) {
  const auto it = std::find_if(open_.begin(), open_.end(),
                               [&form](const OpenForm& entry) { return entry.form == &form; });
  return it != open_.end() ? &*it : nullptr;
}

void HeadlessDesktop::PopupMenu(Form& form, Menu& menu) {
  popups_.push_back({&form, &menu});
}

void HeadlessDesktop::MsgBox(std::string_view prompt, unsigned style, std::string_view title) {
  messages_.push_back({std::string(prompt), style, std::string(title)});
}

bool HeadlessDesktop::SetClipboardText(Form& form, std::string_view text) {
  ++clipboardRequests_;
  // As on a real desktop, the clipboard needs an open window to own it.
  if (clipboardHeld_ || !IsOpen(form)) return false;
  clipboard_ = std::string(text);
  return true;
}

namespace {

void Insert(TextBox& box, std::u16string_view text) {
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
  const auto key = static_cast<char16_t>(box.RaiseKeyPress(static_cast<std::int16_t>(character)));
  if (key == 0) return;
  if (key == u'\b') {
    std::u16string content = Utf8ToUtf16(box.Text());
    if (!content.empty()) content.pop_back();
    box.UserChangedText(Utf16ToUtf8(content));
    return;
  }
  Insert(box, std::u16string_view(&key, 1));
}

void TypeText(TextBox& box, std::u16string_view characters) {
  for (char16_t c : characters) TypeCharacter(box, c);
}

void PasteText(TextBox& box, std::u16string_view text) {
  Insert(box, text);
}

}  // namespace vantrel::toolkit::headless
