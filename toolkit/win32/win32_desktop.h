// The desktop on real Win32 windows: every open form is a top-level window with a child
// window for each of its windowed controls, and Run() is the program's message loop.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "toolkit/desktop.h"
#include "toolkit/open_forms.h"
#include "toolkit/win32/clipboard.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/highlight_frame.h"
#include "toolkit/win32/win32_resources.h"

namespace vantrel::toolkit::win32 {

// Control and menu command IDs 1 and 2 are IDOK and IDCANCEL, which the dialog manager
// sends for Enter and Escape; they are taken as nothing, so no control or entry uses them.
class Win32Desktop : public Desktop, private FormHost {
 public:
  explicit Win32Desktop(HINSTANCE instance);
  // Forms still open lose their windows without an Unload event and are not touched:
  // they may be gone already.
  ~Win32Desktop() override;
  Win32Desktop(const Win32Desktop&) = delete;
  Win32Desktop& operator=(const Win32Desktop&) = delete;

  // Dispatches messages until no form is open, and returns the exit code.
  int Run();

  void Show(Form& form, Form* owner) override;
  // Forms the closing form owns close first, as their windows would go with its own.
  void Unload(Form& form) override;
  bool IsOpen(const Form& form) const override;
  void PopupMenu(Form& form, Menu& menu) override;
  void PopupMenuAt(Form& form, Menu& menu, TwipsPoint at) override;
  void MsgBox(std::string_view prompt, unsigned style, std::string_view title) override;
  // Writes on a thread of its own and returns at once.
  bool SetClipboardText(Form& form, std::string_view text) override;
  bool Highlight(const Rect& screen) override;
  // Waits until the texts handed over so far are written or given up on, at most timeoutMs;
  // whether the last one is on the clipboard, empty while it is still being written. The
  // forms' windows answer meanwhile: the writing may ask them to let go of the clipboard.
  std::optional<bool> WaitForClipboard(DWORD timeoutMs) const;

 private:
  using Open = OpenForms<std::unique_ptr<FormWindow>>;

  const DpiApi& Dpi() const override { return dpi_; }
  void CloseRequested(Form& form) override { Unload(form); }
  void WindowDestroyed(Form& form) override { Unload(form); }
  void EnterHandler() override { ++handlerDepth_; }
  void LeaveHandler() override;
  // Called by the message loop, where no handler can be running.
  void OutsideEveryHandler();

  void RegisterWindowClass(std::string_view name);
  bool IsFormWindow(HWND window) const;
  // Offers a key that goes down in a form's window to the form first; true when the form
  // took it, and the message is then neither dispatched nor translated into a character.
  // The key's release goes no further either, nor Alt's after a chord with Alt.
  bool PreviewKey(const MSG& message);
  // The popup of an open form's window, with its top-left corner at a screen point.
  void TrackMenu(Form& form, HWND window, const Menu& menu, POINT screen);

  HINSTANCE instance_;
  DpiApi dpi_;
  // Declared before the windows, so the classes are unregistered after them.
  std::vector<WindowClass> classes_;
  Open open_;
  // Windows of forms closed from inside one of their own handlers; released once the
  // outermost handler has returned.
  std::vector<std::unique_ptr<FormWindow>> closed_;
  int handlerDepth_ = 0;
  ClipboardWriter clipboard_;
  // The key a form took last, until its release has been swallowed; 0 for none.
  WPARAM takenKey_ = 0;
  // Whether a form took a key with Alt held, until Alt's release has been swallowed.
  bool swallowAltRelease_ = false;
  // Registered on the first Highlight, and kept until no frame can be left.
  std::optional<WindowClass> highlightClass_;
  // The last frame Highlight showed, windowless once it has flashed.
  std::unique_ptr<HighlightFrame> highlight_;
};

}  // namespace vantrel::toolkit::win32
