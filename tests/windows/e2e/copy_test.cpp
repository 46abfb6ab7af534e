// Ctrl+C and Ctrl+Insert on the real inspector: the user clicks its title bar once, points
// at windows and presses the keys; the report in view arrives on the clipboard, and
// nothing on screen changes.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/contact_address.h"
#include "common/utf.h"
#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/e2e/expected_report.h"
#include "tests/windows/e2e/test_windows.h"
#include "tests/windows/support/registered_class.h"

namespace vantrel::e2e {
namespace {

std::string IdleTitle() {
  return "Vantrel  -  " + std::string(ContactAddress);
}

// The clipboard this thread has open, closed when asked or at the latest when the object
// goes: a failed assertion must not leave it open for the tests after it.
class HeldClipboard {
 public:
  HeldClipboard() = default;
  ~HeldClipboard() { Close(); }
  HeldClipboard(const HeldClipboard&) = delete;
  HeldClipboard& operator=(const HeldClipboard&) = delete;
  void Close() {
    if (open_) CloseClipboard();
    open_ = false;
  }

 private:
  bool open_ = true;
};

// Another program that opens the clipboard with a window of its own and puts its text
// there, so that window owns it; then it keeps the clipboard open, or only owns it, and
// pumps no messages, for up to holdFor or until Release(). Or it owns it and pumps all
// along, but takes kSlowToLetGo over the WM_DESTROYCLIPBOARD of whoever empties it next.
// Ended on every way out, a failed assertion too.
class ClipboardHolder {
 public:
  enum class Way { KeepsItOpen, OwnsIt, SlowToLetGo };
  static constexpr Milliseconds kSlowToLetGo = 5s;
  ClipboardHolder(Way way, std::string text, Milliseconds holdFor)
      : opened_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        thread_([this, way, text = std::move(text), holdFor] { Hold(way, text, holdFor); }) {}
  ~ClipboardHolder() { Release(); }
  ClipboardHolder(const ClipboardHolder&) = delete;
  ClipboardHolder& operator=(const ClipboardHolder&) = delete;

  // Whether it holds or owns the clipboard, once it has tried.
  bool Opened() const {
    return WaitForSingleObject(opened_.get(), 10'000) == WAIT_OBJECT_0 && holding_;
  }
  void Release() {
    SetEvent(release_.get());
    if (thread_.joinable()) thread_.join();
  }

 private:
  // The slow owner's window: the time it takes is the fault under test, not a wait.
  static LRESULT CALLBACK SlowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROYCLIPBOARD) {
      Sleep(static_cast<DWORD>(kSlowToLetGo.count()));
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  void Hold(Way way, const std::string& text, Milliseconds holdFor) {
    const support::RegisteredClass slowClass(L"VantrelE2ESlowClipboardOwner",
                                             {.procedure = SlowProcedure});
    const HWND window =
        CreateWindowExW(0, way == Way::SlowToLetGo ? slowClass.Name().c_str() : L"Static",
                        L"clipboard holder", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    bool open = window != nullptr && OpenClipboard(window) != FALSE;
    holding_ = open && PutOpenClipboardText(text);
    if (open && way != Way::KeepsItOpen) open = CloseClipboard() == FALSE;
    SetEvent(opened_.get());
    if (way == Way::SlowToLetGo) {
      support::PumpUntil([this] { return WaitForSingleObject(release_.get(), 0) == WAIT_OBJECT_0; },
                         Clock::now() + holdFor);
    } else {
      WaitForSingleObject(release_.get(), static_cast<DWORD>(holdFor.count()));
    }
    if (open) CloseClipboard();
    if (window != nullptr) DestroyWindow(window);
  }

  UniqueHandle opened_;
  UniqueHandle release_;
  std::atomic<bool> holding_{false};
  std::thread thread_;
};

// Ctrl held down around a press of key, as real keyboard input.
void PressWithCtrl(WORD key) {
  PressKey(key, {VK_CONTROL});
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The rows of each section as they stand on screen, labels from left to right.
using Rows = std::vector<std::vector<int>>;
const Rows kMainRows{{0, 10}, {2}, {3}, {4, 5, 8, 9}, {6, 7, 1}};
const Rows kParent1Rows{{11, 14}, {13}, {12}, {15, 16, 17, 18}, {19, 20, 21}};

void AppendRows(const LabelTexts& labels, const Rows& rows, std::string& text) {
  for (const std::vector<int>& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += '\t';
      text += Trimmed(labels.at(row[i]));
    }
    text += "\r\n";
  }
}

std::string MainCopy(const KnownWindow& window, int parentCount) {
  std::string text;
  AppendRows(MainSection(window, parentCount), kMainRows, text);
  return text;
}

const WindowArgs kFirstProbe{"VantrelE2ECopyFirst", "first probe", 600, 250, 200, 100};
const WindowArgs kSecondProbe{"VantrelE2ECopySecond", "second probe", 850, 420, 150, 120};

class CopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.Start());
    ASSERT_TRUE(PutClipboardText(kBefore));
  }

