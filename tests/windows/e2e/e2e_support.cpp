#include "tests/windows/e2e/e2e_support.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>

#include "common/utf.h"

namespace vantrel::e2e {

namespace {

// A hung or dying window must not stall a test for long.
constexpr UINT kSendTimeoutMs = 2000;

std::int64_t FileTimeTicks(const FILETIME& time) {
  return (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

Milliseconds TicksToMilliseconds(std::int64_t hundredNanoseconds) {
  return Milliseconds(hundredNanoseconds / 10'000);
}

struct Search {
  DWORD processId;
  std::wstring_view className;
  std::wstring_view title;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectMatching(HWND window, LPARAM parameter) {
  Search& search = *reinterpret_cast<Search*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.processId || !IsWindowVisible(window)) return TRUE;
  std::array<wchar_t, 256> name{};
  GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  if (search.className != name.data()) return TRUE;
  if (!search.title.empty()) {
    std::array<wchar_t, 256> title{};
    GetWindowTextW(window, title.data(), static_cast<int>(title.size()));
    if (search.title != title.data()) return TRUE;
  }
  search.found.push_back(window);
  return TRUE;
}

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One NUL-separated NAME=value entry of a Linux process's environment.
std::string EnvironmentEntry(const std::filesystem::path& file, std::string_view name) {
  std::istringstream entries(ReadWhole(file));
  for (std::string entry; std::getline(entries, entry, '\0');) {
    if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
        entry[name.size()] == '=') {
      return entry.substr(name.size() + 1);
    }
  }
  return {};
}

// Wine keeps no CPU times of other processes, but the Linux process that runs the program
// does. It is the one whose name is the program's and whose Wine prefix is this process's,
// read through Wine's Z: drive; empty when none or several are.
std::optional<Milliseconds> LinuxCpuTime(const std::string& name) {
  const std::filesystem::path proc = L"Z:\\proc";
  const std::string prefix = EnvironmentEntry(proc / L"self" / L"environ", "WINEPREFIX");
  std::optional<Milliseconds> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(proc, error)) {
    const std::wstring pid = entry.path().filename().wstring();
    const auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), isDigit)) continue;
    // "pid (name) state ppid ...": the name may hold anything, so fields count from its end.
    const std::string stat = ReadWhole(entry.path() / L"stat");
    const std::size_t open = stat.find('(');
    const std::size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    if (stat.substr(open + 1, close - open - 1) != name) continue;
    if (EnvironmentEntry(entry.path() / L"environ", "WINEPREFIX") != prefix) continue;
    if (found) return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string skipped;
    // Fields 3 to 13, then user and system time (14, 15) in ticks of 1/100 s.
    for (int field = 3; field <= 13; ++field) fields >> skipped;
    long long user = 0;
    long long system = 0;
    if (!(fields >> user >> system)) return std::nullopt;
    found = Milliseconds((user + system) * 10);
  }
  return found;
}

void SendInputs(std::span<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

void PumpBriefly() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
}

std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                          &length) == 0) {
    return std::string(kNoAnswer);
  }
  // Room to spare: the text may grow between the two questions.
  std::wstring text(length + 64, L'\0');
  DWORD_PTR copied = 0;
  if (SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied) == 0) {
    return std::string(kNoAnswer);
  }
  text.resize(copied);
  return FromWide(text);
}

std::string ChildText(HWND parent, int id) {
  const HWND child = GetDlgItem(parent, id);
  return child != nullptr ? TextOf(child) : std::string(kNoAnswer);
}

std::string ClassOf(HWND window) {
  std::array<wchar_t, 256> name{};
  const int length = GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  return FromWide(std::wstring_view(name.data(), static_cast<std::size_t>(length)));
}

std::int32_t HandleValue(HWND window) {
  return static_cast<std::int32_t>(HandleToLong(window));
}

std::string HandleNumber(HWND window) {
  const std::int64_t value = HandleValue(window);
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return (value < 0 ? "-" : "") + digits;
}

RECT WindowRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

