/*
 * Passes the window queries to user32, GDI, the DWM and the process functions, and turns their
 * handles, text, rectangles and errors into the program's own types. Functions that older Windows
 * versions lack are looked up by name on first need, through SystemFunctions, and a missing one
 * leads to the answer for "unknown". Window state is not cached, so a window may change or vanish
 * between two calls. Failed queries come back as empty, zero or untouched values, not as
 * exceptions.
 */
#include "window_system/win32/win32_window_system.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "common/utf.h"
#include "common/win32_handle.h"
#include "window_system/text_buffer.h"

namespace vantrel::window_system::win32 {

namespace {

// The text buffers below are char16_t strings handed to Win32 through a cast to wchar_t*, which
// only works while both have the same size.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 wide text is UTF-16");

// Runs one of the text queries on a fresh blank buffer and reads it by the shared rule.
// A query on a window that is gone returns 0 and may leave the buffer as it was
// (GetClassNameW does), and those blanks are no text of any window's: 0 reads as empty.
template <typename Query>
std::string QueryText(Query query) {
  // kTextBufferLength must be no smaller than kTextQueryCount, since the query may write that many
  // units, its NUL included. The blanks behind the text are not returned, because reading stops at
  // the first NUL.
  std::u16string buffer(kTextBufferLength, u' ');
  if (query(reinterpret_cast<wchar_t*>(buffer.data()), kTextQueryCount) == 0) buffer[0] = u'\0';
  return ReadTextBuffer(buffer);
}

// Runs a text query with a buffer of first units, doubled until the text fits: the query
// copies at most count - 1 units and says how many it copied, so a full buffer may have cut
// the text (one that grew since its length was asked, or a class name of unknown length).
template <typename Query>
std::string QueryWholeText(Query query, std::size_t first) {
  // 2^26 units, 67,108,864. Doubling happens only below this size, so a doubled buffer stays under
  // 2^27 and its size fits the int count.
  constexpr std::size_t kMostLength = std::size_t{1} << 26;
  // With a single unit there would be room for the NUL only; the query would copy 0 and a real
  // text would read as empty.
  std::u16string buffer(std::max<std::size_t>(first, 2), u'\0');
  for (;;) {
    const int copied =
        query(reinterpret_cast<wchar_t*>(buffer.data()), static_cast<int>(buffer.size()));
    // This covers an empty text and a window that has gone, also one that goes between two rounds;
    // what an earlier round copied is then dropped.
    if (copied <= 0) return {};
    const auto length = static_cast<std::size_t>(copied);
    // One unit left over proves that nothing was cut. With a buffer of 8, copying 6 ends the loop,
    // while copying 7 may mean a longer text and leads to a round with 16. At the size limit the
    // text is taken even if cut.
    if (length < buffer.size() - 1 || buffer.size() >= kMostLength) {
      buffer.resize(std::min(length, buffer.size() - 1));
      return Utf16ToUtf8(buffer);
    }
    buffer.assign(buffer.size() * 2, u'\0');
  }
}

// Class names are at most 256 units long.
constexpr std::size_t kClassNameBuffer = 258;

// A DLL, freed when it goes; a process handle, closed when it goes.
struct LibraryFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFreer>;
// unique_ptr skips its deleter for null, and null is how OpenProcess reports failure, so a failed
// open is never closed.
struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using ProcessHandle = std::unique_ptr<void, HandleCloser>;
// The screen's device context, released when it goes.
class ScreenDc {
 public:
  // A null window means the whole screen. The call can fail, so users of Get must check for null.
  ScreenDc() : dc_(::GetDC(nullptr)) {}
  ~ScreenDc() {
    if (dc_ != nullptr) ::ReleaseDC(nullptr, dc_);
  }
  // A copy would release the same device context a second time.
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// The DLL from the system directory only, never one that lies beside the program.
Library LoadSystemLibrary(const wchar_t* name) {
  std::wstring path(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
  // On success the length excludes the NUL; when the buffer is too small, it is the size needed. A
  // length at or above the buffer size therefore means that path was not filled.
  if (length == 0 || length >= path.size()) return nullptr;
  // Cuts off the unused zeros, which would otherwise stand between the directory and the name. For
  // C:\Windows\System32 the length is 19.
  path.resize(length);
  path += L'\\';
  path += name;
  return Library(LoadLibraryW(path.c_str()));
}

// Keeps each DLL loaded for as long as the object lives. The function pointers it hands out are
// valid only for that time.
class LoadedSystemFunctions : public SystemFunctions {
 public:
  Function Find(const wchar_t* dll, const char* name) override {
    auto it = libraries_.find(dll);
    // A failed load is stored as null as well, so the DLL is not tried again and later lookups in
    // it return null at once.
    if (it == libraries_.end()) it = libraries_.try_emplace(dll, LoadSystemLibrary(dll)).first;
    const HMODULE module = it->second.get();
    // GetProcAddress hands back a generic function pointer; going through void(*)() is the
    // conversion compilers accept without a cast-function-type warning.
    return module == nullptr ? nullptr : reinterpret_cast<Function>(GetProcAddress(module, name));
  }

 private:
  std::map<std::wstring, Library, std::less<>> libraries_;
};

// Nothing checks that Call fits the function found, so its parameters and calling convention must
// match the system's declaration exactly. A null result stays null.
template <typename Call>
Call Lookup(SystemFunctions& functions, const wchar_t* dll, const char* name) {
  return reinterpret_cast<Call>(functions.Find(dll, name));
}

// Sorts the error into the kinds callers tell apart and keeps the original code in every case.
ProcessImage FailedQuery(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
      return {{}, ProcessQueryFailure::AccessDenied, error};
    case ERROR_INVALID_PARAMETER:
      return {{}, ProcessQueryFailure::NoProcess, error};
    default:
      return {{}, ProcessQueryFailure::Other, error};
  }
}

// DWMWA_CLOAKED, which older SDKs do not name.
constexpr DWORD kDwmCloaked = 14;

}  // namespace

// No DLL is loaded here; that waits for the first Find.
std::unique_ptr<SystemFunctions> LoadSystemFunctions() {
  return std::make_unique<LoadedSystemFunctions>();
}

// Pointers to functions that may be absent, each null if so. Linking to them directly would keep
// the program from starting on a Windows version without them. Every use has to test for null
// first.
struct Win32WindowSystem::RuntimeCalls {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  using GetWindowDpiAwarenessContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
  using GetAwarenessFromDpiAwarenessContextFn = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  using AreDpiAwarenessContextsEqualFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT,
                                                       DPI_AWARENESS_CONTEXT);
  using DwmGetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

