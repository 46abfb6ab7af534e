#include "tests/windows/e2e/test_windows.h"

#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <utility>

#include "common/utf.h"
#include "tests/windows/support/registered_class.h"

namespace vantrel::e2e {

namespace {

// A thread message whose lParam points at the task to run.
constexpr UINT kRunTask = WM_APP + 1;

struct WindowDestroyer {
  void operator()(HWND window) const { DestroyWindow(window); }
};
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

}  // namespace

struct WindowThread::State {
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // Declared first so the classes outlive their windows.
  std::map<std::wstring, std::unique_ptr<support::RegisteredClass>> classes;
  std::map<HWND, UniqueWindow> windows;

  HWND Create(const WindowArgs& args) {
    const std::wstring className = ToWide(args.className);
    if (!classes.contains(className)) {
      classes.emplace(className,
                      std::make_unique<support::RegisteredClass>(
                          className, support::ClassArgs{
                                         .background = support::SystemColourBrush(COLOR_WINDOW),
                                         .cursor = LoadCursorW(nullptr, IDC_ARROW),
                                     }));
    }
    // A top-level window is shown without being activated: these windows are only there
    // to be pointed at. Under Wine, one that takes the activation and the display's focus
    // just before a test clicks the inspector may hear of losing that focus only after the
    // click has made the inspector active, and then hands the foreground to the desktop,
    // where the keys the test types next go.
    const bool topLevel = args.parent == nullptr;
    const DWORD style = (topLevel ? WS_POPUP : WS_CHILD | WS_CLIPSIBLINGS) |
                        (args.visible && !topLevel ? WS_VISIBLE : 0);
    UniqueWindow window(CreateWindowExW(0, className.c_str(), ToWide(args.title).c_str(), style,
                                        args.x, args.y, args.width, args.height, args.parent,
                                        nullptr, GetModuleHandleW(nullptr), nullptr));
    const HWND handle = window.get();
    if (handle == nullptr) return nullptr;
    if (args.visible && topLevel) ShowWindow(handle, SW_SHOWNOACTIVATE);
    // Painted before anyone looks at it.
    UpdateWindow(handle);
    windows.emplace(handle, std::move(window));
    return handle;
  }

  // Forgets the windows that went with a destroyed parent, without destroying them again.
  void ForgetDestroyed() {
    for (auto it = windows.begin(); it != windows.end();) {
      if (IsWindow(it->first)) {
        ++it;
        continue;
      }
      // Gone with its parent: nothing is left to destroy.
      static_cast<void>(it->second.release());
      it = windows.erase(it);
    }
  }

  ~State() {
    while (!windows.empty()) {
      windows.erase(windows.begin());
      ForgetDestroyed();
    }
  }
};

WindowThread::WindowThread() {
  std::promise<DWORD> started;
  std::future<DWORD> id = started.get_future();
  thread_ =
      std::thread([this, promise = std::move(started)]() mutable { Loop(std::move(promise)); });
  threadId_ = id.get();
}

WindowThread::~WindowThread() {
  PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  thread_.join();
}

void WindowThread::Loop(std::promise<DWORD> started) {
  State state;
  MSG message;
  // The first PeekMessage gives the thread its queue, so posts to it cannot be lost.
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  started.set_value(GetCurrentThreadId());
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd == nullptr && message.message == kRunTask) {
      (*reinterpret_cast<std::function<void(State&)>*>(message.lParam))(state);
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void WindowThread::Run(std::function<void(State&)> task) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  std::function<void(State&)> call = [&](State& state) {
    task(state);
    done.set_value();
  };
  PostThreadMessageW(threadId_, kRunTask, 0, reinterpret_cast<LPARAM>(&call));
  finished.get();
}

HWND WindowThread::Create(const WindowArgs& args) {
  HWND created = nullptr;
  Run([&](State& state) { created = state.Create(args); });
  return created;
}

HWND WindowThread::CreateWithHandleAtLeast(const WindowArgs& args, std::int32_t minimum,
                                           int attempts) {
  HWND kept = nullptr;
  Run([&](State& state) {
    for (int attempt = 0; attempt < attempts && kept == nullptr; ++attempt) {
      const HWND window = state.Create(args);
      if (window == nullptr) return;
      if (static_cast<std::int32_t>(HandleToLong(window)) >= minimum) {
        kept = window;
      } else {
        state.windows.erase(window);
      }
    }
  });
  return kept;
}

}  // namespace vantrel::e2e