  KnownWindow MakeProbe(const WindowArgs& args) { return MakeWindow(windows_, args); }
  // The inspector made the active window, then reporting the window the mouse moved onto.
  ::testing::AssertionResult ActiveOver(const KnownWindow& window) const {
    if (::testing::AssertionResult active = app_.Activate(); !active) return active;
    MoveCursor(Centre(window.rect));
    return WaitForLabels(app_, MainSection(window, 0));
  }

  // Waits until the clipboard holds something other than what it held before.
  std::string WaitForNewClipboard(const std::string& before,
                                  Milliseconds timeout = kReactTimeout) const {
    std::string now = before;
    WaitUntil(
        [&] {
          now = ClipboardText();
          return now != before && now != kClipboardClosed;
        },
        timeout);
    return now;
  }

  // Everything of the inspector's that a copy must leave alone.
  struct Shown {
    std::string title;
    std::array<std::string, inspector::kLabel1Count> labels;
    std::array<LRESULT, 3> boxes;
    HWND focus;
    bool operator==(const Shown&) const = default;
  };
  Shown Observe() const {
    Shown shown{app_.Title(), {}, {}, app_.Focus()};
    for (int i = 0; i < inspector::kLabel1Count; ++i) {
      shown.labels[static_cast<std::size_t>(i)] = app_.Label(i);
    }
    const std::array<int, 3> boxes{kCheck1, kCheck2, kCheck3};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      DWORD_PTR state = 0;
      SendMessageTimeoutW(app_.Control(boxes[i]), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000,
                          &state);
      shown.boxes[i] = static_cast<LRESULT>(state);
    }
    return shown;
  }

  static constexpr const char* kBefore = "clipboard before the test";
  VantrelProcess app_;
  WindowThread windows_;
};

TEST_F(CopyTest, CtrlCAndCtrlInsertCopyTheReportOfTheWindowUnderTheCursorLive) {
  const KnownWindow first =
      MakeWindow(windows_, {"VantrelE2ECopyFirst", "first & only, probe", 600, 250, 200, 100});
  const KnownWindow second =
      MakeWindow(windows_, {"VantrelE2ECopySecond", "second probe", 850, 420, 150, 120});
  ASSERT_NE(first.handle, nullptr);
  ASSERT_NE(second.handle, nullptr);
  // Past the warm-up, so the title stays as it is unless the copy changed it.
  ASSERT_TRUE(WaitUntil([&] { return app_.Title() == IdleTitle(); }, 15s)) << app_.Title();
  ASSERT_TRUE(app_.Activate());

  struct Case {
    const KnownWindow* hovered;
    WORD key;
  };
  const std::array<Case, 3> cases{{{&first, 'C'}, {&second, VK_INSERT}, {&first, VK_INSERT}}};
  std::string clipboard = kBefore;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hovered->title + (c.key == 'C' ? ", Ctrl+C" : ", Ctrl+Insert"));
    MoveCursor(Centre(c.hovered->rect));
    ASSERT_TRUE(WaitForLabels(app_, MainSection(*c.hovered, 0)));
    const Shown before = Observe();

    const auto pressed = Clock::now();
    PressWithCtrl(c.key);
    clipboard = WaitForNewClipboard(clipboard);
    std::printf("copy: on the clipboard %lld ms after the keys\n",
                static_cast<long long>(
                    std::chrono::duration_cast<Milliseconds>(Clock::now() - pressed).count()));

    EXPECT_EQ(clipboard, MainCopy(*c.hovered, 0));
    EXPECT_TRUE(Observe() == before) << "the copy changed what the inspector shows";
    EXPECT_EQ(GetForegroundWindow(), app_.Main());
  }
}

