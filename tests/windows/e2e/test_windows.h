// Windows of the test's own for the program to inspect. They live on a thread of their
// own that does nothing but pump messages, so the program's questions (WM_GETTEXT and
// the like) are answered at once while the test's main thread waits and polls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace vantrel::e2e {

struct WindowArgs {
  std::string className;  // registered on first use
  std::string title;
  // Screen pixels for a top-level window, the parent's client pixels for a child.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  HWND parent = nullptr;  // null: a top-level popup; else a child
  bool visible = true;
};

class WindowThread {
 public:
  WindowThread();
  // Destroys every window it made, on its own thread, then ends the thread.
  ~WindowThread();
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  // Null when the window could not be made.
  HWND Create(const WindowArgs& args);
  // Makes and destroys windows until one has a handle of at least `minimum` (its 32-bit
  // value), then keeps that one; null when none does within `attempts` tries.
  HWND CreateWithHandleAtLeast(const WindowArgs& args, std::int32_t minimum, int attempts);

 private:
  struct State;

  // Runs task on the window thread and waits for it.
  void Run(std::function<void(State&)> task);
  void Loop(std::promise<DWORD> started);

  std::thread thread_;
  DWORD threadId_ = 0;
};

}  // namespace vantrel::e2e
