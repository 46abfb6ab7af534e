// The Properties window's design: its places, sizes and texts, in twips.
#pragma once

#include <string_view>

#include "toolkit/control.h"
#include "toolkit/form.h"

namespace vantrel::properties {

inline constexpr const char* kPropertiesWindowClass = "VantrelProperties";
inline constexpr const char* kPropertiesCaption = "Window Properties";
// What the status line says when Highlight has nothing to show.
inline constexpr const char* kNotOnScreen = "Not on the screen.";
inline constexpr const char* kWindowGone = "The window no longer exists.";

// Between the lines in the text box, and on the clipboard.
inline constexpr std::string_view kLineBreak = "\r\n";

inline constexpr int kTxtPropertiesId = 4001;
inline constexpr int kCmdCopyId = 4002;
inline constexpr int kCmdHighlightId = 4003;
inline constexpr int kCmdCloseId = 4004;
inline constexpr int kLblStatusId = 4005;
inline constexpr int kCmdAutoHotkeyId = 4006;
inline constexpr int kCmdAutoItId = 4007;

inline toolkit::FormArgs PropertiesDesign() {
  // No place of its own: it opens beside the inspector, on the inspector's monitor. A
  // dialog frame of its own size, no taskbar button: it is owned.
  return toolkit::FormArgs{
      .caption = kPropertiesCaption,
      .windowClass = kPropertiesWindowClass,
      .clientWidth = 9105,
      .clientHeight = 5115,
      .besideOwner = true,
      .toolWindow = false,
  };
}

// The text box fills the window above one row: the status line at the left, the buttons
// at the right, Close last. Nineteen lines show at once; more, and longer ones, scroll.
inline const toolkit::TextBoxArgs kTxtPropertiesDesign{
    .box = {120, 120, 8865, 4380}, .tabIndex = 0, .multiLine = true, .locked = true};
// Close has no access key, as Windows has it: Escape closes. The two after Copy each copy
// the value of one selector line.
inline const toolkit::CommandButtonArgs kCmdCopyDesign{{2880, 4620, 1125, 375}, "&Copy", 1};
inline const toolkit::CommandButtonArgs kCmdAutoHotkeyDesign{
    {4125, 4620, 1125, 375}, "&AutoHotkey", 2};
inline const toolkit::CommandButtonArgs kCmdAutoItDesign{{5370, 4620, 1125, 375}, "Auto&It", 3};
inline const toolkit::CommandButtonArgs kCmdHighlightDesign{
    {6615, 4620, 1125, 375}, "&Highlight", 4};
inline const toolkit::CommandButtonArgs kCmdCloseDesign{{7860, 4620, 1125, 375}, "Close", 5};
inline const toolkit::LabelArgs kLblStatusDesign{
    .box = {120, 4680, 2640, 255}, .wordWrap = false, .endEllipsis = true, .widest = kWindowGone};

}  // namespace vantrel::properties
