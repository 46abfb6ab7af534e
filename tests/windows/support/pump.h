// Waiting on other programs while this thread's own windows keep answering: every wait
// polls with a deadline, and none is shorter than it needs to be (under Wine each wait is a
// call to the wineserver, which every program there shares).
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>

namespace vantrel::support {

using Clock = std::chrono::steady_clock;

// Dispatches the messages queued for this thread.
inline void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Asks done() until it holds or the deadline has passed, dispatching this thread's
// messages between two questions and waiting for more at most poll; true when done() held.
template <typename Condition>
bool PumpUntil(Condition done, Clock::time_point deadline,
               std::chrono::milliseconds poll = std::chrono::milliseconds(10)) {
  for (;;) {
    if (done()) return true;
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return false;
    PumpMessages();
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(std::min<Clock::duration>(left, poll));
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(wait.count()), QS_ALLINPUT);
  }
}

}  // namespace vantrel::support
