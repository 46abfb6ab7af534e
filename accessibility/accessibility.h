// What the program asks of the platform's accessibility interface: the accessible element
// at a point, or a window's own object, with its name, role, state and place. Such a query
// sends the target a message and waits for it, so it is asked for here and answered later:
// a form polls its lookup (from a timer) and never waits on it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/types.h"

namespace vantrel::accessibility {

// How long a lookup may take before it is given up as not responding.
inline constexpr std::chrono::milliseconds kAnswerBound{250};

struct Role {
  std::int32_t number = 0;
  std::string text{};  // as the system writes it: "push button"
};

struct State {
  std::uint32_t bits = 0;
  std::vector<std::string> words{};  // the system's text of each bit that holds, lowest first
};

// What an element gives; empty where it gives nothing (or its call failed).
struct Element {
  std::optional<std::string> name{};
  std::optional<Role> role{};
  std::optional<State> state{};
  std::optional<std::string> value{};
  std::optional<std::string> description{};
  std::optional<std::string> defaultAction{};
  std::optional<Rect> rectangle{};  // on the screen, physical pixels
  std::int32_t childId = 0;         // 0: the object itself, not one of its simple children
};

enum class Outcome {
  Pending,        // no answer yet, and the bound has not passed
  Found,          // element holds the answer
  None,           // the target gave no element
  NotResponding,  // the target is hung, or gave no answer within the bound
};

struct Answer {
  Outcome outcome = Outcome::Pending;
  Element element{};
};

// One request. Dropping it gives up waiting; whatever still works on it finishes by itself.
class Lookup {
 public:
  virtual ~Lookup() = default;
  // The answer as far as it is known now; never waits.
  virtual Answer Poll() = 0;
};

class Accessibility {
 public:
  virtual ~Accessibility() = default;
  // Starts looking up the element at a screen point (which lies in window), or, with no
  // point, window's own object (its client area). Returns at once.
  virtual std::unique_ptr<Lookup> ElementAt(WindowHandle window, std::optional<Point> point) = 0;
};

}  // namespace vantrel::accessibility
