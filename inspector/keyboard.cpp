// The keys of the active inspector window: the copy, the pause, the menu, the Properties
// window and the Windows tree. Each takes its modifiers exactly: with Alt too a key may be
// AltGr (Ctrl+Alt) typing a character, and another modifier makes it another shortcut.
#include "inspector/frm_main.h"
#include "inspector/report_text.h"

namespace vantrel {

using toolkit::kAltMask;
using toolkit::kCtrlMask;
using toolkit::kShiftMask;

namespace {

// Ctrl+C, and Ctrl+Insert.
bool IsCopyKey(std::int16_t keyCode, std::int16_t shift) {
  return shift == kCtrlMask && (keyCode == toolkit::kKeyC || keyCode == toolkit::kKeyInsert);
}

// Pause, and Ctrl+P for a keyboard without a Pause key.
bool IsPauseKey(std::int16_t keyCode, std::int16_t shift) {
  return (keyCode == toolkit::kKeyPause && shift == 0) ||
         (keyCode == toolkit::kKeyP && shift == kCtrlMask);
}

// The Menu key, and Shift+F10, as Windows programs take them.
bool IsMenuKey(std::int16_t keyCode, std::int16_t shift) {
  return (keyCode == toolkit::kKeyApps && shift == 0) ||
         (keyCode == toolkit::kKeyF10 && shift == kShiftMask);
}

// Alt+Enter, the Windows key for Properties.
bool IsPropertiesKey(std::int16_t keyCode, std::int16_t shift) {
  return keyCode == toolkit::kKeyReturn && shift == kAltMask;
}

// F8, the Windows tree's: Windows gives it no meaning of its own, so it does nothing else
// in a tool window; the keys next to it do (F5 refreshes, F6 moves between panes, F10
// opens the menu bar).
bool IsWindowsTreeKey(std::int16_t keyCode, std::int16_t shift) {
  return keyCode == toolkit::kKeyF8 && shift == 0;
}

// A menu opened from the keyboard opens on the inspector, where the user looks, not at
// the mouse, which may rest on any other window.
constexpr toolkit::TwipsPoint kKeyboardMenuPlace{0, 0};

}  // namespace

void frmMain::Form_KeyDown(std::int16_t& keyCode, std::int16_t shift) {
  if (IsCopyKey(keyCode, shift)) {
    // A clipboard that another program keeps is given up on quietly: the report is still
    // on screen, and the user can press the keys again.
    desktop_.SetClipboardText(*this, inspector::ReportText(*this));
  } else if (IsPauseKey(keyCode, shift)) {
    mnuPause_Click();
  } else if (IsMenuKey(keyCode, shift)) {
    desktop_.PopupMenuAt(*this, mnuMain, kKeyboardMenuPlace);
  } else if (IsPropertiesKey(keyCode, shift)) {
    ShowProperties();
  } else if (IsWindowsTreeKey(keyCode, shift)) {
    ShowWindowsTree();
  } else {
    return;
  }
  keyCode = 0;
}

}  // namespace vantrel