TEST_F(CopyTest, AnOpenParentSectionIsCopiedWithItsHeader) {
  const KnownWindow parent =
      MakeWindow(windows_, {"VantrelE2ECopyParent", "parent probe", 560, 240, 420, 320});
  const KnownWindow child =
      MakeWindow(windows_, {"VantrelE2ECopyChild", "child probe", 20, 30, 300, 200}, &parent);
  ASSERT_NE(child.handle, nullptr);
  DWORD_PTR result = 0;
  SendMessageTimeoutW(app_.Control(kCheck1), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
  ASSERT_TRUE(app_.Activate());
  MoveCursor(Centre(child.rect));
  ASSERT_TRUE(WaitForLabels(app_, Merge({MainSection(child, 1), ParentLevel(1, &parent)})));

  PressWithCtrl('C');

  std::string expected = MainCopy(child, 1) + "Parent Info [1]\r\n";
  AppendRows(ParentLevel(1, &parent), kParent1Rows, expected);
  EXPECT_EQ(WaitForNewClipboard(kBefore), expected);
}

// The test itself is the other program: it opens the clipboard and keeps it while the
// user presses Ctrl+C in the inspector.
TEST_F(CopyTest, AClipboardHeldByAnotherProgramNeitherHangsNorCrashesTheInspector) {
  const KnownWindow first = MakeProbe(kFirstProbe);
  const KnownWindow second = MakeProbe(kSecondProbe);
  ASSERT_TRUE(ActiveOver(first));

  ASSERT_NE(OpenClipboard(nullptr), FALSE);
  HeldClipboard held;
  ASSERT_TRUE(PutOpenClipboardText("held by another program"));
  const auto pressed = Clock::now();
  PressWithCtrl('C');
  // Timer messages come only once the queue holds no input, so a report of the second
  // window means the key has been dealt with, and the inspector still follows the mouse.
  MoveCursor(Centre(second.rect));
  const bool tracking = WaitForLabels(app_, MainSection(second, 0));
  const auto answered = Clock::now();
  held.Close();
  std::printf(
      "held-clipboard: the inspector reported the next window %lld ms after Ctrl+C\n",
      static_cast<long long>(std::chrono::duration_cast<Milliseconds>(answered - pressed).count()));
  EXPECT_TRUE(tracking);
  ASSERT_TRUE(app_.Running());

  // It gave up: nothing arrives later. The one wait that must run out.
  EXPECT_FALSE(WaitUntil([] { return ClipboardText() != "held by another program"; }, 20 * kTick))
      << ClipboardText();
  // And it left nothing open or locked: the next copy goes through.
  PressWithCtrl('C');
  EXPECT_EQ(WaitForNewClipboard("held by another program"), MainCopy(second, 0));
}

// A program that holds the clipboard, or only owns it, and pumps no messages made a plain
// OpenClipboard wait under Wine until it let go or answered again (seconds). The inspector
// looks before it tries, so a copy costs at most its short retry: it answers and tracks at
// once, and gives up without touching what the other program put there.
TEST_F(CopyTest, AClipboardHeldOrOwnedWithoutPumpingNeverFreezesTheInspector) {
  const KnownWindow first = MakeProbe(kFirstProbe);
  const KnownWindow second = MakeProbe(kSecondProbe);
  ASSERT_TRUE(app_.Activate());
  using Way = ClipboardHolder::Way;
  for (const Way way : {Way::KeepsItOpen, Way::OwnsIt}) {
    const char* const name = way == Way::KeepsItOpen ? "kept open" : "owned";
    SCOPED_TRACE(name);
    MoveCursor(Centre(first.rect));
    ASSERT_TRUE(WaitForLabels(app_, MainSection(first, 0)));

    const std::string held = std::string("clipboard ") + name + " by a program that does not pump";
    ClipboardHolder holder(way, held, 5s);
    ASSERT_TRUE(holder.Opened());
    const auto pressed = Clock::now();
    PressWithCtrl('C');
    // Timer messages come only once the queue holds no input, so a report of the second
    // window means the key has been dealt with.
    MoveCursor(Centre(second.rect));
    const bool tracking = WaitForLabels(app_, MainSection(second, 0), 3s);
    const auto tracked = Clock::now();
    DWORD_PTR result = 0;
    const bool answered =
        SendMessageTimeoutW(app_.Main(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 3000, &result) != 0;
    const auto nullAnswered = Clock::now();
    const auto since = [pressed](Clock::time_point then) {
      return std::chrono::duration_cast<Milliseconds>(then - pressed);
    };
    std::printf(
        "clipboard %s without pumping: next window reported %lld ms after Ctrl+C, WM_NULL "
        "answered %lld ms after it\n",
        name, static_cast<long long>(since(tracked).count()),
        static_cast<long long>(since(nullAnswered).count()));
    EXPECT_TRUE(tracking);
    EXPECT_TRUE(answered);
    // The retry (about 100 ms), a tick and a report, with room for a busy machine; a freeze
    // lasts as long as the other program does not answer, 5 s.
    EXPECT_LE(since(tracked), 1000ms);

    holder.Release();
    EXPECT_EQ(ClipboardText(), held) << "the copy wrote after it had given up";
    EXPECT_FALSE(WaitUntil([&] { return ClipboardText() != held; }, 20 * kTick)) << ClipboardText();
    ASSERT_TRUE(app_.Running());
  }

  // An owner that answers is no obstacle: a window of the test's window thread, which pumps
  // all along.
  const KnownWindow owner =
      MakeProbe({"VantrelE2ECopyOwner", "clipboard owner", 0, 0, 10, 10, nullptr, false});
  ASSERT_NE(owner.handle, nullptr);
  ASSERT_NE(OpenClipboard(owner.handle), FALSE);
  const bool put = PutOpenClipboardText("owned by a program that answers");
  CloseClipboard();
  ASSERT_TRUE(put);
  PressWithCtrl('C');
  EXPECT_EQ(WaitForNewClipboard("owned by a program that answers"), MainCopy(second, 0));
}

// An owner that answers at once but takes its time letting go: the system waits for its
// WM_DESTROYCLIPBOARD while the copy empties the clipboard (under Wine up to 5 s). That
// holds up the copy, never the inspector, which goes on following the mouse; the copy
// lands once the owner is done, and a newer one pressed meanwhile lands after it.
TEST_F(CopyTest, AnOwnerSlowToLetGoHoldsUpTheCopyNotTheInspector) {
  const KnownWindow first = MakeProbe(kFirstProbe);
  const KnownWindow second = MakeProbe(kSecondProbe);
  ASSERT_TRUE(ActiveOver(first));
  const std::string held = "owned by a program slow to let go";
  ClipboardHolder holder(ClipboardHolder::Way::SlowToLetGo, held, 30s);
  ASSERT_TRUE(holder.Opened());

  PressWithCtrl('C');
  const auto pressed = Clock::now();
  MoveCursor(Centre(second.rect));
  const bool tracking = WaitForLabels(app_, MainSection(second, 0), 3s);
  const auto tracked = Clock::now();
  const auto since = std::chrono::duration_cast<Milliseconds>(tracked - pressed);
  std::printf("slow clipboard owner: next window reported %lld ms after Ctrl+C\n",
              static_cast<long long>(since.count()));
  EXPECT_TRUE(tracking);
  EXPECT_LE(since, 200ms) << "the copy held up the inspector";

  // Still waiting for the owner: this one replaces anything not yet started.
  PressWithCtrl('C');
  const std::string landed =
      WaitForNewClipboard(held, ClipboardHolder::kSlowToLetGo + kReactTimeout);
  std::printf("slow clipboard owner: first copy landed %lld ms after Ctrl+C\n",
              static_cast<long long>(
                  std::chrono::duration_cast<Milliseconds>(Clock::now() - pressed).count()));
  EXPECT_TRUE(landed == MainCopy(first, 0) || landed == MainCopy(second, 0)) << landed;
  EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == MainCopy(second, 0); }))
      << "the newer copy did not follow: " << ClipboardText();
  ASSERT_TRUE(app_.Running());
}

