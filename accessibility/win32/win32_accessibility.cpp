#include "accessibility/win32/win32_accessibility.h"

#include <windows.h>
// After windows.h: the COM and accessibility declarations build on it.
#include <oleacc.h>
#include <oleauto.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "accessibility/answer_slot.h"
#include "common/utf.h"
#include "common/win32_handle.h"

namespace vantrel::accessibility::win32 {
namespace {

// IAccessible's interface ID, written here: MinGW-w64's oleacc import library exports a
// symbol of that name that is not the GUID, and the program links no oleacc library anyway.
constexpr IID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// A target gets this long to show it still reads its messages before the lookup asks it
// anything; one that does not is taken as hung.
constexpr UINT kAliveProbeMs = 100;
// How many levels of objects a point is followed down through, against an object that
// hands back itself as its own child.
constexpr int kDeepest = 32;

std::chrono::milliseconds Now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

struct LibraryFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFreer>;

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using ThreadHandle = std::unique_ptr<void, HandleCloser>;

// From the system directory only, never a DLL that lies beside the program.
Library LoadSystemLibrary(const wchar_t* name) {
  return Library(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

template <typename Function>
Function Find(const Library& library, const char* name) {
  if (!library) return nullptr;
  // GetProcAddress hands back a generic function pointer; going through void(*)() is the
  // conversion compilers accept without a cast-function-type warning.
  using Generic = void (*)();
  return reinterpret_cast<Function>(reinterpret_cast<Generic>(GetProcAddress(library.get(), name)));
}

// The calls the lookups make, from the three system DLLs that hold them.
struct OleCalls {
  using CoInitializeExFn = HRESULT(WINAPI*)(LPVOID, DWORD);
  using CoUninitializeFn = void(WINAPI*)();
  using SysFreeStringFn = void(WINAPI*)(BSTR);
  using SysStringLenFn = UINT(WINAPI*)(BSTR);
  using VariantClearFn = HRESULT(WINAPI*)(VARIANTARG*);
  using AccessibleObjectFromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
  using TextFn = UINT(WINAPI*)(DWORD, LPWSTR, UINT);

  Library ole32 = LoadSystemLibrary(L"ole32.dll");
  Library oleaut32 = LoadSystemLibrary(L"oleaut32.dll");
  Library oleacc = LoadSystemLibrary(L"oleacc.dll");
  CoInitializeExFn coInitializeEx = Find<CoInitializeExFn>(ole32, "CoInitializeEx");
  CoUninitializeFn coUninitialize = Find<CoUninitializeFn>(ole32, "CoUninitialize");
  SysFreeStringFn sysFreeString = Find<SysFreeStringFn>(oleaut32, "SysFreeString");
  SysStringLenFn sysStringLen = Find<SysStringLenFn>(oleaut32, "SysStringLen");
  VariantClearFn variantClear = Find<VariantClearFn>(oleaut32, "VariantClear");
  AccessibleObjectFromWindowFn accessibleObjectFromWindow =
      Find<AccessibleObjectFromWindowFn>(oleacc, "AccessibleObjectFromWindow");
  TextFn getRoleText = Find<TextFn>(oleacc, "GetRoleTextW");
  TextFn getStateText = Find<TextFn>(oleacc, "GetStateTextW");

  bool Complete() const {
    return coInitializeEx != nullptr && coUninitialize != nullptr && sysFreeString != nullptr &&
           sysStringLen != nullptr && variantClear != nullptr &&
           accessibleObjectFromWindow != nullptr && getRoleText != nullptr &&
           getStateText != nullptr;
  }
};

// A COM object, released when it goes.
template <typename Interface>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() { Reset(); }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ComRef(ComRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComRef& operator=(ComRef&& other) noexcept {
    if (this != &other) {
      Reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }

  Interface* operator->() const { return object_; }
  Interface* Get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // For a call that hands one back; whatever was held is released first.
  Interface** Out() {
    Reset();
    return &object_;
  }

 private:
  void Reset() {
    if (object_ != nullptr) std::exchange(object_, nullptr)->Release();
  }
  Interface* object_ = nullptr;
};

// A string a call handed back, freed when it goes.
class Bstr {
 public:
  explicit Bstr(const OleCalls& calls) : calls_(calls) {}
  ~Bstr() { calls_.sysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR* Out() { return &text_; }
  // Empty for no string at all.
  std::optional<std::string> Text() const {
    if (text_ == nullptr) return std::nullopt;
    return FromWide(std::wstring_view(text_, calls_.sysStringLen(text_)));
  }

 private:
  const OleCalls& calls_;
  BSTR text_ = nullptr;
};

// A VARIANT, cleared when it goes.
class Variant {
 public:
  explicit Variant(const OleCalls& calls) : calls_(calls) {}
  ~Variant() { calls_.variantClear(&value_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  VARIANT* Out() { return &value_; }
  const VARIANT& Get() const { return value_; }

 private:
  const OleCalls& calls_;
  VARIANT value_{};  // VT_EMPTY
};

// The worker thread's COM apartment, left when the worker ends.
class Apartment {
 public:
  explicit Apartment(const OleCalls& calls)
      : calls_(calls), entered_(SUCCEEDED(calls.coInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~Apartment() {
    if (entered_) calls_.coUninitialize();
  }
  Apartment(const Apartment&) = delete;
  Apartment& operator=(const Apartment&) = delete;
  bool Entered() const { return entered_; }

 private:
  const OleCalls& calls_;
  const bool entered_;
};

std::string SystemText(OleCalls::TextFn text, DWORD of) {
  wchar_t buffer[128] = {};
  const UINT length = text(of, buffer, static_cast<UINT>(std::size(buffer)));
  return FromWide(std::wstring_view(buffer, std::min<std::size_t>(length, std::size(buffer) - 1)));
}

bool IsInt(const VARIANT& v) {
  return v.vt == VT_I4;
}

// Every property of one element: the object itself with child CHILDID_SELF, or a simple
// child of it by its ID.
Element Read(const OleCalls& calls, IAccessible& object, LONG childId) {
  VARIANT child{};
  child.vt = VT_I4;
  child.lVal = childId;

  Element element{.childId = static_cast<std::int32_t>(childId)};
  const auto text = [&](HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    Bstr value(calls);
    return (object.*get)(child, value.Out()) == S_OK ? value.Text() : std::nullopt;
  };
  element.name = text(&IAccessible::get_accName);
  element.value = text(&IAccessible::get_accValue);
  element.description = text(&IAccessible::get_accDescription);
  element.defaultAction = text(&IAccessible::get_accDefaultAction);

  Variant role(calls);
  if (object.get_accRole(child, role.Out()) == S_OK) {
    if (IsInt(role.Get())) {
      const auto number = static_cast<DWORD>(role.Get().lVal);
      element.role =
          Role{static_cast<std::int32_t>(role.Get().lVal), SystemText(calls.getRoleText, number)};
    } else if (role.Get().vt == VT_BSTR && role.Get().bstrVal != nullptr) {
      // A role of the object's own, by name only.
      element.role = Role{0, FromWide(std::wstring_view(role.Get().bstrVal,
                                                        calls.sysStringLen(role.Get().bstrVal)))};
    }
  }
  Variant state(calls);
  if (object.get_accState(child, state.Out()) == S_OK && IsInt(state.Get())) {
    State read{.bits = static_cast<std::uint32_t>(state.Get().lVal)};
    if (read.bits == 0) read.words.push_back(SystemText(calls.getStateText, 0));
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
      if ((read.bits & bit) != 0) read.words.push_back(SystemText(calls.getStateText, bit));
    }
    element.state = std::move(read);
  }
  LONG left = 0;
  LONG top = 0;
  LONG width = 0;
  LONG height = 0;
  if (object.accLocation(&left, &top, &width, &height, child) == S_OK) {
    element.rectangle =
        Rect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
             static_cast<std::int32_t>(left + width), static_cast<std::int32_t>(top + height)};
  }
  return element;
}

// One lookup, from start to end, on the worker's thread.
Answer Ask(const OleCalls& calls, HWND window, std::optional<Point> point) {
  DWORD_PTR ignored = 0;
  if (IsHungAppWindow(window) ||
      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAliveProbeMs, &ignored) == 0) {
    return Answer{.outcome = Outcome::NotResponding};
  }
  const Apartment apartment(calls);
  if (!apartment.Entered()) return Answer{.outcome = Outcome::None};

  // The window's own object, then down from it to what lies at the point: so the element
  // is always one of the window the lines are about.
  ComRef<IAccessible> object;
  if (FAILED(calls.accessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                              kIidAccessible,
                                              reinterpret_cast<void**>(object.Out()))) ||
      !object) {
    return Answer{.outcome = Outcome::None};
  }
  LONG childId = CHILDID_SELF;
  for (int depth = 0; point && depth < kDeepest; ++depth) {
    Variant hit(calls);
    if (object->accHitTest(point->x, point->y, hit.Out()) != S_OK) break;
    if (IsInt(hit.Get())) {
      childId = hit.Get().lVal;
      break;
    }
    // A child that is an object of its own: the point may lie in one of its children.
    ComRef<IAccessible> inner;
    if (hit.Get().vt != VT_DISPATCH || hit.Get().pdispVal == nullptr ||
        FAILED(hit.Get().pdispVal->QueryInterface(kIidAccessible,
                                                  reinterpret_cast<void**>(inner.Out())))) {
      break;
    }
    object = std::move(inner);
  }
  return Answer{.outcome = Outcome::Found, .element = Read(calls, *object.Get(), childId)};
}

class Win32Lookup : public Lookup {
 public:
  explicit Win32Lookup(std::shared_ptr<AnswerSlot> slot) : slot_(std::move(slot)) {}
  Answer Poll() override { return slot_->Take(Now()); }

 private:
  std::shared_ptr<AnswerSlot> slot_;
};

}  // namespace

struct Win32Accessibility::Shared {
  std::mutex mutex;
  std::shared_ptr<const OleCalls> calls;  // loaded by the first worker
  bool loaded = false;
  std::atomic<int> running{0};

  // Empty when a DLL or one of its calls is missing.
  std::shared_ptr<const OleCalls> Calls() {
    const std::lock_guard<std::mutex> lock(mutex);
    if (!loaded) {
      loaded = true;
      auto made = std::make_shared<const OleCalls>();
      if (made->Complete()) calls = std::move(made);
    }
    return calls;
  }
};

namespace {

// What a worker owns while it runs.
struct Job {
  std::shared_ptr<Win32Accessibility::Shared> shared;
  std::shared_ptr<AnswerSlot> slot;
  HWND window;
  std::optional<Point> point;
};

DWORD WINAPI Work(LPVOID parameter) {
  const std::unique_ptr<Job> job(static_cast<Job*>(parameter));
  const std::shared_ptr<const OleCalls> calls = job->shared->Calls();
  job->slot->Give(calls ? Ask(*calls, job->window, job->point) : Answer{.outcome = Outcome::None});
  --job->shared->running;
  return 0;
}

}  // namespace

Win32Accessibility::Win32Accessibility() : shared_(std::make_shared<Shared>()) {}

Win32Accessibility::~Win32Accessibility() = default;

std::unique_ptr<Lookup> Win32Accessibility::ElementAt(WindowHandle window,
                                                      std::optional<Point> point) {
  auto slot = std::make_shared<AnswerSlot>(Now());
  auto lookup = std::make_unique<Win32Lookup>(slot);
  if (++shared_->running > kMostRunning) {
    --shared_->running;
    slot->Give(Answer{.outcome = Outcome::NotResponding});
    return lookup;
  }
  auto job = std::make_unique<Job>(Job{shared_, slot, ToHwnd(window), point});
  // The thread owns the job from here; its handle is not needed.
  const ThreadHandle thread(CreateThread(nullptr, 0, Work, job.get(), 0, nullptr));
  if (thread) {
    static_cast<void>(job.release());
  } else {
    --shared_->running;
    slot->Give(Answer{.outcome = Outcome::None});
  }
  return lookup;
}

}  // namespace vantrel::accessibility::win32
