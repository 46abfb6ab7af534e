#include "toolkit/headless/headless_desktop.h"

#include "common/utf.h"

namespace vantrel::toolkit::headless {

HeadlessDesktop::HeadlessDesktop(std::function<WindowHandle(const Form&)> createWindow,
                                 std::function<void(const Form&)> destroyWindow)
    : createWindow_(std::move(createWindow)), destroyWindow_(std::move(destroyWindow)) {}

void HeadlessDesktop::Show(Form& form, Form* owner) {
  open_.Show(
      form, owner,
      [this, &form] {
        form.AttachWindow(createWindow_ ? createWindow_(form) : WindowHandle{nextHandle_++});
        return NoWindow{};
      },
      [this](const OpenForms<NoWindow>::Entry& entry) {
        shown_.push_back({entry.form, entry.owner});
      });
}

void HeadlessDesktop::Unload(Form& form) {
  open_.Unload(form, [this](OpenForms<NoWindow>::Entry& closed) {
    if (destroyWindow_) destroyWindow_(*closed.form);
    closed.form->AttachWindow(WindowHandle{});
    if (open_.Empty()) ended_ = true;
  });
}

bool HeadlessDesktop::IsOpen(const Form& form) const {
  return open_.Contains(form);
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