  explicit RuntimeCalls(SystemFunctions& functions)
      : getDpiForWindow(Lookup<GetDpiForWindowFn>(functions, L"user32.dll", "GetDpiForWindow")),
        getWindowDpiAwarenessContext(Lookup<GetWindowDpiAwarenessContextFn>(
            functions, L"user32.dll", "GetWindowDpiAwarenessContext")),
        getAwarenessFromDpiAwarenessContext(Lookup<GetAwarenessFromDpiAwarenessContextFn>(
            functions, L"user32.dll", "GetAwarenessFromDpiAwarenessContext")),
        areDpiAwarenessContextsEqual(Lookup<AreDpiAwarenessContextsEqualFn>(
            functions, L"user32.dll", "AreDpiAwarenessContextsEqual")),
        dwmGetWindowAttribute(
            Lookup<DwmGetWindowAttributeFn>(functions, L"dwmapi.dll", "DwmGetWindowAttribute")) {}

  GetDpiForWindowFn getDpiForWindow;
  GetWindowDpiAwarenessContextFn getWindowDpiAwarenessContext;
  GetAwarenessFromDpiAwarenessContextFn getAwarenessFromDpiAwarenessContext;
  AreDpiAwarenessContextsEqualFn areDpiAwarenessContextsEqual;
  DwmGetWindowAttributeFn dwmGetWindowAttribute;
};

Win32WindowSystem::Win32WindowSystem() : Win32WindowSystem(LoadSystemFunctions()) {}

// functions must not be null, because Calls dereferences it without a check.
Win32WindowSystem::Win32WindowSystem(std::unique_ptr<SystemFunctions> functions)
    : functions_(std::move(functions)) {}

// Defined here because destroying what calls_ owns needs the full definition of RuntimeCalls,
// which this file gives.
Win32WindowSystem::~Win32WindowSystem() = default;

// The first DPI or cloaking query pays for all the lookups at once; later ones reuse the result,
// nulls included.
const Win32WindowSystem::RuntimeCalls& Win32WindowSystem::Calls() {
  if (!calls_) calls_ = std::make_unique<RuntimeCalls>(*functions_);
  return *calls_;
}

void Win32WindowSystem::GetCursorPos(Point& point) {
  POINT where{};
  // On failure, as on a locked desktop, point keeps the caller's value.
  if (::GetCursorPos(&where)) point = Point{where.x, where.y};
}

WindowHandle Win32WindowSystem::WindowFromPoint(Point point) {
  return FromHwnd(::WindowFromPoint(POINT{point.x, point.y}));
}

WindowHandle Win32WindowSystem::GetParent(WindowHandle window) {
  return FromHwnd(::GetParent(ToHwnd(window)));
}

std::string Win32WindowSystem::GetWindowTextW(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  return QueryText(
      [hwnd](wchar_t* buffer, int count) { return ::GetWindowTextW(hwnd, buffer, count); });
}

std::string Win32WindowSystem::GetClassNameW(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  return QueryText(
      [hwnd](wchar_t* buffer, int count) { return ::GetClassNameW(hwnd, buffer, count); });
}

void Win32WindowSystem::GetWindowRect(WindowHandle window, Rect& rect) {
  RECT r{};
  if (::GetWindowRect(ToHwnd(window), &r)) rect = Rect{r.left, r.top, r.right, r.bottom};
}

bool Win32WindowSystem::IsWindowVisible(WindowHandle window) {
  return ::IsWindowVisible(ToHwnd(window)) != FALSE;
}

bool Win32WindowSystem::IsWindow(WindowHandle window) {
  return ::IsWindow(ToHwnd(window)) != FALSE;
}

void Win32WindowSystem::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y,
                                     int cx, int cy, std::uint32_t flags) {
  ::SetWindowPos(ToHwnd(window), ToHwnd(insertAfter), x, y, cx, cy, static_cast<UINT>(flags));
}

