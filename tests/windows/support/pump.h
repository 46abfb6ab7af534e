// Waiting on other programs while this thread's own windows keep answering: every wait
// polls with a deadline, and none is shorter than it needs to be (under Wine each wait is a
// call to the wineserver, which every program there shares).
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>

namespace vantrel::support {

using Clock = std::chrono::steady_clock;

// What a pump does with the messages it takes, besides dispatching them.
struct PumpOptions {
  // Each message goes first to IsDialogMessage of its top-level window, as in the
  // program's own loop: Tab and the arrow keys move the focus, buttons take Space.
  bool dialogKeys = false;
  // Set when a WM_QUIT was taken. A quit message is never dispatched: it would end the
  // program's loop, and a test's thread goes on after it.
  bool* quit = nullptr;
};

// Dispatches the messages queued for this thread.
inline void PumpMessages(const PumpOptions& options = {}) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      if (options.quit != nullptr) *options.quit = true;
      continue;
    }
    if (options.dialogKeys && message.hwnd != nullptr) {
      const HWND root = GetAncestor(message.hwnd, GA_ROOT);
      if (root != nullptr && IsDialogMessageW(root, &message)) continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Dispatches this thread's messages and asks done() until it holds or the deadline has
// passed, waiting for more messages at most poll between two rounds; true when done()
// held. What is queued is handled before each question, so done() sees its effects.
template <typename Condition>
bool PumpUntil(Condition done, Clock::time_point deadline,
               std::chrono::milliseconds poll = std::chrono::milliseconds(10),
               const PumpOptions& options = {}) {
  for (;;) {
    PumpMessages(options);
    if (done()) return true;
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return false;
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(std::min<Clock::duration>(left, poll));
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(wait.count()), QS_ALLINPUT);
  }
}

}  // namespace vantrel::support
