// The accessible elements through oleacc, against another process: the provider program's
// own accessible children, its standard Button and Edit as the system answers for them, a
// provider that hangs in WM_GETOBJECT and a window that hangs altogether, and many lookups
// in a row, after which this process holds no more handles or memory than before.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accessibility/win32/win32_accessibility.h"
#include "common/win32_handle.h"
#include "tests/windows/e2e/accessible_provider.h"
#include "tests/windows/peer_windows.h"
#include "tests/windows/support/process.h"
#include "tests/windows/support/pump.h"

namespace vantrel {
namespace {

namespace provider = e2e::provider;
using accessibility::Answer;
using accessibility::Element;
using accessibility::kAnswerBound;
using accessibility::Outcome;
using accessibility::win32::Win32Accessibility;
using support::Clock;
using namespace std::chrono_literals;

// Far from where other tests put their windows.
constexpr POINT kPageAt{300, 320};
constexpr POINT kHungPageAt{300, 600};

// The other program whose window answers no message at all.
constexpr const wchar_t* kHungPeerProgram = peer_windows::kProgram;
constexpr const wchar_t* kHungPeerClass = peer_windows::kHungClass;

// The answer once there is one; Pending only when none came within timeout.
Answer Await(accessibility::Lookup& lookup, std::chrono::milliseconds timeout = 5s) {
  Answer answer;
  support::PumpUntil(
      [&] {
        answer = lookup.Poll();
        return answer.outcome != Outcome::Pending;
      },
      Clock::now() + timeout, 2ms);
  return answer;
}

// A provider process, until the test ends.
class Provider {
 public:
  Provider() = default;
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;
  ::testing::AssertionResult Start(POINT at, bool hang = false) {
    std::wstring arguments = std::to_wstring(GetCurrentProcessId()) + L" " + std::to_wstring(at.x) +
                             L" " + std::to_wstring(at.y);
    if (hang) arguments += L" --hang";
    if (!process_.Start(support::ProgramBeside(provider::kProgram), arguments)) {
      return ::testing::AssertionFailure() << "the provider did not start";
    }
    support::PumpUntil(
        [&] {
          const auto found = support::TopLevelWindows(process_.Id(), provider::kPageClass);
          page_ = found.empty() ? nullptr : found.front();
          return page_ != nullptr;
        },
        Clock::now() + 20s);
    if (page_ == nullptr) return ::testing::AssertionFailure() << "no page window";
    return ::testing::AssertionSuccess();
  }
  ~Provider() { process_.Terminate(); }

  HWND Page() const { return page_; }
  // A place in the page's client area on the screen.
  POINT OnScreen(POINT client) const {
    ClientToScreen(page_, &client);
    return client;
  }
  Rect OnScreen(const RECT& client) const {
    const POINT a = OnScreen(POINT{client.left, client.top});
    const POINT b = OnScreen(POINT{client.right, client.bottom});
    return Rect{a.x, a.y, b.x, b.y};
  }
  POINT Inside(const RECT& client) const {
    return OnScreen(POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2});
  }

 private:
  support::ChildProcess process_;
  HWND page_ = nullptr;
};

std::optional<std::string> Text(const char* text) {
  return text == nullptr ? std::nullopt : std::optional<std::string>(text);
}

class AccessibilityWin32Test : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(page.Start(kPageAt)); }

  Answer At(POINT point) { return AtWindow(WindowFromPoint(point), Point{point.x, point.y}); }
  Answer AtWindow(HWND window, std::optional<Point> point) {
    const std::unique_ptr<accessibility::Lookup> lookup =
        lookups.ElementAt(FromHwnd(window), point);
    return Await(*lookup);
  }

  Provider page;
  Win32Accessibility lookups;
};

