// Keys typed on the X display under Wine, as a keyboard types them: each key event is one
// run of xdotool, a Linux program that this Windows one starts through Wine. A key sent
// with SendInput is never held by the X server, and Wine lets go of it as soon as it hears
// the server's keymap again (any window entered or focused), so a modifier held by a test
// could be lost halfway through its chord; a person's key never is.
#pragma once

#include <windows.h>

#include <string>

namespace vantrel::e2e {

// True under Wine: keys go to the X display then, and through SendInput otherwise (on
// Windows, where that is what a keyboard gives).
bool TypesOnX();

// Presses (down) or lets go of one key, by its virtual-key code, and returns once Wine has
// taken the event from the display into its input; an empty string, or what went wrong.
std::string TypeOnX(WORD virtualKey, bool down);

// The top-level window whose X window has the display's keyboard focus, where typed keys
// arrive first; null when it is none of this Wine session's windows or cannot be told.
HWND XFocusWindow();

}  // namespace vantrel::e2e
