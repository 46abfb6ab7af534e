// Accessibility in memory: each window's elements as a test sets them, a clock the test
// moves, targets that answer late or never, and a log of every request.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "accessibility/accessibility.h"

namespace vantrel::accessibility::simulated {

class SimulatedAccessibility : public Accessibility {
 public:
  struct Target {
    // A point finds the last element whose rectangle holds it, else the object itself
    // (child ID 0); no point finds the object itself. None found: the target gives none.
    std::vector<Element> elements{};
    // How long the target takes to answer; empty: it never does.
    std::optional<std::chrono::milliseconds> delay = std::chrono::milliseconds{0};
  };
  struct Request {
    WindowHandle window;
    std::optional<Point> point;
  };

  std::unique_ptr<Lookup> ElementAt(WindowHandle window, std::optional<Point> point) override;

  // A window with no target set gives no element, at once.
  void SetTarget(WindowHandle window, Target target) { targets_[window] = std::move(target); }
  // Time passes for every lookup.
  void Advance(std::chrono::milliseconds by) { now_ += by; }
  std::chrono::milliseconds Now() const { return now_; }

  const std::vector<Request>& Requests() const { return requests_; }

 private:
  Answer AnswerOf(const Request& request) const;

  std::map<WindowHandle, Target> targets_;
  std::chrono::milliseconds now_{0};
  std::vector<Request> requests_;
};

}  // namespace vantrel::accessibility::simulated