TEST_F(AccessibilityWin32Test, EachChildOfTheProvidersPageGivesItsOwnAnswers) {
  for (std::size_t i = 0; i < provider::kChildren.size(); ++i) {
    const provider::Child& child = provider::kChildren[i];
    SCOPED_TRACE(child.name);
    const Answer answer = At(page.Inside(child.rect));
    ASSERT_EQ(answer.outcome, Outcome::Found);
    const Element& e = answer.element;
    EXPECT_EQ(e.childId, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(e.name, Text(child.name));
    ASSERT_TRUE(e.role.has_value());
    EXPECT_EQ(e.role->number, child.role);
    EXPECT_FALSE(e.role->text.empty());
    ASSERT_TRUE(e.state.has_value());
    EXPECT_EQ(e.state->bits, child.state);
    // A word for each bit that holds.
    EXPECT_EQ(e.state->words.size(), static_cast<std::size_t>(std::popcount(child.state)));
    EXPECT_EQ(e.value, Text(child.value));
    EXPECT_EQ(e.description, Text(child.description));
    EXPECT_EQ(e.defaultAction, Text(child.defaultAction));
    EXPECT_EQ(e.rectangle, page.OnScreen(child.rect));
  }
}

TEST_F(AccessibilityWin32Test, ThePageItselfByPointAndAsTheWindowsOwnObject) {
  RECT client{};
  GetClientRect(page.Page(), &client);
  for (const std::optional<Point> point :
       {std::optional<Point>(
            Point{page.OnScreen(provider::kOnPage).x, page.OnScreen(provider::kOnPage).y}),
        std::optional<Point>()}) {
    SCOPED_TRACE(point ? "at a point" : "the window's own object");
    const Answer answer = AtWindow(page.Page(), point);
    ASSERT_EQ(answer.outcome, Outcome::Found);
    EXPECT_EQ(answer.element.childId, 0);
    EXPECT_EQ(answer.element.name, provider::kPageName);
    ASSERT_TRUE(answer.element.role.has_value());
    EXPECT_EQ(answer.element.role->number, provider::kPageRole);
    ASSERT_TRUE(answer.element.state.has_value());
    EXPECT_EQ(answer.element.state->bits, 0u);
    EXPECT_EQ(answer.element.state->words.size(), 1u) << "the word for no state";
    EXPECT_EQ(answer.element.rectangle, page.OnScreen(client));
  }
}

// The system answers for standard controls; Wine gives a button's text as its name, and an
// edit's as its value.
TEST_F(AccessibilityWin32Test, AStandardButtonAndEditGiveTheSystemsAnswers) {
  const Answer button = At(page.Inside(provider::kButtonRect));
  ASSERT_EQ(button.outcome, Outcome::Found);
  EXPECT_EQ(button.element.name, "Press me");
  ASSERT_TRUE(button.element.role.has_value());
  std::printf("button: role %d (%s)\n", button.element.role->number,
              button.element.role->text.c_str());

  const Answer edit = At(page.Inside(provider::kEditRect));
  ASSERT_EQ(edit.outcome, Outcome::Found);
  EXPECT_EQ(edit.element.value, "typed text");
  ASSERT_TRUE(edit.element.role.has_value());
  EXPECT_EQ(edit.element.role->number, 42) << "editable text";
  EXPECT_TRUE(edit.element.rectangle.has_value());
}

// A provider that answers every message but WM_GETOBJECT, and a window that answers none:
// not responding within the bound; the stuck lookup holds up no other.
TEST_F(AccessibilityWin32Test, AHungTargetIsNotRespondingWithinTheBoundAndHoldsUpNoOther) {
  Provider hung;
  ASSERT_TRUE(hung.Start(kHungPageAt, true));
  support::ChildProcess peer;
  ASSERT_TRUE(peer.Start(support::ProgramBeside(kHungPeerProgram),
                         peer_windows::HungWindowArguments(GetCurrentProcessId())));
  HWND silent = nullptr;
  ASSERT_TRUE(support::PumpUntil(
      [&] {
        const auto found = support::TopLevelWindows(peer.Id(), kHungPeerClass);
        silent = found.empty() ? nullptr : found.front();
        return silent != nullptr;
      },
      Clock::now() + 20s));

  for (const HWND target : {hung.Page(), silent}) {
    const auto started = Clock::now();
    const std::unique_ptr<accessibility::Lookup> lookup =
        lookups.ElementAt(FromHwnd(target), std::nullopt);
    const Answer answer = Await(*lookup);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    std::printf("not responding after %lld ms\n", static_cast<long long>(took.count()));
    EXPECT_EQ(answer.outcome, Outcome::NotResponding);
    // The bound is kept in whole milliseconds, so it may pass up to one early.
    EXPECT_GE(took, target == silent ? 90ms : kAnswerBound - 1ms);
    EXPECT_LT(took, kAnswerBound + 150ms);
  }
  // Meanwhile the first lookup's worker still waits in the hung page.
  const Answer healthy = At(page.Inside(provider::kChildren[0].rect));
  EXPECT_EQ(healthy.outcome, Outcome::Found);
  EXPECT_EQ(healthy.element.name, provider::kChildren[0].name);
}

// Past a few stuck workers, a lookup is not responding at once rather than a new thread.
TEST_F(AccessibilityWin32Test, OnlyAFewWorkersMayBeStuckAtOnce) {
  Provider hung;
  ASSERT_TRUE(hung.Start(kHungPageAt, true));
  std::vector<std::unique_ptr<accessibility::Lookup>> stuck;
  stuck.reserve(accessibility::win32::kMostRunning);
  for (int i = 0; i < accessibility::win32::kMostRunning; ++i) {
    stuck.push_back(lookups.ElementAt(FromHwnd(hung.Page()), std::nullopt));
  }
  const auto refused = lookups.ElementAt(FromHwnd(page.Page()), std::nullopt);
  EXPECT_EQ(refused->Poll().outcome, Outcome::NotResponding);
  for (const auto& lookup : stuck) EXPECT_EQ(Await(*lookup).outcome, Outcome::NotResponding);
}

// What the system counts of this process's handles; Wine counts none (0).
long long HandleCount() {
  DWORD count = 0;
  GetProcessHandleCount(GetCurrentProcess(), &count);
  return count;
}

// The value a new handle gets: the table's first free slot, so it climbs as handles leak.
// Wine keeps no count, but gives handles so.
long long NextHandleValue() {
  const HANDLE handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const support::UniqueHandle probe(handle);
  return static_cast<long long>(reinterpret_cast<std::uintptr_t>(handle));
}

long long ThreadCount() {
  const support::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  long long count = 0;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more != FALSE;
       more = Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  return count;
}

long long WorkingSet() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long long>(counters.WorkingSetSize);
}

