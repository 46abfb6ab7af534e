#include "toolkit/win32/win32_desktop.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/utf.h"
#include "toolkit/win32/shift_state.h"

namespace vantrel::toolkit::win32 {

// The toolkit's message box styles are user32's own values.
static_assert(kMbOk == static_cast<UINT>(MB_OK) &&
              kMbSystemModal == static_cast<UINT>(MB_SYSTEMMODAL));
// So are its key codes.
static_assert(kKeyTab == VK_TAB && kKeyReturn == VK_RETURN && kKeyPause == VK_PAUSE &&
              kKeyEscape == VK_ESCAPE && kKeySpace == VK_SPACE && kKeyInsert == VK_INSERT &&
              kKeyC == 'C' && kKeyP == 'P' && kKeyApps == VK_APPS && kKeyF10 == VK_F10 &&
              kKeyL == 'L' && kKeyF5 == VK_F5 && kKeyF8 == VK_F8);

Win32Desktop::Win32Desktop(HINSTANCE instance) : instance_(instance) {
  dpi_.BecomePerMonitorAware();
  // Makes sure the common controls library, whose version 6 the manifest asks for, is
  // loaded and its standard classes are registered.
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
}

Win32Desktop::~Win32Desktop() {
  // Owned windows go before their owners, which would otherwise take them along.
  open_.Clear();
  closed_.clear();
}

int Win32Desktop::Run() {
  if (open_.Empty()) return 0;
  MSG message{};
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return -1;
    OutsideEveryHandler();
    if (PreviewKey(message)) continue;
    // The dialog manager moves the focus with Tab and the arrow keys, and handles the
    // keyboard interface of the controls, for every form.
    const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root != nullptr && IsFormWindow(root) && IsDialogMessageW(root, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Win32Desktop::RegisterWindowClass(std::string_view name) {
  const std::wstring wide = ToWide(name);
  for (const WindowClass& registered : classes_) {
    if (registered.Name() == wide) return;
  }
  classes_.emplace_back(wide, instance_, &FormWindow::Procedure, COLOR_BTNFACE,
                        LoadCursorW(nullptr, IDC_ARROW));
}

void Win32Desktop::Show(Form& form, Form* owner) {
  open_.Show(
      form, owner,
      [this, &form, owner] {
        RegisterWindowClass(form.Design().windowClass);
        const Open::Entry* ownerEntry = owner != nullptr ? open_.Find(*owner) : nullptr;
        const HWND ownerWindow = ownerEntry != nullptr ? ownerEntry->window->Handle() : nullptr;
        FormHost& host = *this;
        return std::make_unique<FormWindow>(host, form, ownerWindow, instance_);
      },
      [](const Open::Entry& entry) { entry.window->Show(); });
}

void Win32Desktop::Unload(Form& form) {
  open_.Unload(form, [this](Open::Entry& closed) {
    closed.window->Close();
    // Inside a handler the window object is still on the call stack.
    if (handlerDepth_ > 0) closed_.push_back(std::move(closed.window));
    if (open_.Empty()) PostQuitMessage(0);
  });
}

void Win32Desktop::LeaveHandler() {
  if (--handlerDepth_ == 0) closed_.clear();
}

void Win32Desktop::OutsideEveryHandler() {
  // A depth above 0 here means a handler was left without its scope ending: Wine (and
  // Windows, by its exception policy) catches a fault at the edge of a window procedure
  // that runs a message sent from another thread, and carries on past every destructor in
  // between. Counting from 0 again releases the windows closed since, and every later close
  // is released as it should be.
  handlerDepth_ = 0;
  closed_.clear();
}

bool Win32Desktop::IsOpen(const Form& form) const {
  return open_.Contains(form);
}

void Win32Desktop::PopupMenu(Form& form, Menu& menu) {
  const Open::Entry* entry = open_.Find(form);
  if (entry == nullptr) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  TrackMenu(form, entry->window->Handle(), menu, cursor);
}

void Win32Desktop::PopupMenuAt(Form& form, Menu& menu, TwipsPoint at) {
  const Open::Entry* entry = open_.Find(form);
  if (entry == nullptr) return;
  const UINT dpi = entry->window->Dpi();
  POINT place{TwipsToPixels(at.x, dpi), TwipsToPixels(at.y, dpi)};
  ClientToScreen(entry->window->Handle(), &place);
  TrackMenu(form, entry->window->Handle(), menu, place);
}

void Win32Desktop::TrackMenu(Form& form, HWND window, const Menu& menu, POINT screen) {
  const UniqueMenu popup(CreatePopupMenu());
  if (!popup) return;
  for (const MenuEntry* item : menu.Entries()) {
    if (item->Caption() == "-") {
      AppendMenuW(popup.get(), MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const UINT flags = MF_STRING | (item->Checked() ? MF_CHECKED : MF_UNCHECKED);
    AppendMenuW(popup.get(), flags, static_cast<UINT_PTR>(item->CommandId()),
                ToWide(item->Caption()).c_str());
  }
  // Default alignment, left button, no default entry; the choice comes back here rather
  // than as a WM_COMMAND.
  const int command = static_cast<int>(
      TrackPopupMenu(popup.get(), TPM_RETURNCMD, screen.x, screen.y, 0, window, nullptr));
  // The menu's own message loop may have seen the form close.
  if (command != 0 && IsOpen(form)) form.MenuCommand(command);
}

void Win32Desktop::MsgBox(std::string_view prompt, unsigned style, std::string_view title) {
  const HWND active = GetActiveWindow();
  const HWND owner = active != nullptr && IsFormWindow(active) ? active : nullptr;
  MessageBoxW(owner, ToWide(prompt).c_str(), ToWide(title).c_str(), style);
}

bool Win32Desktop::SetClipboardText(Form& form, std::string_view text) {
  const Open::Entry* entry = open_.Find(form);
  if (entry == nullptr) return false;
  clipboard_.Put(entry->window->Handle(), ToWide(text));
  return true;
}

std::optional<bool> Win32Desktop::WaitForClipboard(DWORD timeoutMs) const {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (const std::optional<bool> done = clipboard_.WaitUntilDone(10)) return done;
    if (GetTickCount64() >= deadline) return std::nullopt;
    // Handles the messages other threads send this one, and leaves the rest queued.
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

bool Win32Desktop::Highlight(const Rect& screen) {
  const std::optional<RECT> place =
      OnScreen(RECT{screen.Left, screen.Top, screen.Right, screen.Bottom});
  if (!place) return false;
  highlight_.reset();
  if (!highlightClass_) {
    highlightClass_.emplace(kHighlightWindowClass, instance_, &HighlightFrame::Procedure,
                            COLOR_WINDOW);
  }
  highlight_ = std::make_unique<HighlightFrame>(instance_, *place, dpi_);
  return highlight_->Handle() != nullptr;
}

bool Win32Desktop::PreviewKey(const MSG& message) {
  const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
  // Were the release of a taken key dispatched, the window's default handling could act on
  // a key it never saw go down: the release of F10 puts a window into its menu mode, which
  // swallows the keys after it.
  if (up && takenKey_ != 0 && message.wParam == takenKey_) {
    takenKey_ = 0;
    return true;
  }
  // Nor, after a chord with Alt that a form took, does Alt's release: the default handling,
  // which never saw the chord's key go down, would take Alt as pressed alone and put the
  // window into its menu mode, where the keys after it go.
  if (up && swallowAltRelease_ && message.wParam == VK_MENU) {
    swallowAltRelease_ = false;
    return true;
  }
  // A taken key acts once however long it is held: its auto-repeats would toggle the pause
  // on and off, or open the menu again and again.
  if (down && takenKey_ != 0 && message.wParam == takenKey_ &&
      (HIWORD(message.lParam) & KF_REPEAT) != 0) {
    return true;
  }
  // System keys too (F10, and keys with Alt held): what the form leaves goes on to the
  // system, Alt+F4 and the window menu included.
  if (!down || message.hwnd == nullptr) return false;
  const HWND root = GetAncestor(message.hwnd, GA_ROOT);
  const auto& entries = open_.Entries();
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [root](const Open::Entry& e) { return e.window->Handle() == root; });
  if (it == entries.end()) return false;
  Form& form = *it->form;
  const HandlerScope scope(*this);
  const bool taken = form.KeyDown(static_cast<std::int16_t>(message.wParam), KeyShiftState());
  takenKey_ = taken ? message.wParam : 0;
  if (taken && (HIWORD(message.lParam) & KF_ALTDOWN) != 0) swallowAltRelease_ = true;
  return taken;
}

bool Win32Desktop::IsFormWindow(HWND window) const {
  const auto& entries = open_.Entries();
  return std::any_of(entries.begin(), entries.end(),
                     [window](const Open::Entry& e) { return e.window->Handle() == window; });
}

}  // namespace vantrel::toolkit::win32
