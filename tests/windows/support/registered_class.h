// The window classes that Windows-side tests register for windows of their own.
#pragma once

#include <windows.h>

#include <string>

namespace vantrel::support {

// A system colour as a class background: nothing to delete.
inline HBRUSH SystemColourBrush(int colour) {
  return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(colour + 1));
}

struct ClassArgs {
  WNDPROC procedure = DefWindowProcW;
  HBRUSH background = nullptr;
  HCURSOR cursor = nullptr;
};

// A window class of this module, registered while the object lives; by the time it goes,
// no window of the class may be left.
class RegisteredClass {
 public:
  explicit RegisteredClass(std::wstring name, const ClassArgs& args = {});
  ~RegisteredClass();
  RegisteredClass(RegisteredClass&& other) noexcept;
  RegisteredClass& operator=(RegisteredClass&&) = delete;
  RegisteredClass(const RegisteredClass&) = delete;
  RegisteredClass& operator=(const RegisteredClass&) = delete;

  // False when RegisterClassExW failed; nothing is unregistered then.
  bool Registered() const { return registered_; }
  const std::wstring& Name() const { return name_; }

 private:
  std::wstring name_;
  bool registered_ = false;
};

}  // namespace vantrel::support
