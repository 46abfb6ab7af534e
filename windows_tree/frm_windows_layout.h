// The Windows tree's design: its places, sizes, texts and IDs, in twips.
#pragma once

#include <cstddef>
#include <string>

#include "properties/frm_properties_layout.h"
#include "toolkit/control.h"
#include "toolkit/form.h"

namespace vantrel::windows_tree {

inline constexpr const char* kWindowsTreeClass = "VantrelWindows";
inline constexpr const char* kWindowsTreeCaption = "Windows";

// What the status line says.
inline constexpr const char* kReading = "Reading the windows...";
// Once the tree shows them: "5080 windows, read in 312 ms".
inline std::string ReadStatus(std::size_t windows, long long milliseconds) {
  return std::to_string(windows) + (windows == 1 ? " window" : " windows") + ", read in " +
         std::to_string(milliseconds) + " ms";
}
inline constexpr const char* kNoWindowShown = "The inspector shows no window.";
inline constexpr const char* kNotInTree = "The window is not on the desktop.";
inline constexpr const char* kChooseWindow = "Choose a window in the tree.";
// What Highlight could not do, in the Properties window's words.
using properties::kNotOnScreen;
using properties::kWindowGone;

inline constexpr int kLblFilterId = 5001;
inline constexpr int kTxtFilterId = 5002;
inline constexpr int kTvwWindowsId = 5003;
inline constexpr int kCmdLocateId = 5004;
inline constexpr int kCmdRefreshId = 5005;
inline constexpr int kCmdHighlightId = 5006;
inline constexpr int kCmdPropertiesId = 5007;
inline constexpr int kCmdCloseId = 5008;
inline constexpr int kLblStatusId = 5009;

// Where the window system answers from any thread, the windows are read on this many
// threads beside the form's. Elsewhere one tick of the reading timer reads this many: few
// enough that the inspector's tick is never held up for long, many enough that thousands
// are read within moments.
inline constexpr int kReadingThreads = 8;
inline constexpr int kWindowsPerSlice = 250;
inline constexpr int kReadInterval = 10;  // milliseconds

inline toolkit::FormArgs WindowsTreeDesign() {
  // No place of its own: it opens beside the inspector, on the inspector's monitor, as the
  // Properties window does; the user may make it larger.
  return toolkit::FormArgs{
      .caption = kWindowsTreeCaption,
      .windowClass = kWindowsTreeClass,
      .clientWidth = 7500,
      .clientHeight = 5940,
      .besideOwner = true,
      .toolWindow = false,
      .sizeable = true,
      .anchors = {{"txtFilter", toolkit::kStretchWidth},
                  {"tvwWindows", toolkit::kStretchWidth | toolkit::kStretchHeight},
                  {"lblStatus", toolkit::kFollowBottom | toolkit::kStretchWidth},
                  {"cmdLocate", toolkit::kFollowRight | toolkit::kFollowBottom},
                  {"cmdRefresh", toolkit::kFollowRight | toolkit::kFollowBottom},
                  {"cmdHighlight", toolkit::kFollowRight | toolkit::kFollowBottom},
                  {"cmdProperties", toolkit::kFollowRight | toolkit::kFollowBottom},
                  {"cmdClose", toolkit::kFollowRight | toolkit::kFollowBottom}},
  };
}

// The filter box over the tree, the status line under it, then a row of buttons at the
// right, Close last.
inline const toolkit::LabelArgs kLblFilterDesign{
    .box = {120, 165, 645, 255}, .caption = "Filter:", .wordWrap = false};
inline const toolkit::TextBoxArgs kTxtFilterDesign{.box = {765, 120, 6615, 315}, .tabIndex = 0};
inline const toolkit::TreeViewArgs kTvwWindowsDesign{.box = {120, 555, 7260, 4425}, .tabIndex = 1};
inline const toolkit::LabelArgs kLblStatusDesign{
    .box = {120, 5070, 7260, 255}, .wordWrap = false, .endEllipsis = true, .widest = kNotInTree};
inline const toolkit::CommandButtonArgs kCmdLocateDesign{{1275, 5445, 1125, 375}, "&Locate", 2};
inline const toolkit::CommandButtonArgs kCmdRefreshDesign{{2520, 5445, 1125, 375}, "&Refresh", 3};
inline const toolkit::CommandButtonArgs kCmdHighlightDesign{
    {3765, 5445, 1125, 375}, "&Highlight", 4};
inline const toolkit::CommandButtonArgs kCmdPropertiesDesign{
    {5010, 5445, 1125, 375}, "&Properties", 5};
inline const toolkit::CommandButtonArgs kCmdCloseDesign{{6255, 5445, 1125, 375}, "Close", 6};

}  // namespace vantrel::windows_tree