std::string Win32WindowSystem::GetWindowTextWhole(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  // Like GetWindowTextW, GetWindowTextLengthW sends a message only to a window of this
  // process; of another's it reads the text the system keeps. A spare unit beyond the
  // length tells a text that grew in between.
  const int length = ::GetWindowTextLengthW(hwnd);
  // Zero means an empty text or a window that is gone; both read as empty.
  if (length <= 0) return {};
  // The 2 extra units are the NUL and the spare. For a length of 10 the buffer has 12 units: 10
  // copied is below 11 and ends the first round, while a text that has grown to 11 or more fills
  // it and leads to 24.
  return QueryWholeText(
      [hwnd](wchar_t* buffer, int count) { return ::GetWindowTextW(hwnd, buffer, count); },
      static_cast<std::size_t>(length) + 2);
}

std::string Win32WindowSystem::GetClassNameWhole(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  // The longest name, 256 units, plus a NUL and a spare unit makes 258, so one round is enough for
  // any class name.
  return QueryWholeText(
      [hwnd](wchar_t* buffer, int count) { return ::GetClassNameW(hwnd, buffer, count); },
      kClassNameBuffer);
}

ThreadProcessId Win32WindowSystem::GetWindowThreadProcessId(WindowHandle window) {
  DWORD processId = 0;
  const DWORD threadId = ::GetWindowThreadProcessId(ToHwnd(window), &processId);
  // A thread ID of 0 means the call failed, and the process ID is then forced to 0 so that both
  // say the same.
  return {threadId, threadId == 0 ? 0 : processId};
}