// A typed handle pauses the tracking: the copy is of the window on show, wherever the
// mouse is.
TEST_F(CopyTest, AfterSpecifyHwndTheCopyIsOfTheTypedWindow) {
  const KnownWindow hovered =
      MakeWindow(windows_, {"VantrelE2ECopyFirst", "hovered probe", 600, 250, 200, 100});
  const KnownWindow typed =
      MakeWindow(windows_, {"VantrelE2ECopySecond", "typed probe", 850, 420, 150, 120});
  MoveCursor(Centre(hovered.rect));
  ASSERT_TRUE(WaitForLabels(app_, MainSection(hovered, 0)));
  app_.Command(kLoadHandle);
  const HWND dialog = WaitForTopLevel(app_.ProcessId(), L"VantrelHandleEntry");
  ASSERT_NE(dialog, nullptr);
  SendCharacters(GetDlgItem(dialog, kEntryId), std::to_string(HandleValue(typed.handle)));
  PostMessageW(GetDlgItem(dialog, kOkId), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) && IsWindowEnabled(app_.Main()); }));
  ASSERT_TRUE(WaitForLabels(app_, MainSection(typed, 0)));
  ASSERT_TRUE(app_.Activate());

  PressWithCtrl('C');

  EXPECT_EQ(WaitForNewClipboard(kBefore), MainCopy(typed, 0));
}

