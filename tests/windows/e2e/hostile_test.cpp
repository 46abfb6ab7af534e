// What another program can do to the inspector with messages and window calls: each case on
// a fresh vantrel.exe. The program must neither crash nor be left running without a window:
// it keeps working as before, or it ends as when the user closes it.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "inspector/frm_main_layout.h"
#include "tests/windows/e2e/e2e_support.h"
#include "toolkit/win32/dpi.h"

namespace vantrel::e2e {
namespace {

// A rectangle written into the inspector's own memory, the only place where a pointer in
// a message to it can lead: a pointer into this process means nothing there.
class RectInTarget {
 public:
  RectInTarget(HANDLE process, const RECT& rect)
      : process_(process),
        address_(VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE,
                                PAGE_READWRITE)) {
    if (address_ != nullptr) {
      WriteProcessMemory(process, address_, &rect, sizeof(RECT), nullptr);
    }
  }
  ~RectInTarget() {
    if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  }
  RectInTarget(const RectInTarget&) = delete;
  RectInTarget& operator=(const RectInTarget&) = delete;

  LPARAM Pointer() const { return reinterpret_cast<LPARAM>(address_); }

 private:
  HANDLE process_;
  void* address_;
};

// A top-level window of this process, to be made the inspector's parent or owner.
struct ForeignWindow {
  ForeignWindow()
      : handle(CreateWindowExW(0, L"Static", L"foreign", WS_POPUP | WS_VISIBLE, 600, 500, 200, 150,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {}
  ~ForeignWindow() {
    if (IsWindow(handle)) DestroyWindow(handle);
  }
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;
  HWND handle;
};

// Through SendMessageTimeout: a send that the inspector never answers fails the test
// rather than hanging it.
bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 5000, &result) != 0;
}

// What the user sees of the inspector.
struct Look {
  RECT window{};
  RECT label{};  // the last label of the main section, in the client area
  std::string title;
  bool visible = false;
};

Look LookOf(const VantrelProcess& app) {
  return {WindowRectOf(app.Main()), RectInParent(app.Control(LabelId(10))), app.Title(),
          IsWindowVisible(app.Main()) != FALSE};
}

std::string Describe(const RECT& rect) {
  return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
         std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + ")";
}

// Looks as it did, answers the menu and still ends on Exit: it is neither dead nor deaf.
void ExpectStillWorking(const VantrelProcess& app, const Look& before) {
  ASSERT_TRUE(app.Running()) << "the process died";
  const Look now = LookOf(app);
  EXPECT_TRUE(now.visible);
  EXPECT_TRUE(EqualRect(&now.window, &before.window))
      << Describe(now.window) << " was " << Describe(before.window);
  EXPECT_TRUE(EqualRect(&now.label, &before.label))
      << Describe(now.label) << " was " << Describe(before.label);
  EXPECT_EQ(now.title, before.title);
  app.Command(kPause);
  EXPECT_TRUE(WaitUntil([&] { return app.Title().ends_with("(PAUSED)"); })) << app.Title();
  app.Command(kExit);
  EXPECT_TRUE(app.WaitForExit(kReactTimeout)) << "Exit did not end it";
}

void ExpectEndedAsClosed(const VantrelProcess& app) {
  ASSERT_TRUE(app.WaitForExit(kReactTimeout))
      << "still running, with " << TopLevelWindows(app.ProcessId(), L"VantrelInspector").size()
      << " inspector windows";
  DWORD code = 1;
  GetExitCodeProcess(app.Process(), &code);
  EXPECT_EQ(code, 0u);
}

HWND OpenDialog(const VantrelProcess& app) {
  app.Command(kLoadHandle);
  return WaitForTopLevel(app.ProcessId(), L"VantrelHandleEntry");
}

struct Hostile {
  const char* what;
  std::function<void(const VantrelProcess&)> act;
};

// None of these could come from the system, so the inspector ignores them.
TEST(HostileTest, MessagesThatCannotComeFromTheSystemLeaveTheInspectorAsItWas) {
  const auto posted = [](UINT message, WPARAM wParam, LPARAM lParam) {
    return [=](const VantrelProcess& app) {
      EXPECT_TRUE(PostMessageW(app.Main(), message, wParam, lParam));
    };
  };
  const auto sent = [](UINT message, WPARAM wParam, LPARAM lParam) {
    return [=](const VantrelProcess& app) {
      EXPECT_TRUE(Send(app.Main(), message, wParam, lParam)) << "no answer";
    };
  };
  // The rectangle is readable in the inspector, so only its DPI or its place is wrong.
  const auto withRect = [](bool post, WPARAM wParam, RECT rect) {
    return [=](const VantrelProcess& app) {
      const RectInTarget suggested(app.Process(), rect);
      ASSERT_NE(suggested.Pointer(), 0);
      if (post) {
        EXPECT_TRUE(PostMessageW(app.Main(), WM_DPICHANGED, wParam, suggested.Pointer()));
        // Freed only once the inspector has taken the posted message.
        EXPECT_TRUE(Send(app.Main(), WM_NULL, 0, 0));
      } else {
        EXPECT_TRUE(Send(app.Main(), WM_DPICHANGED, wParam, suggested.Pointer()));
      }
    };
  };
  const RECT onScreen{50, 50, 60, 60};
  const RECT farAway{32767, 32767, 32777, 32777};
  const std::array<Hostile, 9> cases{{
      {"posted WM_DPICHANGED without a rectangle", posted(WM_DPICHANGED, MAKEWPARAM(192, 192), 0)},
      {"sent WM_DPICHANGED without a rectangle", sent(WM_DPICHANGED, MAKEWPARAM(192, 192), 0)},
      {"posted WM_DPICHANGED with a pointer into nothing",
       posted(WM_DPICHANGED, MAKEWPARAM(192, 192), 0x10)},
      {"sent WM_DPICHANGED, dpi 0", withRect(false, MAKEWPARAM(0, 0), onScreen)},
      {"posted WM_DPICHANGED, dpi 0", withRect(true, MAKEWPARAM(0, 0), onScreen)},
      {"sent WM_DPICHANGED, dpi 5000", withRect(false, MAKEWPARAM(5000, 5000), onScreen)},
      {"sent WM_DPICHANGED to a place on no monitor",
       withRect(false, MAKEWPARAM(192, 192), farAway)},
      {"posted WM_NCDESTROY", posted(WM_NCDESTROY, 0, 0)},
      {"sent WM_NCDESTROY", sent(WM_NCDESTROY, 0, 0)},
  }};
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    VantrelProcess app;
    ASSERT_TRUE(app.Start());
    const Look before = LookOf(app);
    c.act(app);
    // Whatever it does with the message is done once it answers the next one.
    EXPECT_TRUE(Send(app.Main(), WM_NULL, 0, 0));
    ExpectStillWorking(app, before);
  }
}