std::int64_t Win32WindowSystem::GetWindowLongPtrW(WindowHandle window, WindowLong index) {
  int which = GWL_STYLE;
  switch (index) {
    case WindowLong::Style:
      which = GWL_STYLE;
      break;
    case WindowLong::ExStyle:
      which = GWL_EXSTYLE;
      break;
    case WindowLong::Id:
      which = GWLP_ID;
      break;
  }
  // A failed call returns 0 too, and it is not told apart from a value that really is 0.
  return static_cast<std::int64_t>(::GetWindowLongPtrW(ToHwnd(window), which));
}

WindowHandle Win32WindowSystem::GetWindow(WindowHandle window, GetWindowCommand command) {
  UINT relation = GW_OWNER;
  switch (command) {
    case GetWindowCommand::Owner:
      break;
    case GetWindowCommand::Child:
      relation = GW_CHILD;
      break;
    case GetWindowCommand::Next:
      relation = GW_HWNDNEXT;
      break;
  }
  return FromHwnd(::GetWindow(ToHwnd(window), relation));
}

WindowHandle Win32WindowSystem::GetAncestor(WindowHandle window, AncestorFlags) {
  // GA_ROOT follows the chain of parents and not that of owners, so an owned dialog is its own
  // root. The flags argument is not used.
  return FromHwnd(::GetAncestor(ToHwnd(window), GA_ROOT));
}

namespace {

// found is the address of the caller's vector, which is still alive because the enumeration
// functions return only after the last callback. Returning FALSE ends the enumeration early and
// leaves the handles gathered so far.
BOOL CALLBACK CollectWindow(HWND window, LPARAM found) {
  try {
    reinterpret_cast<std::vector<WindowHandle>*>(found)->push_back(FromHwnd(window));
    return TRUE;
  } catch (...) {  // no exception may cross user32's frames
    return FALSE;
  }
}

}  // namespace

// The system visits grandchildren and deeper windows as well, so the list holds all descendants.
std::vector<WindowHandle> Win32WindowSystem::EnumChildWindows(WindowHandle parent) {
  std::vector<WindowHandle> children;
  // EnumChildWindows with no parent would list the top-level windows instead.
  if (!parent) return children;
  ::EnumChildWindows(ToHwnd(parent), CollectWindow, reinterpret_cast<LPARAM>(&children));
  return children;
}

