// The toolkit's keyboard preview and clipboard on real windows: keys from real input reach
// the active form before its controls, and text reaches the system clipboard.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/win32_handle.h"
#include "tests/windows/support/pump.h"
#include "toolkit/control.h"
#include "toolkit/form.h"
#include "toolkit/win32/win32_desktop.h"

namespace vantrel::toolkit {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kTextId = 121;

class KeyForm : public Form {
 public:
  KeyForm()
      : Form("frmKeys", FormArgs{.caption = "Keys",
                                 .windowClass = "VantrelKeysTest",
                                 .clientWidth = 3000,
                                 .clientHeight = 1500,
                                 .clientOrigin = TwipsPoint{1500, 1200}}),
        Text1(*this, "Text1", kTextId, {{150, 150, 1800, 285}, "", Alignment::Left, 0, 1}),
        Timer1(*this, "Timer1", {.interval = 20}) {
    Timer1.onTimer = [this] {
      if (onTick) onTick();
    };
  }

  TextBox Text1;
  Timer Timer1;
  std::function<void()> onTick;
};

// Handles whatever waits now, so that a quit message left by an earlier test cannot end
// the next Run() at once.
void Drain() {
  support::PumpMessages();
}

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
// A manual-reset event, not yet set.
class Event : public std::unique_ptr<void, HandleCloser> {
 public:
  Event() : unique_ptr(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
};

// Sets release and joins thread when asked, or at the latest when it goes.
class ReleaseAndJoin {
 public:
  ReleaseAndJoin(HANDLE release, std::thread& thread) : release_(release), thread_(thread) {}
  ~ReleaseAndJoin() { Now(); }
  ReleaseAndJoin(const ReleaseAndJoin&) = delete;
  ReleaseAndJoin& operator=(const ReleaseAndJoin&) = delete;
  void Now() {
    SetEvent(release_);
    if (thread_.joinable()) thread_.join();
  }

