// A program with accessible elements of its own, as a browser's page has them: one window
// that answers WM_GETOBJECT with its own accessible object, holding three simple children
// at known places, beside a standard Button and Edit. It runs until the process that
// started it ends.
//
//   vantrel_accessible_provider.exe PID X Y [--hang]
//
// X, Y: the window's top-left corner on the screen, in physical pixels. --hang: it answers
// every message but WM_GETOBJECT, which it holds until process PID ends.
#include <windows.h>
// After windows.h: the COM and accessibility declarations build on it.
#include <oleacc.h>
#include <shellapi.h>

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

#include "tests/windows/e2e/accessible_provider.h"
#include "tests/windows/support/process.h"
#include "tests/windows/support/registered_class.h"

namespace vantrel::e2e::provider {
namespace {

// Written here rather than taken from MinGW-w64's oleacc import library, whose symbol of
// that name is no GUID.
constexpr IID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

BSTR Copy(const char* text) {
  const std::wstring wide(text, text + std::strlen(text));  // the texts here are ASCII
  return SysAllocString(wide.c_str());
}

const Child* ChildOf(const VARIANT& child) {
  if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > static_cast<LONG>(kChildren.size())) {
    return nullptr;
  }
  return &kChildren[static_cast<std::size_t>(child.lVal - 1)];
}

bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The window's object: its client area and the three children in it.
class Page final : public IAccessible {
 public:
  // hang: it holds WM_GETOBJECT until the process parent (a handle to wait on) ends.
  Page(HANDLE parent, bool hang) : parent_(parent), hang_(hang) {}
  // Virtual only for the checks' sake: nothing deletes a page through its interface.
  virtual ~Page() = default;
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  void SetWindow(HWND window) { window_ = window; }
  HANDLE Parent() const { return parent_; }
  bool Hangs() const { return hang_; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
        IsEqualIID(id, kIidAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The page outlives every reference to it (it lives as long as the program), so it
  // only counts them.
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    return static_cast<ULONG>(InterlockedDecrement(&references_));
  }

  // IDispatch: not offered.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    *parent = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    *count = static_cast<LONG>(kChildren.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
    *child = nullptr;
    return S_FALSE;  // simple children, by ID only
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return Text(child, name, &Child::name, kPageName);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return Text(child, value, &Child::value, nullptr);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return Text(child, description, &Child::description, nullptr);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    const Child* c = ChildOf(child);
    if (c == nullptr && !IsSelf(child)) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = c != nullptr ? c->role : kPageRole;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    const Child* c = ChildOf(child);
    if (c == nullptr && !IsSelf(child)) return E_INVALIDARG;
    state->vt = VT_I4;
    state->lVal = static_cast<LONG>(c != nullptr ? c->state : kPageState);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
    *help = nullptr;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG*) override {
    *file = nullptr;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
    *shortcut = nullptr;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    focus->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    selection->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Text(child, action, &Child::defaultAction, nullptr);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    const Child* c = ChildOf(child);
    if (c == nullptr && !IsSelf(child)) return E_INVALIDARG;
    RECT client{};
    GetClientRect(window_, &client);
    const RECT r = c != nullptr ? c->rect : client;
    POINT origin{r.left, r.top};
    ClientToScreen(window_, &origin);
    *left = origin.x;
    *top = origin.y;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* end) override {
    end->vt = VT_EMPTY;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
    POINT p{x, y};
    ScreenToClient(window_, &p);
    RECT client{};
    GetClientRect(window_, &client);
    hit->vt = VT_EMPTY;
    if (PtInRect(&client, p) == FALSE) return S_FALSE;
    hit->vt = VT_I4;
    hit->lVal = CHILDID_SELF;
    for (std::size_t i = 0; i < kChildren.size(); ++i) {
      if (PtInRect(&kChildren[i].rect, p) != FALSE) hit->lVal = static_cast<LONG>(i + 1);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  HRESULT Text(const VARIANT& child, BSTR* out, const char* Child::*field,
               const char* ofPage) const {
    *out = nullptr;
    const Child* c = ChildOf(child);
    if (c == nullptr && !IsSelf(child)) return E_INVALIDARG;
    const char* text = c != nullptr ? c->*field : ofPage;
    if (text == nullptr) return S_FALSE;
    *out = Copy(text);
    return S_OK;
  }

  const HANDLE parent_;
  const bool hang_;
  HWND window_ = nullptr;
  LONG references_ = 0;
};

LRESULT CALLBACK PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* const page = reinterpret_cast<Page*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT && page != nullptr) {
    if (page->Hangs()) {
      // A page whose script never yields: everything else still gets its answer.
      WaitForSingleObject(page->Parent(), INFINITE);
      return 0;
    }
    return LresultFromObject(kIidAccessible, wParam, page);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace
}  // namespace vantrel::e2e::provider

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace vantrel::e2e::provider;
  vantrel::support::BecomeDpiAware();
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  if (arguments == nullptr || count < 4) return 2;
  const LPWSTR* argv = arguments.get();
  const DWORD parent = static_cast<DWORD>(std::wcstoul(argv[1], nullptr, 10));
  const int x = static_cast<int>(std::wcstol(argv[2], nullptr, 10));
  const int y = static_cast<int>(std::wcstol(argv[3], nullptr, 10));
  const bool hang = count > 4 && std::wcscmp(argv[4], L"--hang") == 0;
  const vantrel::support::UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, parent));
  if (process == nullptr) return 3;
  HANDLE parentProcess = process.get();
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 4;

  const vantrel::support::RegisteredClass pageClass(
      kPageClass, {.procedure = PageProcedure,
                   .background = vantrel::support::SystemColourBrush(COLOR_WINDOW),
                   .cursor = LoadCursorW(nullptr, IDC_ARROW)});
  // Shown without activation, as the tests' other windows are.
  const HWND page = CreateWindowExW(0, kPageClass, hang ? kHungTitle : kPageTitle, WS_POPUP, x, y,
                                    kPageWidth, kPageHeight, nullptr, nullptr, instance, nullptr);
  if (page == nullptr) return 5;
  Page accessible(parentProcess, hang);
  accessible.SetWindow(page);
  SetWindowLongPtrW(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&accessible));
  CreateWindowExW(0, L"Button", kButtonText, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                  kButtonRect.left, kButtonRect.top, kButtonRect.right - kButtonRect.left,
                  kButtonRect.bottom - kButtonRect.top, page, nullptr, instance, nullptr);
  CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", kEditText, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                  kEditRect.left, kEditRect.top, kEditRect.right - kEditRect.left,
                  kEditRect.bottom - kEditRect.top, page, nullptr, instance, nullptr);
  ShowWindow(page, SW_SHOWNOACTIVATE);
  UpdateWindow(page);

  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &parentProcess, FALSE, INFINITE, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) break;
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // Every proxy let go before the page goes.
  SetWindowLongPtrW(page, GWLP_USERDATA, 0);
  CoDisconnectObject(&accessible, 0);
  DestroyWindow(page);
  CoUninitialize();
  return 0;
}
