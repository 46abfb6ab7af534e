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
// What it says when Highlight framed something.
inline constexpr const char* kFramedElement = "Framed: element";
inline constexpr const char* kFramedWindow = "Framed: window";

// Between the lines in the text box, and on the clipboard.
inline constexpr std::string_view kLineBreak = "\r\n";

inline constexpr int kTxtPropertiesId = 4001;
inline constexpr int kCmdCopyId = 4002;
inline constexpr int kCmdHighlightId = 4003;
inline constexpr int kCmdCloseId = 4004;
inline constexpr int kLblStatusId = 4005;
inline constexpr int kCmdAutoHotkeyId = 4006;
inline constexpr int kCmdAutoItId = 4007;
inline constexpr int kChkFollowId = 4008;
inline constexpr int kLblFollowId = 4009;

// How often the element's lookup is asked whether it has answered, and how often the
// cursor is looked at while the window follows the mouse.
inline constexpr int kElementPollMs = 50;
inline constexpr int kFollowMs = 250;

inline toolkit::FormArgs PropertiesDesign() {
  // No place of its own: it opens beside the inspector, on the inspector's monitor. A
  // dialog frame of its own size, no taskbar button: it is owned.
  return toolkit::FormArgs{
      .caption = kPropertiesCaption,
      .windowClass = kPropertiesWindowClass,
      .clientWidth = 7500,
      .clientHeight = 7155,
      .besideOwner = true,
      .toolWindow = false,
  };
}

// The text box fills the window above two rows: the buttons at the right, Close last; below
// them Follow the mouse at the left and the status line at the right. Twenty-seven lines
// show at once, a window's and its element's; more, and longer ones, scroll. No wider than
// this, so that it opens beside the inspector on a 1280-pixel screen at 150 %.
inline const toolkit::TextBoxArgs kTxtPropertiesDesign{
    .box = {120, 120, 7260, 6060}, .tabIndex = 0, .multiLine = true, .locked = true};
// Close has no access key, as Windows has it: Escape closes. The two after Copy each copy
// the value of one selector line.
inline const toolkit::CommandButtonArgs kCmdCopyDesign{{1275, 6300, 1125, 375}, "&Copy", 1};
inline const toolkit::CommandButtonArgs kCmdAutoHotkeyDesign{
    {2520, 6300, 1125, 375}, "&AutoHotkey", 2};
inline const toolkit::CommandButtonArgs kCmdAutoItDesign{{3765, 6300, 1125, 375}, "Auto&It", 3};
inline const toolkit::CommandButtonArgs kCmdHighlightDesign{
    {5010, 6300, 1125, 375}, "&Highlight", 4};
inline const toolkit::CommandButtonArgs kCmdCloseDesign{{6255, 6300, 1125, 375}, "Close", 5};
inline const toolkit::LabelArgs kLblStatusDesign{
    .box = {2955, 6780, 4425, 255}, .wordWrap = false, .endEllipsis = true, .widest = kWindowGone};
inline constexpr toolkit::CheckBoxArgs kChkFollowDesign{{120, 6795, 255, 210}, 6};
inline const toolkit::LabelArgs kLblFollowDesign{
    .box = {435, 6780, 2400, 255}, .caption = "Follow the mouse", .wordWrap = false};

}  // namespace vantrel::properties
