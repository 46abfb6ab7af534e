// Window handles between the program's 32-bit numbers and user32's HWND.
// Window handles are 32-bit values that 64-bit Windows sign-extends, so truncating on the
// way in and sign-extending on the way out is lossless and reports the same numbers as a
// 32-bit build would.
#pragma once

#include <windows.h>

#include "common/types.h"

namespace vantrel {

inline HWND ToHwnd(WindowHandle window) {
  return static_cast<HWND>(LongToHandle(static_cast<LONG>(window.value)));
}

inline WindowHandle FromHwnd(HWND window) {
  return WindowHandle{static_cast<std::int32_t>(HandleToLong(window))};
}

}  // namespace vantrel
