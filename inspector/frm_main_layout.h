// The inspector window's design: every place, size and text, in twips.
#pragma once

#include <array>

#include "toolkit/control.h"
#include "toolkit/form.h"

namespace vantrel::inspector {

inline constexpr const char* kInspectorWindowClass = "VantrelInspector";

// Client heights that bring one more section into view each.
inline constexpr int kMainSectionHeight = 1200;
inline constexpr int kParent1Height = 2640;
inline constexpr int kParent2Height = 4095;
inline constexpr int kParent3Height = 5595;

// Label1 holds every line of the report, Label2 the parent sections' headers.
inline constexpr int kLabel1Count = 44;

inline constexpr int kLabel1FirstId = 1000;
inline constexpr int kLabel2FirstId = 1100;
inline constexpr int kCheck1Id = 1201;
inline constexpr int kCheck2Id = 1202;
inline constexpr int kCheck3Id = 1203;

inline constexpr int kMnuPauseId = 3001;
inline constexpr int kMnuOnTopId = 3002;
inline constexpr int kMnuLoadhWndId = 3003;
inline constexpr int kMnuExitId = 3004;
// The window menu's extras; multiples of 16, as the window menu's commands must be.
inline constexpr int kMnuWindowPropertiesId = 5040;
inline constexpr int kMnuWindowTreeId = 5056;
inline constexpr const char* kMnuWindowPropertiesCaption = "Properties...\tAlt+Enter";
inline constexpr const char* kMnuWindowTreeCaption = "Windows...\tF8";

toolkit::FormArgs MainFormDesign();

extern const std::array<toolkit::LabelArgs, kLabel1Count> kLabel1Design;
extern const std::array<toolkit::LabelArgs, 3> kLabel2Design;
extern const std::array<toolkit::LineArgs, 3> kLine1Design;

inline constexpr toolkit::CheckBoxArgs kCheck1Design{{3960, 960, 255, 210}, 11};
inline constexpr toolkit::CheckBoxArgs kCheck2Design{{3960, 2400, 255, 210}, 24};
inline constexpr toolkit::CheckBoxArgs kCheck3Design{{3960, 3840, 255, 210}, 25};

}  // namespace vantrel::inspector
