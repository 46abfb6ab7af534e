#include "tests/windows/soak/window_churn.h"

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>
#include <utility>

#include "tests/windows/support/pump.h"

namespace vantrel::soak {

namespace {

constexpr const wchar_t* kFlashClass = L"VantrelSoakFlash";
constexpr const wchar_t* kTimedClass = L"VantrelSoakTimed";
constexpr const wchar_t* kChainClass = L"VantrelSoakChain";

// Two chains of three to five: with the total fixed, the shortest length bounds both.
constexpr std::size_t kChainsWindows = 8;
constexpr std::size_t kShortestChain = 3;

// Titles of every awkward kind the report must carry: none, long beyond its buffer,
// beyond the Basic Multilingual Plane, with line breaks and with menu ampersands.
const std::array<std::wstring, 7> kTitles{
    L"",
    L"soak",
    std::wstring(300, L'W'),
    L"\u00dcn\u00efc\u00f8d\u00e9 \u2713 \u7a93 \U0001F600",
    L"two\r\nlines",
    L"&File && more",
    L"tab\there",
};

using Random = std::mt19937;

int Between(Random& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

bool OneIn(Random& random, int n) {
  return Between(random, 1, n) == 1;
}

const std::wstring& AnyTitle(Random& random) {
  return kTitles[static_cast<std::size_t>(
      Between(random, 0, static_cast<int>(kTitles.size()) - 1))];
}

// A rectangle of a random size with point inside it, not on its edge.
RECT Around(POINT point, Random& random, int smallest, int largest) {
  const int width = Between(random, smallest, largest);
  const int height = Between(random, smallest, largest);
  const int left = point.x - Between(random, 1, width - 2);
  const int top = point.y - Between(random, 1, height - 2);
  return RECT{left, top, left + width, top + height};
}

// Handles this thread's messages, then waits up to ms for more.
void Pump(int ms) {
  support::PumpMessages();
  if (ms > 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ms), QS_ALLINPUT);
}

LRESULT CALLBACK TimedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    KillTimer(window, wParam);
    DestroyWindow(window);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow(const wchar_t* className, const std::wstring& title, DWORD style, const RECT& rect,
                HWND parent) {
  return CreateWindowExW(0, className, title.c_str(), style, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// Shows a top-level window above the others; now and then activated, as a window the user
// opens would be, mostly not.
void ShowOnTop(HWND window, Random& random) {
  if (OneIn(random, 8)) {
    ShowWindow(window, SW_SHOW);
  } else {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

}  // namespace

struct WindowChurn::Shared {
  std::atomic<bool> stop{false};
  std::atomic<long long> flashed{0};
  std::atomic<long long> timed{0};
  std::atomic<long long> flashedChains{0};
  std::atomic<long long> reparented{0};
  std::atomic<long long> renamed{0};
  std::atomic<long long> moved{0};
  std::atomic<long long> hidden{0};
  std::atomic<long long> shown{0};
  std::atomic<long long> rebuilt{0};
  std::atomic<long long> raised{0};
  std::atomic<long long> failures{0};
};

namespace {

void FlashWindows(WindowChurn::Shared& shared, POINT spot, std::uint32_t seed) {
  Random random(seed);
  const auto make = [&](const wchar_t* className, DWORD style, const RECT& rect, HWND parent) {
    const HWND window = MakeWindow(className, AnyTitle(random), style, rect, parent);
    if (window == nullptr) ++shared.failures;
    return window;
  };
  // Windows waiting for their timer; this thread destroys what is left of them at the end.
  std::vector<HWND> waiting;
  while (!shared.stop) {
    const RECT rect = Around(spot, random, 20, 300);
    // Chains of three get two chances in five: a report on their lowest window takes the
    // longest, so they are the likeliest to vanish under one.
    switch (Between(random, 0, 4)) {
      case 0: {  // gone at once
        const HWND window = make(kFlashClass, WS_POPUP, rect, nullptr);
        ShowOnTop(window, random);
        DestroyWindow(window);
        ++shared.flashed;
        break;
      }
      case 1: {  // gone a few milliseconds later
        const HWND window = make(kFlashClass, WS_POPUP, rect, nullptr);
        ShowOnTop(window, random);
        Pump(Between(random, 0, 5));
        DestroyWindow(window);
        ++shared.flashed;
        break;
      }
      case 2: {  // gone when its own timer says
        const HWND window = make(kTimedClass, WS_POPUP, rect, nullptr);
        ShowOnTop(window, random);
        SetTimer(window, 1, static_cast<UINT>(Between(random, 1, 40)), nullptr);
        waiting.push_back(window);
        ++shared.flashed;
        ++shared.timed;
        break;
      }
      default: {  // a chain of three, gone with its top
        const HWND top = make(kFlashClass, WS_POPUP, rect, nullptr);
        const RECT client{0, 0, rect.right - rect.left, rect.bottom - rect.top};
        const HWND middle = make(kFlashClass, WS_CHILD | WS_VISIBLE, client, top);
        make(kFlashClass, WS_CHILD | WS_VISIBLE, client, middle);
        ShowOnTop(top, random);
        Pump(Between(random, 0, 4));
        DestroyWindow(top);
        ++shared.flashedChains;
        break;
      }
    }
    Pump(Between(random, 0, 2));
    std::erase_if(waiting, [](HWND window) { return !IsWindow(window); });
  }
  for (const HWND window : waiting) {
    // A handle may since have gone to another thread's window, which this one cannot destroy.
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) DestroyWindow(window);
  }
}

// Two chains of windows over the spot, element 0 of each top-level and every other one a
// child of the one before; this thread's alone.
class Chains {
 public:
  Chains(WindowChurn::Shared& shared, POINT spot, std::uint32_t seed)
      : shared_(shared), spot_(spot), random_(seed) {
    MakeChain(chains_[0], kChainsWindows / 2);
    MakeChain(chains_[1], kChainsWindows / 2);
  }
  ~Chains() {
    for (auto& chain : chains_) {
      if (!chain.empty()) DestroyWindow(chain.front());
    }
  }
  Chains(const Chains&) = delete;
  Chains& operator=(const Chains&) = delete;

  // One change, then this thread's messages; false once a window could not be made and
  // the chains are no longer what the changes expect.
  bool Step() {
    if (chains_[0].size() + chains_[1].size() != kChainsWindows ||
        std::min(chains_[0].size(), chains_[1].size()) < kShortestChain) {
      ++shared_.failures;
      return false;
    }
    Change();
    Pump(Between(random_, 0, 3));
    return true;
  }

 private:
  using Chain = std::vector<HWND>;

  void Change() {
    switch (Between(random_, 0, 9)) {
      case 0:
      case 1:
        Reparent();
        break;
      case 2:
        SetWindowTextW(AnyWindow(), AnyTitle(random_).c_str());
        ++shared_.renamed;
        break;
      case 3:
      case 4:
        Move(AnyWindow());
        break;
      case 5:
        HideOrShow();
        break;
      case 6:
        Rebuild();
        break;
      case 7: {
        SetWindowPos(chains_[static_cast<std::size_t>(Between(random_, 0, 1))].front(), HWND_TOP, 0,
                     0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ++shared_.raised;
        break;
      }
      default:
        // A whole chain anew now and then, top-level window and all.
        if (OneIn(random_, 4)) {
          auto& chain = chains_[static_cast<std::size_t>(Between(random_, 0, 1))];
          const std::size_t length = chain.size();
          DestroyWindow(chain.front());
          chain.clear();
          MakeChain(chain, length);
          ++shared_.rebuilt;
        } else {
          SetWindowTextW(AnyWindow(), AnyTitle(random_).c_str());
          ++shared_.renamed;
        }
        break;
    }
  }

  void MakeChain(Chain& chain, std::size_t length) {
    const RECT rect = Around(spot_, random_, 200, 400);
    const HWND top = MakeWindow(kChainClass, AnyTitle(random_), WS_POPUP, rect, nullptr);
    if (top == nullptr) return;
    chain.push_back(top);
    Extend(chain, length);
    ShowOnTop(top, random_);
  }

  // Children over the spot, each in the one before, until the chain has length windows.
  void Extend(Chain& chain, std::size_t length) {
    while (chain.size() < length) {
      const HWND parent = chain.back();
      const HWND child =
          MakeWindow(kChainClass, AnyTitle(random_), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                     Covering(parent), parent);
      if (child == nullptr) return;
      chain.push_back(child);
    }
  }

  // A place in parent's client area over the spot, as far as the parent reaches.
  RECT Covering(HWND parent) {
    POINT inside = spot_;
    ScreenToClient(parent, &inside);
    return Around(inside, random_, 20, 250);
  }

  HWND AnyWindow() {
    auto& chain = chains_[static_cast<std::size_t>(Between(random_, 0, 1))];
    return chain[static_cast<std::size_t>(Between(random_, 0, static_cast<int>(chain.size()) - 1))];
  }

  // The lower part of a chain, with its children, goes under the end of the other chain.
  void Reparent() {
    const std::size_t from = chains_[0].size() > kShortestChain ? 0 : 1;
    Chain& source = chains_[from];
    Chain& target = chains_[1 - from];
    const std::size_t moving = static_cast<std::size_t>(
        Between(random_, 1, static_cast<int>(source.size() - kShortestChain)));
    const std::size_t first = source.size() - moving;
    SetParent(source[first], target.back());
    const RECT place = Covering(target.back());
    SetWindowPos(source[first], nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    target.insert(target.end(), source.begin() + static_cast<std::ptrdiff_t>(first), source.end());
    source.resize(first);
    ++shared_.reparented;
  }

  // Mostly to another place over the spot; now and then away from it.
  void Move(HWND window) {
    const HWND parent = GetParent(window);
    RECT place{};
    if (OneIn(random_, 4)) {
      POINT away{spot_.x + 600, spot_.y + 600};
      if (parent != nullptr) ScreenToClient(parent, &away);
      place = Around(away, random_, 20, 100);
    } else if (parent != nullptr) {
      place = Covering(parent);
    } else {
      place = Around(spot_, random_, 200, 400);
    }
    SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ++shared_.moved;
  }

  // Hides a window on show or shows a hidden one, either as likely: picking any window
  // would leave most of them hidden, as rebuilt windows come shown.
  void HideOrShow() {
    std::vector<HWND> hidden;
    for (const Chain& chain : chains_) {
      for (const HWND window : chain) {
        if ((GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) == 0) hidden.push_back(window);
      }
    }
    if (!hidden.empty() && OneIn(random_, 2)) {
      ShowWindow(hidden[static_cast<std::size_t>(
                     Between(random_, 0, static_cast<int>(hidden.size()) - 1))],
                 SW_SHOWNA);
      ++shared_.shown;
    } else {
      const HWND window = AnyWindow();
      if ((GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) == 0) return;
      ShowWindow(window, SW_HIDE);
      ++shared_.hidden;
    }
  }

  // The windows below some level of a chain, destroyed and made anew: new handles.
  void Rebuild() {
    Chain& chain = chains_[static_cast<std::size_t>(Between(random_, 0, 1))];
    const std::size_t length = chain.size();
    const std::size_t first =
        static_cast<std::size_t>(Between(random_, 1, static_cast<int>(length) - 1));
    DestroyWindow(chain[first]);
    chain.resize(first);
    Extend(chain, length);
    ++shared_.rebuilt;
  }

  WindowChurn::Shared& shared_;
  POINT spot_;
  Random random_;
  std::array<Chain, 2> chains_;
};

void ChangeChains(WindowChurn::Shared& shared, POINT spot, std::uint32_t seed) {
  Chains chains(shared, spot, seed);
  while (!shared.stop && chains.Step()) {
  }
}

}  // namespace

std::string ChurnCounts::Describe() const {
  return std::to_string(flashed) + " windows flashed (" + std::to_string(timed) +
         " by their own timer), " + std::to_string(flashedChains) + " chains of 3 flashed, " +
         std::to_string(reparented) + " re-parentings, " + std::to_string(renamed) + " renames, " +
         std::to_string(moved) + " moves, " + std::to_string(hidden) + " hides, " +
         std::to_string(shown) + " shows, " + std::to_string(rebuilt) + " rebuilds, " +
         std::to_string(raised) + " raises";
}

WindowChurn::WindowChurn(POINT spot, std::uint32_t seed) : shared_(std::make_unique<Shared>()) {
  const std::array<std::pair<const wchar_t*, WNDPROC>, 3> kinds{{
      {kFlashClass, DefWindowProcW},
      {kTimedClass, TimedProcedure},
      {kChainClass, DefWindowProcW},
  }};
  for (const auto& [name, procedure] : kinds) {
    classes_.emplace_back(
        name, support::ClassArgs{.procedure = procedure,
                                 .background = support::SystemColourBrush(COLOR_WINDOW)});
    if (!classes_.back().Registered()) throw std::runtime_error("RegisterClassExW failed");
  }
  threads_.emplace_back(FlashWindows, std::ref(*shared_), spot, seed);
  threads_.emplace_back(ChangeChains, std::ref(*shared_), spot, seed + 1);
}

WindowChurn::~WindowChurn() {
  Stop();
}

void WindowChurn::Stop() {
  shared_->stop = true;
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

ChurnCounts WindowChurn::Counts() const {
  const Shared& s = *shared_;
  return {s.flashed, s.timed, s.flashedChains, s.reparented, s.renamed, s.moved,
          s.hidden,  s.shown, s.rebuilt,       s.raised,     s.failures};
}

}  // namespace vantrel::soak
