// Windows that come and go under one spot of the screen, many times a second, for the
// inspector to report on while they change under it. Threads of their own make them and
// pump their messages, so the test's thread stays free to watch the program.
//
// One thread flashes windows: top-level windows, and chains of three, that appear over the
// spot and are destroyed at once, a few milliseconds later, or by a timer of their own 1 to
// 40 ms on; many vanish while a report about them is under way. The other keeps two chains
// of three to five windows, each the parent of the next, over the spot, and changes them:
// moves the lower part of one chain under the other (SetParent), renames, moves, hides and
// shows windows, raises one chain above the other, and destroys and rebuilds parts of them.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/windows/support/registered_class.h"

namespace vantrel::soak {

struct ChurnCounts {
  long long flashed = 0;        // top-level windows destroyed within milliseconds
  long long timed = 0;          // of those, the ones their own timer destroyed
  long long flashedChains = 0;  // chains of three gone with their top window
  long long reparented = 0;
  long long renamed = 0;
  long long moved = 0;
  long long hidden = 0;
  long long shown = 0;
  long long rebuilt = 0;  // lower parts of a chain destroyed and made anew
  long long raised = 0;
  long long failures = 0;  // windows that could not be made

  long long Total() const {
    return flashed + flashedChains + reparented + renamed + moved + hidden + shown + rebuilt +
           raised;
  }
  std::string Describe() const;
};

class WindowChurn {
 public:
  // Starts the threads. The same seed makes the same choices, though not the same timing.
  WindowChurn(POINT spot, std::uint32_t seed);
  // Stops the threads; every window they made is gone when it returns.
  ~WindowChurn();
  WindowChurn(const WindowChurn&) = delete;
  WindowChurn& operator=(const WindowChurn&) = delete;

  void Stop();
  ChurnCounts Counts() const;

  struct Shared;

 private:
  // Declared first so the classes outlive the threads and their windows.
  std::vector<support::RegisteredClass> classes_;
  std::unique_ptr<Shared> shared_;
  std::vector<std::thread> threads_;
};

}  // namespace vantrel::soak
