// The Shift argument of the toolkit's key and mouse events, built in one place.
#pragma once

#include <windows.h>

#include <cstdint>

#include "toolkit/control.h"

namespace vantrel::toolkit::win32 {

inline std::int16_t ShiftMask(bool shift, bool ctrl, bool alt) {
  std::int16_t mask = 0;
  if (shift) mask |= kShiftMask;
  if (ctrl) mask |= kCtrlMask;
  if (alt) mask |= kAltMask;
  return mask;
}

// Which of Shift, Ctrl and Alt are down, as of the key message being handled.
inline std::int16_t KeyShiftState() {
  return ShiftMask(GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                   GetKeyState(VK_MENU) < 0);
}

// The same for a mouse message, from the key flags it carries (MK_*); they leave out Alt,
// which the keyboard's state gives.
inline std::int16_t MouseShiftState(WPARAM keys) {
  return ShiftMask((keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, GetKeyState(VK_MENU) < 0);
}

}  // namespace vantrel::toolkit::win32