std::vector<WindowHandle> Win32WindowSystem::EnumWindows() {
  std::vector<WindowHandle> windows;
  ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

void Win32WindowSystem::GetClientRect(WindowHandle window, Rect& rect) {
  const HWND hwnd = ToHwnd(window);
  RECT client{};
  // rect is written only at the end, so a window that vanishes at any step leaves the caller's
  // value whole.
  if (!::GetClientRect(hwnd, &client)) return;
  // Both corners are converted separately because mirroring can swap them. If the client's left
  // edge lands at screen x 500 and its right edge at 300, the minimum and maximum below give 300
  // to 500.
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  if (!::ClientToScreen(hwnd, &corners[0]) || !::ClientToScreen(hwnd, &corners[1])) return;
  // A right-to-left window's client x runs leftwards on the screen.
  rect = Rect{std::min(corners[0].x, corners[1].x), corners[0].y,
              std::max(corners[0].x, corners[1].x), corners[1].y};
}

bool Win32WindowSystem::IsIconic(WindowHandle window) {
  return ::IsIconic(ToHwnd(window)) != FALSE;
}

bool Win32WindowSystem::IsZoomed(WindowHandle window) {
  return ::IsZoomed(ToHwnd(window)) != FALSE;
}

bool Win32WindowSystem::IsWindowEnabled(WindowHandle window) {
  return ::IsWindowEnabled(ToHwnd(window)) != FALSE;
}

bool Win32WindowSystem::IsWindowUnicode(WindowHandle window) {
  return ::IsWindowUnicode(ToHwnd(window)) != FALSE;
}

std::optional<std::uint32_t> Win32WindowSystem::DwmGetWindowAttribute(WindowHandle window,
                                                                      DwmAttribute) {
  const auto query = Calls().dwmGetWindowAttribute;
  // Empty means that the system cannot say, either because the function is missing or because the
  // call failed.
  if (query == nullptr) return std::nullopt;
  DWORD cloaked = 0;
  if (FAILED(query(ToHwnd(window), kDwmCloaked, &cloaked, sizeof(cloaked)))) return std::nullopt;
  // The value is passed on as the DWM gives it: any non-zero number means cloaked, not just 1.
  return cloaked;
}

std::uint32_t Win32WindowSystem::GetDpiForWindow(WindowHandle window) {
  const auto query = Calls().getDpiForWindow;
  // 0 stands for a missing function, the same value the system gives for an invalid window.
  return query == nullptr ? 0 : query(ToHwnd(window));
}

DpiAwareness Win32WindowSystem::GetWindowDpiAwarenessContext(WindowHandle window) {
  const RuntimeCalls& calls = Calls();
  // Both functions are needed for any answer. The comparison function is optional: without it, a
  // version 2 window is reported as PerMonitorAware.
  if (calls.getWindowDpiAwarenessContext == nullptr ||
      calls.getAwarenessFromDpiAwarenessContext == nullptr) {
    return DpiAwareness::Unknown;
  }
  const DPI_AWARENESS_CONTEXT context = calls.getWindowDpiAwarenessContext(ToHwnd(window));
  if (context == nullptr) return DpiAwareness::Unknown;
  switch (calls.getAwarenessFromDpiAwarenessContext(context)) {
    case DPI_AWARENESS_UNAWARE:
      return DpiAwareness::Unaware;
    case DPI_AWARENESS_SYSTEM_AWARE:
      return DpiAwareness::SystemAware;
    case DPI_AWARENESS_PER_MONITOR_AWARE:
      // Only the context tells version 2 apart.
      return calls.areDpiAwarenessContextsEqual != nullptr &&
                     calls.areDpiAwarenessContextsEqual(
                         context, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) != FALSE
                 ? DpiAwareness::PerMonitorAwareV2
                 : DpiAwareness::PerMonitorAware;
    default:
      return DpiAwareness::Unknown;
  }
}

ProcessImage Win32WindowSystem::QueryFullProcessImageNameW(std::uint32_t processId) {
  // The limited right is enough to read the image path and is granted for many processes that
  // refuse fuller access.
  const ProcessHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (process == nullptr) return FailedQuery(GetLastError());
  // Long paths reach 32767 units.
  std::wstring path(32768, L'\0');
  // Goes in as the buffer size and comes back as the path's length without the NUL, which the
  // resize below relies on.
  auto length = static_cast<DWORD>(path.size());
  if (!::QueryFullProcessImageNameW(process.get(), 0, path.data(), &length)) {
    // The error is read before process closes its handle on the way out, so CloseHandle cannot
    // overwrite it.
    return FailedQuery(GetLastError());
  }
  path.resize(length);
  return {FromWide(path), ProcessQueryFailure::None, 0};
}

WindowHandle Win32WindowSystem::FindWindowExW(WindowHandle parent, WindowHandle childAfter,
                                              std::string_view className) {
  // Held in a variable because c_str must stay valid during the call below. An empty class name
  // becomes null there, which matches any class; the null title matches any title.
  const std::wstring name = ToWide(className);
  return FromHwnd(::FindWindowExW(ToHwnd(parent), ToHwnd(childAfter),
                                  className.empty() ? nullptr : name.c_str(), nullptr));
}

std::optional<std::uint32_t> Win32WindowSystem::GetPixel(Point point) {
  // Taken anew for each pixel and released on every return path by its destructor.
  const ScreenDc screen;
  if (screen.Get() == nullptr) return std::nullopt;
  const COLORREF colour = ::GetPixel(screen.Get(), point.x, point.y);
  // Marks a pixel that cannot be read, such as a point off the screen. It cannot be mistaken for a
  // colour, as its high byte is set and a colour's is zero.
  if (colour == CLR_INVALID) return std::nullopt;
  return static_cast<std::uint32_t>(colour);
}

}  // namespace vantrel::window_system::win32
