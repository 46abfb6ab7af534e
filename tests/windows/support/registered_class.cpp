/*
 * Ties a window class registration to an object's lifetime, with a flag marking the one object
 * that must unregister it.
 */
#include "tests/windows/support/registered_class.h"

#include <utility>

namespace vantrel::support {

RegisteredClass::RegisteredClass(std::wstring name, const ClassArgs& args)
    : name_(std::move(name)) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = args.procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = args.cursor;
  windowClass.hbrBackground = args.background;
  windowClass.lpszClassName = name_.c_str();
  registered_ = RegisterClassExW(&windowClass) != 0;
}

RegisteredClass::~RegisteredClass() {
  if (registered_) UnregisterClassW(name_.c_str(), GetModuleHandleW(nullptr));
}

// Clearing the source's flag leaves its destructor nothing to undo; otherwise the class would be
// unregistered while the new object still relies on it.
RegisteredClass::RegisteredClass(RegisteredClass&& other) noexcept
    : name_(std::move(other.name_)), registered_(std::exchange(other.registered_, false)) {}

}  // namespace vantrel::support
