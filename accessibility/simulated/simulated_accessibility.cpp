#include "accessibility/simulated/simulated_accessibility.h"

#include <utility>

#include "accessibility/answer_slot.h"

namespace vantrel::accessibility::simulated {
namespace {

// Answers when its target's delay has passed on the simulator's clock.
class SimulatedLookup : public Lookup {
 public:
  SimulatedLookup(const SimulatedAccessibility& source, Answer answer,
                  std::optional<std::chrono::milliseconds> delay)
      : source_(source),
        answer_(std::move(answer)),
        delay_(delay),
        slot_(source.Now()),
        startedAt_(source.Now()) {}

  Answer Poll() override {
    if (delay_ && source_.Now() - startedAt_ >= *delay_) slot_.Give(answer_);
    return slot_.Take(source_.Now());
  }

 private:
  const SimulatedAccessibility& source_;
  const Answer answer_;
  const std::optional<std::chrono::milliseconds> delay_;
  AnswerSlot slot_;
  const std::chrono::milliseconds startedAt_;
};

}  // namespace

std::unique_ptr<Lookup> SimulatedAccessibility::ElementAt(WindowHandle window,
                                                          std::optional<Point> point) {
  requests_.push_back({window, point});
  const auto target = targets_.find(window);
  const std::optional<std::chrono::milliseconds> delay =
      target == targets_.end() ? std::chrono::milliseconds{0} : target->second.delay;
  return std::make_unique<SimulatedLookup>(*this, AnswerOf(requests_.back()), delay);
}

Answer SimulatedAccessibility::AnswerOf(const Request& request) const {
  const auto target = targets_.find(request.window);
  if (target == targets_.end()) return Answer{.outcome = Outcome::None};
  const Element* self = nullptr;
  const Element* hit = nullptr;
  for (const Element& element : target->second.elements) {
    if (element.childId == 0 && self == nullptr) self = &element;
    if (request.point && element.rectangle && element.rectangle->Contains(*request.point)) {
      hit = &element;
    }
  }
  const Element* found = hit != nullptr ? hit : self;
  if (found == nullptr) return Answer{.outcome = Outcome::None};
  return Answer{.outcome = Outcome::Found, .element = *found};
}

}  // namespace vantrel::accessibility::simulated
