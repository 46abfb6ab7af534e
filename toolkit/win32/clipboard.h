// Text onto the Windows clipboard.
#pragma once

#include <windows.h>

#include <string_view>

namespace vantrel::toolkit::win32 {

// How long to wait for a clipboard that another program has open: it is tried this many
// times, this far apart, and then left alone; the thread is never held up for longer.
struct ClipboardRetry {
  int attempts = 10;
  DWORD pauseMs = 10;
};

// Replaces the clipboard's content with text as CF_UNICODETEXT, owner owning it (the
// system offers it as ANSI and OEM text too). Returns whether the text is there. A
// clipboard that cannot be opened keeps what it held; either way nothing is left open,
// locked or allocated.
bool PutClipboardText(HWND owner, std::wstring_view text, ClipboardRetry retry = {});

}  // namespace vantrel::toolkit::win32