// The dialog's entry keeps the keys for itself, as it always had them: Ctrl+Insert copies
// its selection, and the key filter discards the control character of Ctrl+C, so that
// copies nothing, and neither does the inspector behind the dialog.
TEST_F(CopyTest, InTheHandleDialogsEntryTheKeysKeepTheirMeaningThere) {
  const KnownWindow probe =
      MakeWindow(windows_, {"VantrelE2ECopyFirst", "probe", 600, 250, 200, 100});
  MoveCursor(Centre(probe.rect));
  ASSERT_TRUE(WaitForLabels(app_, MainSection(probe, 0)));
  const HWND dialog = app_.OpenHandleDialogForTyping();
  ASSERT_NE(dialog, nullptr) << "the dialog did not open with the focus in its entry";
  const HWND entry = GetDlgItem(dialog, kEntryId);
  SendCharacters(entry, "4711");
  DWORD_PTR result = 0;
  SendMessageTimeoutW(entry, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, 2000, &result);

  PressWithCtrl(VK_INSERT);
  EXPECT_EQ(WaitForNewClipboard(kBefore), "4711");

  ASSERT_TRUE(PutClipboardText(kBefore));
  PressWithCtrl('C');
  // Input is handled in order: once the digit typed after it has replaced the selection,
  // Ctrl+C has been dealt with.
  PressKey('1');
  EXPECT_TRUE(WaitUntil([&] { return ChildText(dialog, kEntryId) == "1"; }))
      << ChildText(dialog, kEntryId);
  EXPECT_EQ(ClipboardText(), kBefore);
}

}  // namespace
}  // namespace vantrel::e2e
