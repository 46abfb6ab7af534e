// The accessible elements through the system's accessibility interface (oleacc.dll), each
// lookup on a worker thread of its own with its own COM apartment: the target may take
// its time or hang, and no form waits for it. A worker whose target hangs is left to
// finish by itself; at most a few are let run at once, and past them a lookup is not
// responding at once. The libraries are loaded at the first lookup, not at the start.
#pragma once

#include <memory>
#include <optional>

#include "accessibility/accessibility.h"

namespace vantrel::accessibility::win32 {

// How many lookups may still run at once (given up on, in hung targets) before the next
// is refused.
inline constexpr int kMostRunning = 4;

class Win32Accessibility : public Accessibility {
 public:
  Win32Accessibility();
  // Running workers keep what they use; the program may end while they run.
  ~Win32Accessibility() override;
  Win32Accessibility(const Win32Accessibility&) = delete;
  Win32Accessibility& operator=(const Win32Accessibility&) = delete;

  std::unique_ptr<Lookup> ElementAt(WindowHandle window, std::optional<Point> point) override;

  // What the workers share with this object.
  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace vantrel::accessibility::win32