TEST(HostileTest, DpiChangeAsTheSystemSendsItStillRescalesTheInspector) {
  VantrelProcess app;
  ASSERT_TRUE(app.Start());
  const Look before = LookOf(app);
  const UINT dpi = ExpectedDpi() * 2;
  const RectInTarget suggested(app.Process(), RECT{200, 150, 210, 160});
  ASSERT_TRUE(Send(app.Main(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), suggested.Pointer()));
  const Look after = LookOf(app);
  EXPECT_EQ(after.window.left, 200);
  EXPECT_EQ(after.window.top, 150);
  EXPECT_GT(after.window.right - after.window.left, before.window.right - before.window.left);
  // Placed from its box in twips at the new DPI, not the old place doubled: each is rounded
  // to whole pixels.
  const RECT box = toolkit::win32::TwipsToPixels(inspector::kLabel1Design.at(10).box, dpi);
  EXPECT_EQ(after.label.bottom, box.bottom) << "labels placed for the new DPI";
}

// Another program cannot destroy the inspector's window with DestroyWindow, only the thread
// that made it can; it can give it a parent of its own and destroy that, which takes the
// inspector's window along.
TEST(HostileTest, InspectorWindowDestroyedFromOutsideEndsTheProgram) {
  {
    SCOPED_TRACE("DestroyWindow from this process");
    VantrelProcess app;
    ASSERT_TRUE(app.Start());
    const Look before = LookOf(app);
    const BOOL destroyed = DestroyWindow(app.Main());
    const DWORD error = GetLastError();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ExpectStillWorking(app, before);
  }
  for (const bool dialogOpen : {false, true}) {
    SCOPED_TRACE(dialogOpen ? "made the child of a window that is then destroyed, dialog open"
                            : "made the child of a window that is then destroyed");
    VantrelProcess app;
    ASSERT_TRUE(app.Start());
    const HWND dialog = dialogOpen ? OpenDialog(app) : nullptr;
    ASSERT_EQ(dialog != nullptr, dialogOpen);
    ForeignWindow parent;
    ASSERT_NE(parent.handle, nullptr);
    ASSERT_NE(SetParent(app.Main(), parent.handle), nullptr) << GetLastError();
    ASSERT_TRUE(DestroyWindow(parent.handle));
    // The system tells the inspector's thread without waiting for it.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(app.Main()); }));
    ExpectEndedAsClosed(app);
  }
}

TEST(HostileTest, ForgedNcDestroyLeavesTheInspectorClosable) {
  for (const bool exitCommand : {false, true}) {
    SCOPED_TRACE(exitCommand ? "then Exit" : "then WM_CLOSE");
    VantrelProcess app;
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(Send(app.Main(), WM_NCDESTROY, 0, 0));
    EXPECT_TRUE(PostMessageW(app.Main(), WM_NCDESTROY, 0, 0));
    if (exitCommand) {
      app.Command(kExit);
    } else {
      PostMessageW(app.Main(), WM_CLOSE, 0, 0);
    }
    ExpectEndedAsClosed(app);
  }
}

TEST(HostileTest, HandleDialogDestroyedFromOutsideIsUnloadedAndTheInspectorEnabled) {
  VantrelProcess app;
  ASSERT_TRUE(app.Start());
  const HWND dialog = OpenDialog(app);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.Main()) == FALSE; }));
  ForeignWindow parent;
  ASSERT_NE(parent.handle, nullptr);
  ASSERT_NE(SetParent(dialog, parent.handle), nullptr) << GetLastError();
  ASSERT_TRUE(DestroyWindow(parent.handle));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.Main()) != FALSE; }));
  // Unloaded, not merely gone: the menu opens a new one.
  const HWND again = OpenDialog(app);
  EXPECT_NE(again, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.Main()) == FALSE; }));
}

TEST(HostileTest, ForgedNcDestroyLeavesTheHandleDialogWorking) {
  VantrelProcess app;
  ASSERT_TRUE(app.Start());
  const HWND dialog = OpenDialog(app);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.Main()) == FALSE; }));
  ASSERT_TRUE(Send(dialog, WM_NCDESTROY, 0, 0));
  EXPECT_TRUE(PostMessageW(dialog, WM_NCDESTROY, 0, 0));
  EXPECT_TRUE(Send(dialog, WM_NULL, 0, 0));
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(TextOf(dialog), "Enter hWnd");
  EXPECT_FALSE(IsWindowEnabled(app.Main()));
  PostMessageW(GetDlgItem(dialog, kCancelId), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.Main()) != FALSE; }));
}

}  // namespace
}  // namespace vantrel::e2e