RECT ClientRectOnScreen(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT RectInParent(HWND child) {
  RECT rect = WindowRectOf(child);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

POINT Centre(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

LONG StyleOf(HWND window) {
  return GetWindowLongW(window, GWL_STYLE);
}

LONG ExStyleOf(HWND window) {
  return GetWindowLongW(window, GWL_EXSTYLE);
}

bool IsTopmost(HWND window) {
  return (ExStyleOf(window) & WS_EX_TOPMOST) != 0;
}

UINT ExpectedDpi() {
  std::array<wchar_t, 16> value{};
  const DWORD length = GetEnvironmentVariableW(L"VANTREL_EXPECT_DPI", value.data(),
                                               static_cast<DWORD>(value.size()));
  if (length == 0 || length >= value.size()) return USER_DEFAULT_SCREEN_DPI;
  const long dpi = std::wcstol(value.data(), nullptr, 10);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

void BecomeDpiAware() {
  // Looked up at run time: older systems lack the call, and there every process sees
  // the screen's own pixels anyway.
  using SetAwarenessFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const auto setAwareness = reinterpret_cast<SetAwarenessFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
  if (setAwareness != nullptr) setAwareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

void MoveCursor(POINT point) {
  SetCursorPos(point.x, point.y);
}

std::string DescribeCursor() {
  POINT cursor{};
  GetCursorPos(&cursor);
  const HWND under = WindowFromPoint(cursor);
  DWORD processId = 0;
  GetWindowThreadProcessId(under, &processId);
  return "cursor at (" + std::to_string(cursor.x) + ", " + std::to_string(cursor.y) + ") over a " +
         ClassOf(under) + " with ID " + std::to_string(GetDlgCtrlID(under)) + " of process " +
         std::to_string(processId);
}

void Click(POINT point, Button button) {
  MoveCursor(point);
  std::array<INPUT, 2> inputs{};
  for (INPUT& input : inputs) input.type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = button == Button::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
  inputs[1].mi.dwFlags = button == Button::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
  SendInputs(inputs);
}

void PressKey(WORD virtualKey) {
  std::array<INPUT, 2> inputs{};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
  }
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInputs(inputs);
}

void PostCommand(HWND window, int id) {
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void SendCharacters(HWND window, std::string_view utf8) {
  for (const wchar_t unit : ToWide(utf8)) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_CHAR, unit, 1, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
  }
}

std::vector<HWND> TopLevelWindows(DWORD processId, std::wstring_view className,
                                  std::wstring_view title) {
  Search search{processId, className, title, {}};
  EnumWindows(CollectMatching, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForTopLevel(DWORD processId, std::wstring_view className, std::wstring_view title,
                     Milliseconds timeout) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        const std::vector<HWND> windows = TopLevelWindows(processId, className, title);
        found = windows.empty() ? nullptr : windows.front();
        return found != nullptr;
      },
      timeout);
  return found;
}

std::vector<HWND> PopupMenus(DWORD processId) {
  return TopLevelWindows(processId, L"#32768");
}

std::filesystem::path ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return std::filesystem::path(path).parent_path() / L"vantrel.exe";
}

VantrelProcess::~VantrelProcess() {
  if (process_ != nullptr && Running()) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 10'000);
  }
}

::testing::AssertionResult VantrelProcess::Start() {
  // A window that appears under the pointer hears of it late and may pull the cursor
  // back there after the test has moved it, so the pointer waits far from where the
  // program's windows appear.
  MoveCursor(POINT{GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1,
                   GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1});
  const std::filesystem::path program = ProgramPath();
  std::wstring commandLine = L"\"" + program.wstring() + L"\"";
  const std::wstring folder = program.parent_path().wstring();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION created{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &created)) {
    return ::testing::AssertionFailure()
           << "CreateProcessW(" << FromWide(program.wstring()) << ") failed: " << GetLastError();
  }
  process_.reset(created.hProcess);
  thread_.reset(created.hThread);
  processId_ = created.dwProcessId;

  main_ = WaitForTopLevel(processId_, L"VantrelInspector", {}, kStartTimeout);
  if (main_ == nullptr) {
    return ::testing::AssertionFailure()
           << "no visible VantrelInspector window of process " << processId_ << " within "
           << kStartTimeout.count() << " ms (still running: " << Running() << ")";
  }
  guiThreadId_ = GetWindowThreadProcessId(main_, nullptr);
  // The window may show before its controls are all there; a missing control is for the
  // test to report, so this only gives them the time to appear.
  WaitUntil([this] { return Control(LabelId(0)) != nullptr; });
  return ::testing::AssertionSuccess();
}

std::string VantrelProcess::Label(int index) const {
  return ChildText(main_, LabelId(index));
}

HWND VantrelProcess::Focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(guiThreadId_, &info) ? info.hwndFocus : nullptr;
}

Milliseconds VantrelProcess::SinceStart() const {
  FILETIME created{}, exited{}, kernel{}, user{};
  GetProcessTimes(process_.get(), &created, &exited, &kernel, &user);
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  return TicksToMilliseconds(FileTimeTicks(now) - FileTimeTicks(created));
}

std::optional<Milliseconds> VantrelProcess::CpuTime() const {
  if (UnderWine()) return LinuxCpuTime(ProgramPath().filename().string());
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(process_.get(), &created, &exited, &kernel, &user)) return std::nullopt;
  return TicksToMilliseconds(FileTimeTicks(kernel) + FileTimeTicks(user));
}

bool VantrelProcess::WaitForExit(Milliseconds timeout) const {
  return WaitForSingleObject(process_.get(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

bool VantrelProcess::Running() const {
  return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

}  // namespace vantrel::e2e
