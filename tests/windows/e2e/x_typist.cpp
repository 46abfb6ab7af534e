#include "tests/windows/e2e/x_typist.h"

#include <winsock2.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "common/utf.h"
#include "tests/windows/support/process.h"
#include "tests/windows/support/pump.h"

namespace vantrel::e2e {
namespace {

using Clock = std::chrono::steady_clock;
// Far longer than Wine takes to read a key from the display on a busy machine.
constexpr std::chrono::seconds kKeyArrival{5};

// The typist's port as the environment gives it; 0 when none is named.
int TypistPort() {
  const long port =
      std::wcstol(support::EnvironmentVariable(L"VANTREL_X_TYPIST_PORT").c_str(), nullptr, 10);
  return port > 0 && port < 65536 ? static_cast<int>(port) : 0;
}

// The X keysym of a key on a US keyboard, as the display's keymap names it.
std::string KeysymOf(WORD key) {
  if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key - 'A' + 'a'));
  if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
  switch (key) {
    case VK_SHIFT:
    case VK_LSHIFT:
      return "Shift_L";
    case VK_RSHIFT:
      return "Shift_R";
    case VK_CONTROL:
    case VK_LCONTROL:
      return "Control_L";
    case VK_MENU:
    case VK_LMENU:
      return "Alt_L";
    case VK_TAB:
      return "Tab";
    case VK_SPACE:
      return "space";
    case VK_RETURN:
      return "Return";
    case VK_ESCAPE:
      return "Escape";
    case VK_BACK:
      return "BackSpace";
    case VK_PAUSE:
      return "Pause";
    case VK_APPS:
      return "Menu";
    case VK_INSERT:
      return "Insert";
    case VK_DELETE:
      return "Delete";
    case VK_HOME:
      return "Home";
    case VK_END:
      return "End";
    case VK_LEFT:
      return "Left";
    case VK_RIGHT:
      return "Right";
    case VK_UP:
      return "Up";
    case VK_DOWN:
      return "Down";
    default:
      return {};
  }
}

// One connection for the test program's life, opened at the first key.
class Connection {
 public:
  Connection() {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
      error_ = "no sockets";
      return;
    }
    started_ = true;
    const int port = TypistPort();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket_ == INVALID_SOCKET ||
        connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      error_ = "cannot reach the typist at port " + std::to_string(port);
      return;
    }
    if (Ask("hello " + FromWide(support::EnvironmentVariable(L"VANTREL_X_TYPIST_TOKEN"))) != "ok") {
      error_ = "the typist did not take this program's token";
    }
  }
  ~Connection() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    if (started_) WSACleanup();
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Sends one command line and reads its one-line answer.
  std::string Ask(std::string_view command) {
    if (!error_.empty()) return error_;
    const std::string line = std::string(command) + "\n";
    if (send(socket_, line.data(), static_cast<int>(line.size()), 0) !=
        static_cast<int>(line.size())) {
      return "the typist went away";
    }
    std::string answer;
    char c = 0;
    while (recv(socket_, &c, 1, 0) == 1) {
      if (c == '\n') return answer;
      answer += c;
    }
    return "the typist went away";
  }

 private:
  bool started_ = false;
  SOCKET socket_ = INVALID_SOCKET;
  std::string error_;
};

// Key events that reached Wine's input while a key is typed, counted by a low-level hook
// (which has no argument of its own to count into).
int& KeysSeen() {
  thread_local int seen = 0;
  return seen;
}

LRESULT CALLBACK CountKey(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) ++KeysSeen();
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

class KeyHook {
 public:
  KeyHook() : hook_(SetWindowsHookExW(WH_KEYBOARD_LL, &CountKey, GetModuleHandleW(nullptr), 0)) {
    KeysSeen() = 0;
  }
  ~KeyHook() {
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  }
  KeyHook(const KeyHook&) = delete;
  KeyHook& operator=(const KeyHook&) = delete;
  bool Installed() const { return hook_ != nullptr; }

 private:
  HHOOK hook_;
};

Connection& TheConnection() {
  static Connection connection;
  return connection;
}

}  // namespace

bool HaveXTypist() {
  return TypistPort() != 0;
}

std::string TypeOnX(WORD virtualKey, bool down) {
  const std::string keysym = KeysymOf(virtualKey);
  if (keysym.empty()) return "no X key for virtual key " + std::to_string(virtualKey);
  // The X server has the key once the typist answers, but the program it goes to reads
  // it from the display when it next looks, which may be after a timer message of its own;
  // a test that took the timer's work as a sign that its keys were handled would be told
  // too early. A low-level hook is called once the key is Wine's input, queued ahead of
  // every timer.
  const KeyHook hook;
  if (!hook.Installed()) return "no low-level keyboard hook";
  std::string answer = TheConnection().Ask((down ? "down " : "up ") + keysym);
  if (answer != "ok") return answer;
  if (!support::PumpUntil([] { return KeysSeen() > 0; }, Clock::now() + kKeyArrival)) {
    return "the display took " + keysym + " but no window read it";
  }
  return {};
}

HWND XFocusWindow() {
  if (!HaveXTypist()) return nullptr;
  const std::string answer = TheConnection().Ask("focus");
  if (answer.rfind("ok ", 0) != 0) return nullptr;
  struct Search {
    HANDLE xWindow;
    HWND found;
  } search{reinterpret_cast<HANDLE>(std::strtoull(answer.c_str() + 3, nullptr, 10)), nullptr};
  // Wine keeps each top-level window's X window in this property.
  EnumWindows(
      [](HWND window, LPARAM context) {
        auto* s = reinterpret_cast<Search*>(context);
        if (GetPropW(window, L"__wine_x11_whole_window") != s->xWindow) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace vantrel::e2e
