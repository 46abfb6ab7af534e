// What the Windows-side tests and benchmarks measure other programs with.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "tests/windows/support/process.h"

namespace vantrel::support {
namespace {

using namespace std::chrono_literals;

TEST(WindowsCpuTimeTest, GrowsWithThisProcesssWork) {
  const std::optional<std::chrono::nanoseconds> before = WindowsCpuTime(GetCurrentProcess());
  ASSERT_TRUE(before.has_value());
  // Busy until the count has moved on by 50 ms of CPU, for at most 20 s of a shared machine.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  std::optional<std::chrono::nanoseconds> now = before;
  volatile unsigned sink = 0;
  while (now && *now - *before < 50ms && std::chrono::steady_clock::now() < deadline) {
    for (unsigned i = 0; i < 1'000'000; ++i) sink = sink + i;
    now = WindowsCpuTime(GetCurrentProcess());
  }
  ASSERT_TRUE(now.has_value());
  EXPECT_GE(*now - *before, 50ms);
}

TEST(WindowsCpuTimeTest, NoProcessHasNoTime) {
  EXPECT_FALSE(WindowsCpuTime(nullptr).has_value());
}

}  // namespace
}  // namespace vantrel::support
