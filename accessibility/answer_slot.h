// Where a lookup's answer waits for its form: given once, from any thread, and read by the
// form's polling, which takes a lookup with no answer past the bound as not responding.
#pragma once

#include <chrono>
#include <mutex>
#include <utility>

#include "accessibility/accessibility.h"

namespace vantrel::accessibility {

class AnswerSlot {
 public:
  // startedAt and every later now are on the same clock, whichever the caller keeps.
  explicit AnswerSlot(std::chrono::milliseconds startedAt) : startedAt_(startedAt) {}

  // The first answer stands; later ones are dropped.
  void Give(Answer answer) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (answer_.outcome == Outcome::Pending) answer_ = std::move(answer);
  }

  // Once given up, a lookup stays given up: an answer that comes later is dropped.
  Answer Take(std::chrono::milliseconds now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (answer_.outcome == Outcome::Pending && now - startedAt_ >= kAnswerBound) {
      answer_.outcome = Outcome::NotResponding;
    }
    return answer_;
  }

 private:
  const std::chrono::milliseconds startedAt_;
  std::mutex mutex_;
  Answer answer_{};
};

}  // namespace vantrel::accessibility