// Every object, string, thread and apartment of a lookup is let go.
TEST_F(AccessibilityWin32Test, TwoThousandLookupsLeaveHandlesAndMemoryFlat) {
  const POINT points[] = {page.Inside(provider::kChildren[0].rect),
                          page.Inside(provider::kChildren[2].rect),
                          page.Inside(provider::kEditRect), page.OnScreen(provider::kOnPage)};
  // On a busy machine an answer may now and then miss the bound, as it would for a user;
  // the lookup is then given up on, and what it holds must be let go all the same.
  int givenUp = 0;
  const auto lookUp = [&](int times) {
    for (int i = 0; i < times; ++i) {
      const Answer answer = At(points[i % 4]);
      if (answer.outcome == Outcome::NotResponding) {
        ++givenUp;
      } else if (answer.outcome != Outcome::Found) {
        ADD_FAILURE() << "lookup " << i << " found nothing";
        return;
      }
    }
  };
  // The libraries and the first apartment's costs come once.
  lookUp(100);
  const long long handles = HandleCount();
  const long long nextHandle = NextHandleValue();
  const long long threads = ThreadCount();
  const long long memory = WorkingSet();
  const auto started = Clock::now();
  lookUp(2000);
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  // The last worker may still be on its way out after giving its answer.
  support::PumpUntil([&] { return ThreadCount() <= threads; }, Clock::now() + 5s);
  std::printf(
      "2000 lookups in %.1f s; handles %lld -> %lld, next handle %lld -> %lld, threads %lld -> "
      "%lld, working set %lld KB -> %lld KB\n",
      seconds, handles, HandleCount(), nextHandle, NextHandleValue(), threads, ThreadCount(),
      memory / 1024, WorkingSet() / 1024);
  EXPECT_LE(HandleCount() - handles, 5);
  EXPECT_LE(NextHandleValue() - nextHandle, 5 * 4) << "handle values step by 4";
  EXPECT_LE(ThreadCount(), threads);
  EXPECT_LE(WorkingSet() - memory, 1024 * 1024);
  std::printf("%d of 2100 lookups missed the bound\n", givenUp);
  EXPECT_LE(givenUp, 210) << "at most one in ten: the rest found their element";
}

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
  vantrel::support::BecomeDpiAware();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
