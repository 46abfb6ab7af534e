// Text onto the Windows clipboard.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace vantrel::toolkit::win32 {

// How long to wait for a clipboard that another program has open, or whose owner does not
// answer: it is tried again this far apart until the time is up, and then left alone. The
// thread is held up no longer than that and one more try, unless the clipboard's last owner
// takes its time letting go once the clipboard is open (which the system waits for); a
// write that is not done abandonMs after it began then sets nothing.
struct ClipboardRetry {
  DWORD giveUpMs = 100;
  DWORD pauseMs = 10;
  DWORD abandonMs = 10'000;
};

// Replaces the clipboard's content with text as CF_UNICODETEXT, owner owning it (the
// system offers it as ANSI and OEM text too). Returns whether the text is there. A
// clipboard that cannot be opened keeps what it held; either way nothing is left open,
// locked or allocated. The retry's time counts from askedAt (GetTickCount64's), when the
// text was asked for; 0 is now.
bool PutClipboardText(HWND owner, std::wstring_view text, ClipboardRetry retry = {},
                      ULONGLONG askedAt = 0);

// Writes the clipboard on a thread of its own, so that no other program, however slow to
// let go of the clipboard, holds up the thread that hands the text over; the thread starts
// with the first text. Only the newest text waits: one handed over while another is still
// being written replaces any that has not been started.
class ClipboardWriter {
 public:
  explicit ClipboardWriter(ClipboardRetry retry = {});
  // A text not yet started is dropped, and a write under way is left to end by itself:
  // at the program's end nothing waits for another program.
  ~ClipboardWriter();
  ClipboardWriter(const ClipboardWriter&) = delete;
  ClipboardWriter& operator=(const ClipboardWriter&) = delete;

  // Returns at once.
  void Put(HWND owner, std::wstring text);
  // Waits until every text handed over has been written or given up on, at most timeoutMs.
  // Whether the last one is on the clipboard; empty when the writing was still going on.
  std::optional<bool> WaitUntilDone(DWORD timeoutMs) const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  // Not joinable until the first Put.
  std::thread worker_;
};

}  // namespace vantrel::toolkit::win32