 private:
  HANDLE release_;
  std::thread& thread_;
};

INPUT Key(WORD virtualKey, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// Each key pressed and released in turn, its modifier (if any) held down around it.
void Press(std::initializer_list<std::pair<WORD, WORD>> keys) {
  std::vector<INPUT> inputs;
  for (const auto& [modifier, key] : keys) {
    if (modifier != 0) inputs.push_back(Key(modifier, false));
    inputs.push_back(Key(key, false));
    inputs.push_back(Key(key, true));
    if (modifier != 0) inputs.push_back(Key(modifier, true));
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// What the clipboard holds as Unicode text: "<none>" when it holds none, "<closed>" when
// it cannot be opened.
std::wstring ClipboardText() {
  if (OpenClipboard(nullptr) == FALSE) return L"<closed>";
  std::wstring text = L"<none>";
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = units;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

bool PutText(const std::wstring& text) {
  if (OpenClipboard(nullptr) == FALSE) return false;
  EmptyClipboard();
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  bool put = false;
  if (memory != nullptr) {
    auto* units = static_cast<wchar_t*>(GlobalLock(memory));
    text.copy(units, text.size());
    units[text.size()] = L'\0';
    GlobalUnlock(memory);
    put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!put) GlobalFree(memory);
  }
  CloseClipboard();
  return put;
}

// How many threads this process has, as the system lists them.
int ThreadCount() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more != FALSE;
       more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

class KeysAndClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Drain();  // no quit message left from an earlier test
    desktop.Show(form, nullptr);
    window = ToHwnd(form.hWnd());
    ASSERT_TRUE(IsWindow(window));
  }

  KeyForm form;
  win32::Win32Desktop desktop{GetModuleHandleW(nullptr)};
  HWND window = nullptr;
};

// Real key presses into the text box that has the focus: the form hears every key going
// down, with the modifiers held, before the box does; the keys it takes type nothing, and
// those it leaves reach the box (Shift+Insert pastes there).
TEST_F(KeysAndClipboardTest, TheActiveFormHearsKeysFirstAndATakenKeyGoesNoFurther) {
  ASSERT_TRUE(PutText(L"9"));
  ASSERT_EQ(GetForegroundWindow(), window);
  ASSERT_EQ(GetFocus(), GetDlgItem(window, kTextId));
  std::vector<std::pair<int, int>> heard;
  form.onKeyDown = [&](std::int16_t& keyCode, std::int16_t shift) {
    heard.emplace_back(keyCode, shift);
    if (keyCode == '2' || (keyCode == kKeyC && shift == kCtrlMask)) keyCode = 0;
  };
  int tick = 0;
  form.onTick = [&] {
    if (tick++ == 0) {
      Press({{0, '1'}, {0, '2'}, {VK_CONTROL, 'C'}, {VK_SHIFT, VK_INSERT}, {0, '3'}});
    } else if (form.Text1.Text() == "193" || tick > 250) {
      desktop.Unload(form);  // the last key is in, or it never came
    }
  };
  EXPECT_EQ(desktop.Run(), 0);
  const std::vector<std::pair<int, int>> expected{{'1', 0},
                                                  {'2', 0},
                                                  {VK_CONTROL, kCtrlMask},
                                                  {kKeyC, kCtrlMask},
                                                  {VK_SHIFT, kShiftMask},
                                                  {kKeyInsert, kShiftMask},
                                                  {'3', 0}};
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(form.Text1.Text(), "193") << "the taken '2' typed nothing";
}

// The releases of the keys a window gets, recorded on their way in by RecordReleases; the
// record hangs on the window as a property.
struct ReleaseRecord {
  WNDPROC procedure = nullptr;  // the window's own
  std::vector<WPARAM> releases;
};
constexpr const wchar_t* kReleaseRecord = L"VantrelTestReleaseRecord";

LRESULT CALLBACK RecordReleases(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& record = *static_cast<ReleaseRecord*>(GetPropW(window, kReleaseRecord));
  if (message == WM_KEYUP || message == WM_SYSKEYUP) record.releases.push_back(wParam);
  return CallWindowProcW(record.procedure, window, message, wParam, lParam);
}

// A taken key goes no further, its release neither: a window's default handling acts on
// some releases (that of F10 enters the window's menu mode) though it never saw the key go
// down. System keys reach the form too, with what the form leaves going on to the system.
TEST_F(KeysAndClipboardTest, ATakenKeysReleaseGoesNoFurtherAndSystemKeysReachTheForm) {
  const HWND box = GetDlgItem(window, kTextId);
  ASSERT_EQ(GetFocus(), box);
  ReleaseRecord record;
  ASSERT_TRUE(SetPropW(box, kReleaseRecord, &record));
  record.procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordReleases)));
  std::vector<std::pair<int, int>> heard;
  form.onKeyDown = [&](std::int16_t& keyCode, std::int16_t shift) {
    heard.emplace_back(keyCode, shift);
    if (keyCode == '2' || (keyCode == kKeyF10 && shift == kShiftMask)) keyCode = 0;
  };
  int tick = 0;
  form.onTick = [&] {
    if (tick++ == 0) {
      Press({{0, '1'}, {0, '2'}, {VK_SHIFT, VK_F10}, {0, '3'}});
    } else if (form.Text1.Text() == "13" || tick > 250) {
      desktop.Unload(form);  // the last key is in, or it never came
    }
  };
  EXPECT_EQ(desktop.Run(), 0);
  EXPECT_EQ(form.Text1.Text(), "13");
  EXPECT_EQ(heard,
            (std::vector<std::pair<int, int>>{
                {'1', 0}, {'2', 0}, {VK_SHIFT, kShiftMask}, {kKeyF10, kShiftMask}, {'3', 0}}));
  EXPECT_EQ(record.releases, (std::vector<WPARAM>{'1', VK_SHIFT, '3'}));
}

// A held key repeats its key-down: a key the form takes is offered to it once, however long
// it is held (a held Pause would otherwise pause and resume by turns), while a key the form
// leaves is offered on every repeat, as the box that types it sees it.
TEST_F(KeysAndClipboardTest, AHeldTakenKeyIsOfferedOnceAndALeftKeyOnEveryRepeat) {
  std::vector<std::pair<int, int>> heard;
  form.onKeyDown = [&](std::int16_t& keyCode, std::int16_t shift) {
    heard.emplace_back(keyCode, shift);
    if (keyCode == '2') keyCode = 0;
  };
  int tick = 0;
  form.onTick = [&] {
    if (tick++ == 0) {
      // Each key goes down three times before its release, as auto-repeat sends it.
      std::vector<INPUT> inputs;
      for (const WORD key : {WORD{'2'}, WORD{'1'}}) {
        for (int i = 0; i < 3; ++i) inputs.push_back(Key(key, false));
        inputs.push_back(Key(key, true));
      }
      SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    } else if (form.Text1.Text() == "111" || tick > 250) {
      desktop.Unload(form);  // the last key is in, or it never came
    }
  };
  EXPECT_EQ(desktop.Run(), 0);
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{'2', 0}, {'1', 0}, {'1', 0}, {'1', 0}}));
  EXPECT_EQ(form.Text1.Text(), "111") << "the held '2' typed nothing";
}

