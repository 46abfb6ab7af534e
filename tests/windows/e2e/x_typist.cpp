#include "tests/windows/e2e/x_typist.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

#include "common/utf.h"
#include "tests/windows/support/linux_process.h"
#include "tests/windows/support/pump.h"

namespace vantrel::e2e {
namespace {

using Clock = std::chrono::steady_clock;
// Far longer than starting xdotool and Wine's reading the key from the display take on a
// busy machine (about 7 ms on an idle one).
constexpr std::chrono::seconds kKeyArrival{5};
// Where Debian's package puts it (scripts/setup.sh installs it).
constexpr char kXdotool[] = "/usr/bin/xdotool";
constexpr char kShell[] = "/bin/sh";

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

// Wine's own conversions between Linux paths and Windows ones, which it exports from
// kernel32 (looked up by name: they are no part of Windows). Each result is freed with
// HeapFree on the process heap.
struct HeapFreer {
  void operator()(void* memory) const { HeapFree(GetProcessHeap(), 0, memory); }
};

template <typename Function>
Function WineFunction(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

std::optional<std::wstring> WindowsPathOf(const char* unixPath) {
  using Convert = WCHAR*(CDECL*)(const char*);
  static const auto convert = WineFunction<Convert>("wine_get_dos_file_name");
  if (convert == nullptr) return std::nullopt;
  const std::unique_ptr<WCHAR, HeapFreer> path(convert(unixPath));
  if (path == nullptr) return std::nullopt;
  return std::wstring(path.get());
}

std::optional<std::string> UnixPathOf(const std::filesystem::path& windowsPath) {
  using Convert = char*(CDECL*)(const WCHAR*);
  static const auto convert = WineFunction<Convert>("wine_get_unix_file_name");
  if (convert == nullptr) return std::nullopt;
  const std::unique_ptr<char, HeapFreer> path(convert(windowsPath.c_str()));
  if (path == nullptr) return std::nullopt;
  return std::string(path.get());
}

// Starts the Linux program at unixPath with arguments (a command line, as Windows programs
// take theirs); an empty string, or what went wrong. Wine runs it as a process of Linux's
// alone, so there is no handle to wait for it by: the caller waits for what it does.
std::string StartLinuxProgram(const char* unixPath, std::string_view arguments) {
  const std::optional<std::wstring> program = WindowsPathOf(unixPath);
  if (!program) return std::string("Wine gives no Windows path for ") + unixPath;
  std::wstring commandLine = L"\"" + *program + L"\" " + ToWide(arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (CreateProcessW(program->c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     nullptr, &startup, &started) == FALSE) {
    return std::string("cannot start ") + unixPath + " (error " + std::to_string(GetLastError()) +
           "; scripts/setup.sh installs it)";
  }
  // For a Linux program Wine hands back no process handle, and what it leaves in the thread
  // handle is no handle of ours to close.
  if (started.hProcess != nullptr) {
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
  }
  return {};
}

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

// A file of the Windows temporary folder, removed when the object goes.
class TemporaryFile {
 public:
  TemporaryFile() {
    std::wstring folder(MAX_PATH + 1, L'\0');
    folder.resize(GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()));
    std::wstring name(MAX_PATH + 1, L'\0');
    if (GetTempFileNameW(folder.c_str(), L"vxf", 0, name.data()) != 0) {
      path_ = name.c_str();
      // Only the program's answer makes the file: a reader finds it whole or not at all.
      DeleteFileW(path_.c_str());
    }
  }
  ~TemporaryFile() {
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

bool TypesOnX() {
  return support::UnderWine();
}

std::string TypeOnX(WORD virtualKey, bool down) {
  const std::string keysym = KeysymOf(virtualKey);
  if (keysym.empty()) return "no X key for virtual key " + std::to_string(virtualKey);
  // xdotool ends once the X server has the key, but the program the key goes to reads it
  // from the display only when it next looks, which may be after a timer message of its
  // own; a test that took the timer's work as a sign that its keys were handled would be
  // told too early. A low-level hook is called once the key is Wine's input, queued ahead
  // of every timer, and so also tells that xdotool has done its work, which Wine gives no
  // other way to wait for.
  const KeyHook hook;
  if (!hook.Installed()) return "no low-level keyboard hook";
  if (std::string failed = StartLinuxProgram(kXdotool, (down ? "keydown " : "keyup ") + keysym);
      !failed.empty()) {
    return failed;
  }
  if (!support::PumpUntil([] { return KeysSeen() > 0; }, Clock::now() + kKeyArrival)) {
    return std::string(kXdotool) + " was started for " + keysym +
           " but no window read the key within " + std::to_string(kKeyArrival.count()) + " s";
  }
  return {};
}

HWND XFocusWindow() {
  if (!TypesOnX()) return nullptr;
  const TemporaryFile answer;
  const std::optional<std::string> unixAnswer = UnixPathOf(answer.Path());
  if (answer.Path().empty() || !unixAnswer) return nullptr;
  // Wine gives a Linux program none of this one's standard handles, so the answer comes
  // through a file, written under another name first and then renamed into place.
  const std::string script =
      "-c \"" + std::string(kXdotool) +
      " getwindowfocus >\\\"$0.part\\\" && mv \\\"$0.part\\\" \\\"$0\\\"\" \"" + *unixAnswer + "\"";
  if (!StartLinuxProgram(kShell, script).empty()) return nullptr;
  if (!support::PumpUntil([&] { return std::filesystem::exists(answer.Path()); },
                          Clock::now() + std::chrono::seconds(2))) {
    return nullptr;
  }
  std::ifstream file(answer.Path());
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  struct Search {
    HANDLE xWindow;
    HWND found;
  } search{reinterpret_cast<HANDLE>(std::strtoull(text.c_str(), nullptr, 10)), nullptr};
  if (search.xWindow == nullptr) return nullptr;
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
