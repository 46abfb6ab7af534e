#include "inspector/frm_main_layout.h"

#include "inspector/titles.h"

namespace vantrel::inspector {

toolkit::FormArgs MainFormDesign() {
  return toolkit::FormArgs{
      .caption = StartupTitle(),
      .windowClass = kInspectorWindowClass,
      .clientWidth = 4200,
      .clientHeight = kMainSectionHeight,
      .clientOrigin = toolkit::TwipsPoint{150, 390},
  };
}

namespace {

// The handle labels are wide enough for any 32-bit handle on one line, and still end
// left of the parent-count and visibility labels beside them.
constexpr int kHandleWidth = 2760;

// The number labels reach into the free space up to their right-hand neighbour (or the
// client area's right edge), and at every DPI each box still ends at or before its
// neighbour's first pixel.
constexpr int kLeftWidth = 930;         // ends before Top at 1080
constexpr int kTopWidth = 960;          // ends at Right, 2040
constexpr int kRightWidth = 1050;       // ends before Bottom at 3120
constexpr int kBottomWidth = 1080;      // ends at the client area's right edge, 4200
constexpr int kHeightWidth = 1140;      // ends at Width, 1230
constexpr int kWidthWidth = 1095;       // ends before Pixel Count at 2340
constexpr int kPixelsWidth = 1620;      // ends at the check box, 3960
constexpr int kLastPixelsWidth = 1860;  // no check box on the last row: ends at 4200
constexpr int kParentsWidth = 1320;     // ends at 4200
constexpr int kVisibleWidth = 1185;     // ends before the client area's right edge

// The widest figures of ordinary windows, which the font is fitted to show whole: any
// 32-bit handle, places from -32768 (a minimised window lies at -32000) to 32767, sizes
// up to 65535, two 8K screens' pixel count, and the longest parent chain counted.
constexpr const char* kWidestHandle = " Window Handle: -2147483648";
constexpr const char* kWidestParents = "Parent Count: 101";
constexpr const char* kWidestVisible = "Visible: False";
constexpr const char* kWidestLeft = "Left: -32768";
constexpr const char* kWidestTop = "Top: -32768";
constexpr const char* kWidestRight = "Right: -32768";
constexpr const char* kWidestBottom = "Bottom: -32768";
constexpr const char* kWidestHeight = "Height: 65535";
constexpr const char* kWidestWidth = " Width: 65535";
constexpr const char* kWidestPixels = "Pixel Count: 66355200";

// A number label keeps its figure on its one line, and a figure too wide for the box
// ends in an ellipsis where it is cut, so that it never reads as a shorter number.
toolkit::LabelArgs Number(const toolkit::TwipsRect& box, const char* caption, const char* widest) {
  return toolkit::LabelArgs{box, caption, toolkit::Alignment::Left, false, false, true, widest};
}

}  // namespace

// clang-format off
const std::array<toolkit::LabelArgs, kLabel1Count> kLabel1Design{{
    // main section
    Number({60, 0, kHandleWidth, 210}, " Window Handle: 0000", kWidestHandle),
    Number({2340, 960, kPixelsWidth, 210}, "Pixel Count: 000000", kWidestPixels),
    {{60, 240, 6000, 255}, " Window Text: "},
    {{90, 480, 6000, 255}, "Classname: "},
    Number({105, 720, kLeftWidth, 210}, "Left: 000", kWidestLeft),
    Number({1080, 720, kTopWidth, 210}, "Top: 000", kWidestTop),
    Number({90, 960, kHeightWidth, 210}, "Height: 000", kWidestHeight),
    Number({1230, 960, kWidthWidth, 210}, " Width: 000", kWidestWidth),
    Number({2040, 720, kRightWidth, 210}, "Right: 000", kWidestRight),
    Number({3120, 720, kBottomWidth, 210}, "Bottom: 000", kWidestBottom),
    Number({2880, 0, kParentsWidth, 210}, "Parent Count: 00", kWidestParents),
    // parent level 1
    Number({60, 1440, kHandleWidth, 210}, " Window Handle: none", kWidestHandle),
    {{90, 1920, 6000, 255}, "Classname:   n/a"},
    {{60, 1680, 6000, 255}, " Window Text:   n/a"},
    Number({3000, 1440, kVisibleWidth, 210}, "Visible: n/a", kWidestVisible),
    Number({105, 2160, kLeftWidth, 210}, "Left: n/a", kWidestLeft),
    Number({1080, 2160, kTopWidth, 210}, "Top: n/a", kWidestTop),
    Number({2040, 2160, kRightWidth, 210}, "Right: n/a", kWidestRight),
    Number({3120, 2160, kBottomWidth, 210}, "Bottom: n/a", kWidestBottom),
    Number({90, 2400, kHeightWidth, 210}, "Height: n/a", kWidestHeight),
    Number({1230, 2400, kWidthWidth, 210}, " Width: n/a", kWidestWidth),
    Number({2340, 2400, kPixelsWidth, 210}, "Pixel Count: n/a", kWidestPixels),
    // parent level 2
    Number({60, 2880, kHandleWidth, 210}, " Window Handle: none", kWidestHandle),
    {{60, 3120, 6000, 255}, " Window Text:   n/a"},
    {{90, 3360, 6000, 255}, "Classname:   n/a"},
    Number({105, 3600, kLeftWidth, 210}, "Left: n/a", kWidestLeft),
    Number({1080, 3600, kTopWidth, 210}, "Top: n/a", kWidestTop),
    Number({2040, 3600, kRightWidth, 210}, "Right: n/a", kWidestRight),
    Number({3120, 3600, kBottomWidth, 210}, "Bottom: n/a", kWidestBottom),
    Number({90, 3840, kHeightWidth, 210}, "Height: n/a", kWidestHeight),
    Number({1230, 3840, kWidthWidth, 210}, " Width: n/a", kWidestWidth),
    Number({2340, 3840, kPixelsWidth, 210}, "Pixel Count: n/a", kWidestPixels),
    Number({3000, 2880, kVisibleWidth, 210}, "Visible: n/a", kWidestVisible),
    // parent level 3
    Number({60, 4320, kHandleWidth, 210}, " Window Handle: none", kWidestHandle),
    {{60, 4560, 6000, 255}, " Window Text:   n/a"},
    {{90, 4800, 6000, 255}, "Classname:   n/a"},
    Number({105, 5040, kLeftWidth, 210}, "Left: n/a", kWidestLeft),
    Number({1080, 5040, kTopWidth, 210}, "Top: n/a", kWidestTop),
    Number({2040, 5040, kRightWidth, 210}, "Right: n/a", kWidestRight),
    Number({3120, 5040, kBottomWidth, 210}, "Bottom: n/a", kWidestBottom),
    Number({90, 5295, kHeightWidth, 210}, "Height: n/a", kWidestHeight),
    Number({1230, 5295, kWidthWidth, 210}, " Width: n/a", kWidestWidth),
    Number({2340, 5295, kLastPixelsWidth, 210}, "Pixel Count: n/a", kWidestPixels),
    Number({3000, 4320, kVisibleWidth, 210}, "Visible: n/a", kWidestVisible),
}};

// Section headers: opaque, so each hides the middle of the rule it sits on, and on one
// line, so a font a little wider than the design's clips the blanks around the text
// rather than wrapping its last word out of sight.
const std::array<toolkit::LabelArgs, 3> kLabel2Design{{
    {{1500, 1215, 1185, 210}, "  Parent Info [1]  ", toolkit::Alignment::Center, true, false},
    {{1470, 2640, 1185, 210}, "  Parent Info [2]  ", toolkit::Alignment::Center, true, false},
    {{1470, 4080, 1185, 210}, "  Parent Info [3]  ", toolkit::Alignment::Center, true, false},
}};

const std::array<toolkit::LineArgs, 3> kLine1Design{{
    {90, 1320, 4110, 1320},
    {90, 2760, 4110, 2760},
    {90, 4200, 4110, 4200},
}};
// clang-format on

}  // namespace vantrel::inspector