TEST_F(KeysAndClipboardTest, ClipboardGetsTheTextAsUnicodeOwnedByTheForm) {
  const std::string text = "Zeile 1\r\n\xC3\x89t\xC3\xA9 \xE2\x9C\x93 \xF0\x9D\x84\x9E\t&&\r\n";
  ASSERT_TRUE(desktop.SetClipboardText(form, text));
  ASSERT_EQ(desktop.WaitForClipboard(5000), true);
  EXPECT_EQ(ClipboardText(), L"Zeile 1\r\n\u00c9t\u00e9 \u2713 \U0001D11E\t&&\r\n");
  EXPECT_EQ(GetClipboardOwner(), window);
  EXPECT_EQ(GetOpenClipboardWindow(), nullptr) << "left open";
  EXPECT_NE(IsClipboardFormatAvailable(CF_TEXT), FALSE) << "no ANSI text for older programs";

  ASSERT_TRUE(desktop.SetClipboardText(form, "second"));
  ASSERT_EQ(desktop.WaitForClipboard(5000), true);
  EXPECT_EQ(ClipboardText(), L"second");

  KeyForm closed;
  EXPECT_FALSE(desktop.SetClipboardText(closed, "no window to own it"));
  EXPECT_EQ(ClipboardText(), L"second");
}

// The desktop writes the clipboard on a thread of its own, which it makes for the first
// text and not before: a program that copies nothing never has it.
TEST_F(KeysAndClipboardTest, TheClipboardThreadStartsWithTheFirstTextAndServesTheLaterOnes) {
  const int before = ThreadCount();
  ASSERT_GT(before, 0);
  {
    // A form of a class of its own: the fixture's desktop has registered KeyForm's.
    class PlainForm : public Form {
     public:
      PlainForm()
          : Form("frmPlain", FormArgs{.caption = "Plain",
                                      .windowClass = "VantrelKeysThreadTest",
                                      .clientWidth = 1500,
                                      .clientHeight = 600,
                                      .clientOrigin = TwipsPoint{1500, 3000}}) {}
    };
    win32::Win32Desktop another(GetModuleHandleW(nullptr));
    PlainForm shown;
    another.Show(shown, nullptr);
    EXPECT_EQ(ThreadCount(), before) << "a desktop and its form made a thread";
    another.Unload(shown);
  }
  ASSERT_TRUE(desktop.SetClipboardText(form, "first"));
  ASSERT_EQ(desktop.WaitForClipboard(5000), true);
  EXPECT_EQ(ThreadCount(), before + 1);
  ASSERT_TRUE(desktop.SetClipboardText(form, "second"));
  ASSERT_EQ(desktop.WaitForClipboard(5000), true);
  EXPECT_EQ(ClipboardText(), L"second");
  EXPECT_EQ(ThreadCount(), before + 1) << "another thread made for the second text";
}

// Another thread holds the clipboard open as another program would: the form's text is
// tried for a moment, then given up on, and the clipboard keeps what it held.
TEST_F(KeysAndClipboardTest, AClipboardHeldOpenIsTriedBrieflyThenLeftAsItWas) {
  ASSERT_TRUE(PutText(L"held text"));
  const Event opened;
  const Event release;
  ASSERT_NE(opened.get(), nullptr);
  ASSERT_NE(release.get(), nullptr);
  std::atomic<bool> holderOpened{false};
  std::thread holder([&] {
    holderOpened = OpenClipboard(nullptr) != FALSE;
    SetEvent(opened.get());
    if (!holderOpened) return;
    WaitForSingleObject(release.get(), 10'000);
    CloseClipboard();
  });
  // Released and joined on every way out, a failed assertion too: a thread left joinable
  // at the end of its scope ends the whole test program.
  ReleaseAndJoin holderDone{release.get(), holder};
  ASSERT_EQ(WaitForSingleObject(opened.get(), 10'000), WAIT_OBJECT_0);
  ASSERT_TRUE(holderOpened);

  const auto start = Clock::now();
  ASSERT_TRUE(desktop.SetClipboardText(form, "lost"));
  const auto handedOver = Clock::now() - start;
  const std::optional<bool> put = desktop.WaitForClipboard(5000);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  holderDone.Now();
  std::printf("held clipboard: given up after %lld ms\n", static_cast<long long>(took.count()));

  EXPECT_LE(handedOver, 20ms) << "the form's thread waited for the clipboard";
  EXPECT_EQ(put, false);
  EXPECT_GE(took, 50ms) << "it did not try again";
  EXPECT_LE(took, 1000ms) << "it waited too long";
  EXPECT_EQ(ClipboardText(), L"held text");
  EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
  // Nothing of the attempt stays in the way of the next one.
  EXPECT_TRUE(desktop.SetClipboardText(form, "after"));
  EXPECT_EQ(desktop.WaitForClipboard(5000), true);
  EXPECT_EQ(ClipboardText(), L"after");
}

}  // namespace
}  // namespace vantrel::toolkit
