// What the inspector's tick and report cost on the real window manager, measured side by
// side in one process against the bare user32 calls they cannot do without: a real form on
// the real desktop, over windows of this program's own, with the cursor on one of them.
//
// Each figure is the median of several batches; the form's batches and the bare ones take
// turns, so drift and noise fall on both alike. No message is pumped while a batch runs, so
// the form's own timer and paints stay out of the figures unless a row says otherwise.
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "accessibility/win32/win32_accessibility.h"
#include "common/decimal_text.h"
#include "common/utf.h"
#include "common/win32_handle.h"
#include "inspector/frm_main.h"
#include "inspector/frm_main_layout.h"
#include "tests/windows/support/pump.h"
#include "toolkit/win32/win32_desktop.h"
#include "toolkit/win32/win32_resources.h"
#include "window_system/win32/win32_window_system.h"

namespace vantrel {
namespace {

using window_system::kTextBufferLength;
using window_system::kTextQueryCount;
using window_system::win32::Win32WindowSystem;

using toolkit::win32::UniqueWindow;
using toolkit::win32::WindowClass;

constexpr int kBatches = 11;
// A batch of the form's calls lasts at least this long, so the clock's grain is nothing.
constexpr double kBatchNanoseconds = 20e6;
constexpr int kLabelCount = inspector::kLabel1Count;
constexpr DWORD kStartTimeoutMs = 10'000;

// --- timing ---

std::int64_t Ticks() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double TicksPerNanosecond() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(frequency.QuadPart) / 1e9;
}

template <typename Call>
double NanosecondsPerCall(Call& call, int iterations) {
  const std::int64_t start = Ticks();
  for (int i = 0; i < iterations; ++i) call();
  const std::int64_t elapsed = Ticks() - start;
  return static_cast<double>(elapsed) / TicksPerNanosecond() / iterations;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Figures {
  double form = 0;  // nanoseconds per call
  double bare = 0;
  int iterations = 0;
};

template <typename Measured, typename Bare>
Figures Compare(Measured& form, Bare& bare) {
  int iterations = 8;
  while (NanosecondsPerCall(form, iterations) * iterations < kBatchNanoseconds) iterations *= 2;
  std::vector<double> forms;
  std::vector<double> bares;
  for (int batch = 0; batch < kBatches; ++batch) {
    if (batch % 2 == 0) {
      forms.push_back(NanosecondsPerCall(form, iterations));
      bares.push_back(NanosecondsPerCall(bare, iterations));
    } else {
      bares.push_back(NanosecondsPerCall(bare, iterations));
      forms.push_back(NanosecondsPerCall(form, iterations));
    }
  }
  return {Median(forms), Median(bares), iterations};
}

// --- the window system, with a record of the report's queries when one is wanted ---

enum class Query { GetWindowText, GetClassName, GetWindowRect, GetParent, IsWindowVisible };

struct QueryCall {
  Query query;
  HWND window;
  friend bool operator==(const QueryCall&, const QueryCall&) = default;
};

const char* NameOf(Query query) {
  switch (query) {
    case Query::GetWindowText:
      return "GetWindowTextW";
    case Query::GetClassName:
      return "GetClassNameW";
    case Query::GetWindowRect:
      return "GetWindowRect";
    case Query::GetParent:
      return "GetParent";
    case Query::IsWindowVisible:
      return "IsWindowVisible";
  }
  return "?";
}

// The real user32 window system. Every report asks for the class of the window it is
// about, so counting those tells whether a tick made one; the tick's own two calls pass
// through untouched. While recording, the report's queries are kept in order.
class RecordingWindowSystem : public Win32WindowSystem {
 public:
  WindowHandle GetParent(WindowHandle window) override {
    Note(Query::GetParent, window);
    return Win32WindowSystem::GetParent(window);
  }
  std::string GetWindowTextW(WindowHandle window) override {
    Note(Query::GetWindowText, window);
    return Win32WindowSystem::GetWindowTextW(window);
  }
  std::string GetClassNameW(WindowHandle window) override {
    ++classQueries_;
    Note(Query::GetClassName, window);
    return Win32WindowSystem::GetClassNameW(window);
  }
  void GetWindowRect(WindowHandle window, Rect& rect) override {
    Note(Query::GetWindowRect, window);
    Win32WindowSystem::GetWindowRect(window, rect);
  }
  bool IsWindowVisible(WindowHandle window) override {
    Note(Query::IsWindowVisible, window);
    return Win32WindowSystem::IsWindowVisible(window);
  }

  std::int64_t ClassQueries() const { return classQueries_; }
  void StartRecording() {
    recorded_.clear();
    recording_ = true;
  }
  std::vector<QueryCall> StopRecording() {
    recording_ = false;
    return std::move(recorded_);
  }

 private:
  void Note(Query query, WindowHandle window) {
    if (recording_) recorded_.push_back({query, ToHwnd(window)});
  }

  std::int64_t classQueries_ = 0;
  bool recording_ = false;
  std::vector<QueryCall> recorded_;
};

// --- the bare calls ---

// Rounds of queries, one round per call in turn, straight to user32 with the report's
// buffer sizes. The results go to a sink the compiler must keep.
struct BareQueries {
  std::vector<std::vector<QueryCall>> rounds;
  std::uintptr_t sink = 0;
  std::size_t next = 0;

  void operator()() {
    wchar_t text[kTextBufferLength];
    RECT rect{};
    for (const QueryCall& call : rounds[next]) {
      switch (call.query) {
        case Query::GetWindowText:
          sink += static_cast<std::uintptr_t>(::GetWindowTextW(call.window, text, kTextQueryCount));
          break;
        case Query::GetClassName:
          sink += static_cast<std::uintptr_t>(::GetClassNameW(call.window, text, kTextQueryCount));
          break;
        case Query::GetWindowRect:
          sink += static_cast<std::uintptr_t>(::GetWindowRect(call.window, &rect));
          break;
        case Query::GetParent:
          sink += reinterpret_cast<std::uintptr_t>(::GetParent(call.window));
          break;
        case Query::IsWindowVisible:
          sink += static_cast<std::uintptr_t>(::IsWindowVisible(call.window));
          break;
      }
    }
    next = (next + 1) % rounds.size();
  }
};

// What the toolkit does to show a label's new caption: the static's new text, and for a
// transparent label its box on the form invalidated so the old text is painted over.
struct LabelWrite {
  HWND label;
  std::wstring text;
  RECT box;  // in the form's client area
  bool transparent;
};

// Rounds of label writes, one round per call in turn, each after its round of queries.
struct BareReports {
  BareQueries queries;
  std::vector<std::vector<LabelWrite>> writes;
  HWND form = nullptr;
  std::size_t next = 0;

  void operator()() {
    queries();
    for (const LabelWrite& write : writes[next]) {
      SetWindowTextW(write.label, write.text.c_str());
      if (write.transparent) {
        RedrawWindow(form, &write.box, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      }
    }
    next = (next + 1) % writes.size();
  }
};

// What a report with all three parent levels asks about a window with at least three
// parents, in its order: the window's text, class and rectangle; the parent count, which
// asks twice per step and once more at the top; then each level's parent and its answers.
std::vector<QueryCall> ReportQueries(const std::vector<HWND>& leafToTop) {
  const HWND leaf = leafToTop.front();
  std::vector<QueryCall> calls{
      {Query::GetWindowText, leaf}, {Query::GetClassName, leaf}, {Query::GetWindowRect, leaf}};
  for (std::size_t i = 0; i + 1 < leafToTop.size(); ++i) {
    calls.push_back({Query::GetParent, leafToTop[i]});
    calls.push_back({Query::GetParent, leafToTop[i]});
  }
  calls.push_back({Query::GetParent, leafToTop.back()});
  // The first level writes its class before its text and its visibility before its edges.
  const std::array<std::array<Query, 4>, 3> levels{{
      {Query::GetClassName, Query::GetWindowText, Query::IsWindowVisible, Query::GetWindowRect},
      {Query::GetWindowText, Query::GetClassName, Query::GetWindowRect, Query::IsWindowVisible},
      {Query::GetWindowText, Query::GetClassName, Query::GetWindowRect, Query::IsWindowVisible},
  }};
  for (std::size_t level = 0; level < levels.size(); ++level) {
    calls.push_back({Query::GetParent, leafToTop[level]});
    for (const Query query : levels[level]) calls.push_back({query, leafToTop[level + 1]});
  }
  return calls;
}

// --- the windows the form inspects ---

// A top-level window and a line of children, each inside the one before. The children
// go with the top-level window.
struct Chain {
  UniqueWindow top;
  std::vector<HWND> leafToTop;
  HWND Leaf() const { return leafToTop.front(); }
};

struct ChainDesign {
  const wchar_t* className;
  const char* name;
  RECT topRect;  // screen
  int inset;     // of each child in its parent, on the left and top
  int shrink;    // of each child's width and height against its parent's
  int windows;
  bool visible;  // the top-level window; the children are always shown in it
};

Chain MakeChain(const ChainDesign& design, HINSTANCE instance) {
  Chain chain;
  int width = design.topRect.right - design.topRect.left;
  int height = design.topRect.bottom - design.topRect.top;
  std::vector<HWND> topToLeaf;
  for (int i = 0; i < design.windows; ++i) {
    const bool top = i == 0;
    const std::wstring title = ToWide(std::string(design.name) + " level " + std::to_string(i));
    const DWORD style = top ? (WS_POPUP | (design.visible ? WS_VISIBLE : 0u))
                            : (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    const int x = top ? design.topRect.left : design.inset;
    const int y = top ? design.topRect.top : design.inset;
    if (!top) {
      width -= design.shrink;
      height -= design.shrink;
    }
    const HWND window =
        CreateWindowExW(0, design.className, title.c_str(), style, x, y, width, height,
                        top ? nullptr : topToLeaf.back(), nullptr, instance, nullptr);
    if (window == nullptr) return {};
    if (top) chain.top.reset(window);
    topToLeaf.push_back(window);
  }
  chain.leafToTop.assign(topToLeaf.rbegin(), topToLeaf.rend());
  return chain;
}

std::string HandleCaption(HWND window) {
  return " Window Handle: " + PadNumber(FromHwnd(window).value, 4);
}

std::array<std::string, kLabelCount> Captions(const frmMain& form) {
  std::array<std::string, kLabelCount> captions;
  for (int i = 0; i < kLabelCount; ++i) {
    captions[static_cast<std::size_t>(i)] = form.Label1[i].Caption();
  }
  return captions;
}

// Dispatches this thread's messages until done() holds or the time is up.
template <typename Condition>
bool PumpUntil(Condition done, DWORD timeoutMs) {
  return support::PumpUntil(done, support::Clock::now() + std::chrono::milliseconds(timeoutMs),
                            std::chrono::milliseconds(5));
}

void PumpPending() {
  support::PumpMessages();
}

// --- the table ---

void PrintHeader() {
  std::printf("%-52s %12s %12s %8s %8s\n", "Windows side, one process (median of batches)",
              "vantrel", "bare user32", "ratio", "target");
}

void PrintRow(const char* what, const Figures& figures, const char* target) {
  std::printf("%-52s %9.2f us %9.2f us %7.2fx %8s\n", what, figures.form / 1000,
              figures.bare / 1000, figures.form / figures.bare, target);
}

int Fail(const char* what) {
  std::fprintf(stderr, "win32 bench: %s\n", what);
  return 1;
}

int Run() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RecordingWindowSystem windows;
  accessibility::win32::Win32Accessibility accessibility;
  toolkit::win32::Win32Desktop desktop(instance);
  frmMain form(windows, accessibility, desktop);
  desktop.Show(form, nullptr);
  const HWND formWindow = ToHwnd(form.hWnd());

  std::vector<WindowClass> classes;
  for (const wchar_t* name : {L"VantrelBenchAlpha", L"VantrelBenchBravo"}) {
    try {
      classes.emplace_back(name, instance, DefWindowProcW, COLOR_WINDOW);
    } catch (const std::system_error&) {
      return Fail("RegisterClassExW failed");
    }
  }
  // Far from the form, which sits at the top left. The second chain differs from the first
  // in every answer: one more window above the four reported, so even the parent count
  // differs, and a hidden top, so every window of it reads as invisible.
  const Chain alpha =
      MakeChain({L"VantrelBenchAlpha", "Alpha", {600, 200, 1000, 500}, 20, 40, 4, true}, instance);
  const Chain bravo =
      MakeChain({L"VantrelBenchBravo", "Bravo", {630, 530, 1080, 870}, 13, 30, 5, false}, instance);
  if (!alpha.top || !bravo.top) return Fail("could not make the windows to inspect");

  // All three parent levels, ticked as the user ticks them.
  for (const int id : {inspector::kCheck1Id, inspector::kCheck2Id, inspector::kCheck3Id})
    SendMessageW(GetDlgItem(formWindow, id), BM_CLICK, 0, 0);
  if (form.Check1.Value() == 0 || form.Check2.Value() == 0 || form.Check3.Value() == 0) {
    return Fail("the check boxes did not take the clicks");
  }

  RECT leafRect{};
  GetWindowRect(alpha.Leaf(), &leafRect);
  const POINT cursor{(leafRect.left + leafRect.right) / 2, (leafRect.top + leafRect.bottom) / 2};
  SetCursorPos(cursor.x, cursor.y);
  if (WindowFromPoint(cursor) != alpha.Leaf()) return Fail("the cursor is not over the leaf");
  // The form's own timer makes the first report.
  if (!PumpUntil([&] { return form.Label1[0].Caption() == HandleCaption(alpha.Leaf()); },
                 kStartTimeoutMs)) {
    return Fail("the form never reported the window under the cursor");
  }
  PumpPending();

  // (a) A tick on the window on show. The counter is set back before each tick, so it
  // never reaches the forced refresh.
  const std::int64_t reportsBefore = windows.ClassQueries();
  auto tick = [&form] {
    form.Timer1.SetTag("1");
    form.Timer1.Fire();
  };
  std::uintptr_t tickSink = 0;
  auto bareTick = [&tickSink] {
    POINT where{};
    ::GetCursorPos(&where);
    tickSink += reinterpret_cast<std::uintptr_t>(::WindowFromPoint(where));
  };
  const Figures ticks = Compare(tick, bareTick);
  const bool ticksReported = windows.ClassQueries() != reportsBefore;

  // (b) The full report about a chain whose every answer the labels already show.
  form.LoadHandle(FromHwnd(alpha.Leaf()));
  PumpPending();
  const auto alphaCaptions = Captions(form);
  const std::vector<QueryCall> alphaQueries = ReportQueries(alpha.leafToTop);
  windows.StartRecording();
  form.LoadHandle(FromHwnd(alpha.Leaf()));
  const std::vector<QueryCall> recorded = windows.StopRecording();
  auto report = [&form, leaf = FromHwnd(alpha.Leaf())] { form.LoadHandle(leaf); };
  BareQueries bareReport{{alphaQueries}};
  const Figures unchanged = Compare(report, bareReport);
  const bool unchangedHeld = Captions(form) == alphaCaptions;

  // (c) Reports that alternate between the chains, so each rewrites every label.
  form.LoadHandle(FromHwnd(bravo.Leaf()));
  const auto bravoCaptions = Captions(form);
  int labelsChanged = 0;
  for (std::size_t i = 0; i < alphaCaptions.size(); ++i) {
    if (alphaCaptions[i] != bravoCaptions[i]) ++labelsChanged;
  }
  const std::array<WindowHandle, 2> leaves{FromHwnd(bravo.Leaf()), FromHwnd(alpha.Leaf())};
  std::size_t next = 0;
  auto changing = [&] {
    form.LoadHandle(leaves[next]);
    next ^= 1;
  };
  // The form now shows alpha's chain; the rounds go to bravo's and back, as the form's do.
  const std::vector<QueryCall> bravoQueries = ReportQueries(bravo.leafToTop);
  BareQueries bareChangingQueries{{bravoQueries, alphaQueries}};
  BareReports bareChanging{{{bravoQueries, alphaQueries}}, {{}, {}}, formWindow};
  for (int i = 0; i < kLabelCount; ++i) {
    const HWND label = GetDlgItem(formWindow, inspector::kLabel1FirstId + i);
    RECT box{};
    GetWindowRect(label, &box);
    MapWindowPoints(nullptr, formWindow, reinterpret_cast<POINT*>(&box), 2);
    const bool transparent = !form.Label1[i].Opaque();
    const auto index = static_cast<std::size_t>(i);
    bareChanging.writes[0].push_back({label, ToWide(bravoCaptions[index]), box, transparent});
    bareChanging.writes[1].push_back({label, ToWide(alphaCaptions[index]), box, transparent});
  }
  form.LoadHandle(FromHwnd(alpha.Leaf()));
  PumpPending();
  const Figures changedQueries = Compare(changing, bareChangingQueries);
  PumpPending();
  const Figures changedWrites = Compare(changing, bareChanging);
  PumpPending();

  // (c) again, each report followed at once by the repaint it causes, on both sides.
  const auto repaint = [formWindow] {
    RedrawWindow(formWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  };
  auto changingPainted = [&] {
    changing();
    repaint();
  };
  auto barePainted = [&] {
    bareChanging();
    repaint();
  };
  const Figures painted = Compare(changingPainted, barePainted);
  PumpPending();

  std::printf("report queries per report: %zu (chain of 4), %zu (chain of 5)\n",
              alphaQueries.size(), bravoQueries.size());
  std::printf("the form's report asks what the bare rows ask, in the same order: %s\n",
              recorded == alphaQueries ? "yes" : "NO");
  if (recorded != alphaQueries) {
    for (const QueryCall& call : recorded) {
      std::printf("  %s(%ld)\n", NameOf(call.query), HandleToLong(call.window));
    }
  }
  std::printf("no report during the timed ticks: %s\n", ticksReported ? "NO" : "yes");
  std::printf("labels unchanged through (b): %s; labels changed by each report in (c): %d of %d\n",
              unchangedHeld ? "yes" : "NO", labelsChanged, kLabelCount);
  std::printf("calls per batch: (a) %d, (b) %d, (c) %d, %d, %d; %d batches each\n",
              ticks.iterations, unchanged.iterations, changedQueries.iterations,
              changedWrites.iterations, painted.iterations, kBatches);
  std::printf(
      "bare user32: (a) GetCursorPos + WindowFromPoint; (b) the report's 25 queries;\n"
      "  (c1) the report's queries (25 or 27); (c2) those and the label writes, 44 x\n"
      "  SetWindowTextW + RedrawWindow of the label's box; (c3) those and the repaint\n");
  PrintHeader();
  PrintRow("(a) tick on the window on show", ticks, "<= 1.5x");
  PrintRow("(b) report, unchanged 4-deep chain, 3 levels", unchanged, "<= 3x");
  PrintRow("(c1) report changing all 44 labels", changedQueries, "");
  PrintRow("(c2) report changing all 44 labels", changedWrites, "");
  PrintRow("(c3) report changing all 44 labels, repainted", painted, "");
  std::printf("%-52s %25s %7.2fx\n", "(c) against (b)", "", changedWrites.form / unchanged.form);
  std::printf("%-52s %25s %7.2fx\n", "(c), repainted, against (b)", "",
              painted.form / unchanged.form);
  std::fflush(stdout);
  const bool valid = !ticksReported && recorded == alphaQueries && unchangedHeld &&
                     labelsChanged == kLabelCount && tickSink != 0 && bareReport.sink != 0 &&
                     bareChangingQueries.sink != 0;
  desktop.Unload(form);
  return valid ? 0 : Fail("a condition of the measurement did not hold; see above");
}

}  // namespace
}  // namespace vantrel

int main() {
  return vantrel::Run();
}
