// Text onto the Windows clipboard.
#pragma once

#include <windows.h>

#include <string_view>

namespace vantrel::toolkit::win32 {

// How long to wait for a clipboard that another program has open, or whose owner does not
// answer: it is tried again this far apart until the time is up, and then left alone. The
// thread is held up no longer than that and one more try.
struct ClipboardRetry {
  DWORD giveUpMs = 100;
  DWORD pauseMs = 10;
};

// Replaces the clipboard's content with text as CF_UNICODETEXT, owner owning it (the
// system offers it as ANSI and OEM text too). Returns whether the text is there. A
// clipboard that cannot be opened keeps what it held; either way nothing is left open,
// locked or allocated.
bool PutClipboardText(HWND owner, std::wstring_view text, ClipboardRetry retry = {});

}  // namespace vantrel::toolkit::win32
