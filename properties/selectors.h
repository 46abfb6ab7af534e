// Selectors ready to paste into a script: the arguments that name a window, or a control in
// its top-level window, to AutoHotkey v2's and AutoIt's window and control functions, each
// written by its language's rules.
//
// AutoHotkey, as string arguments of v2: a top-level window's WinTitle,
//   "ahk_class Notepad ahk_exe notepad.exe"           (WinActivate ..., WinExist(...))
// and for a control its ClassNN before the top-level window's WinTitle,
//   "Edit1", "ahk_class Notepad ahk_exe notepad.exe"   (ControlClick ..., ControlGetText(...))
// - ahk_class matches the class name exactly, case included; ahk_exe the image file name
//   without regard to case. The criteria are parted by exactly one blank: a blank more
//   belongs to the value before it, so a class name may hold and end in blanks; but the
//   blanks between a keyword and its value are dropped, so one that starts with a blank, or
//   has a blank before "ahk_" (which would start a criterion), cannot be written at all.
//   An image name that cannot be written, or unknown, is left out (the class still names
//   the window).
// - ClassNN is the class name and the control's 1-based place among the windows of that
//   class under its top-level window, in EnumChildWindows order: "Edit1".
// - In the quoted string a backtick, quote and semicolon are escaped with a backtick
//   (`` `" `;), a tab, CR, LF, backspace, vertical tab, bell and form feed are `t `r `n `b `v
//   `a `f, and any other control character is joined in as Chr(n).
//
// AutoIt, as string arguments: a top-level window's advanced window description,
//   "[CLASS:Notepad]"                                  (WinActivate(...))
// and for a control the title, text and control ID arguments,
//   "[CLASS:Notepad]", "", "[CLASS:Edit; INSTANCE:1]"  (ControlClick(...))
// - Inside a description a ";" is written ";;". A class name with a bracket, a control
//   character, or a blank at either end is written [REGEXPCLASS:^...\z] instead, with each
//   ASCII character but letters, digits and "_" as \xHH, so none of them reaches the
//   description's own parsing and the pattern matches that name exactly, case included.
// - INSTANCE counts as ClassNN does. In the quoted string a quote is doubled.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::properties {

// What the selectors of one window are made of.
struct SelectorParts {
  std::string topLevelClass;  // the top-level window's class name
  std::string processName;    // its image file name; empty where it cannot be read
  // For a control: its class name and 1-based place among that class (ClassNN's number).
  // Empty for a top-level window.
  std::string controlClass{};
  int instance = 0;
};

// The WinTitle text itself, unquoted (ahk_class Notepad ahk_exe notepad.exe); empty when
// the class name cannot be written in it.
std::optional<std::string> AutoHotkeyWinTitle(std::string_view className,
                                              std::string_view processName);
// The AutoHotkey arguments as above; empty when the top-level class cannot be written.
std::optional<std::string> AutoHotkeySelector(const SelectorParts& parts);

// A window's or control's description itself, unquoted ([CLASS:Edit; INSTANCE:1]);
// instance 0 leaves INSTANCE out.
std::string AutoItDescription(std::string_view className, int instance = 0);
// The AutoIt arguments as above.
std::string AutoItSelector(const SelectorParts& parts);

// A string in each language's double-quoted form.
std::string AutoHotkeyString(std::string_view text);
std::string AutoItString(std::string_view text);

}  // namespace vantrel::properties
