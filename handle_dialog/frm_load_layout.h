// The handle dialog's design, in twips.
#pragma once

#include "toolkit/control.h"
#include "toolkit/form.h"

namespace vantrel::handle_dialog {

inline constexpr const char* kHandleDialogWindowClass = "VantrelHandleEntry";
inline constexpr const char* kInvalidHandlePrompt =
    "Please enter a valid window handle and then click OK.";
inline constexpr const char* kInvalidHandleTitle = "Invalid hWnd";

inline constexpr int kLabel1Id = 2000;
inline constexpr int kText1Id = 2001;
inline constexpr int kCommand1Id = 2002;
inline constexpr int kCommand2Id = 2003;

// Ten digits: as many as a 32-bit handle has.
inline constexpr int kEntryMaxLength = 10;
// The widest entry, which shows whole at every scale; digits are all as wide as each other.
inline constexpr const char* kWidestEntry = "9999999999";

inline toolkit::FormArgs HandleDialogDesign() {
  // No place of its own: it opens centred over the inspector.
  return toolkit::FormArgs{
      .caption = "Enter hWnd",
      .windowClass = kHandleDialogWindowClass,
      .clientWidth = 2550,
      .clientHeight = 795,
  };
}

// The box is widened to show ten digits; the buttons move with the wider dialog so the
// pair stays centred under the row above.
inline const toolkit::LabelArgs kLabel1Design{
    {-240, 120, 1335, 255}, "Enter hWnd", toolkit::Alignment::Right};
inline const toolkit::TextBoxArgs kText1Design{
    {1320, 120, 1110, 255}, "", toolkit::Alignment::Center, kEntryMaxLength, 1, kWidestEntry};
inline const toolkit::CommandButtonArgs kCommand1Design{{405, 480, 765, 255}, "OK", 2};
inline const toolkit::CommandButtonArgs kCommand2Design{{1395, 480, 765, 255}, "Cancel", 3};

}  // namespace vantrel::handle_dialog
