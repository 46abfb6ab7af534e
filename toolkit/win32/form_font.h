// The font a form's controls share: the design's face and size at the window's DPI, made
// a little smaller where that is what lets its labels' widest texts fit their boxes.
#pragma once

#include <windows.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/form.h"
#include "toolkit/win32/win32_resources.h"

namespace vantrel::toolkit::win32 {

// A text that must fit on one line in a box, in twips.
struct WholeText {
  TwipsRect box;
  std::string text;
};

// The widest texts of those labels that name one.
std::vector<WholeText> WidestTexts(std::span<const LabelArgs> labels);

// How much smaller than the design size the font may be made.
inline constexpr double kMostPointsTakenOff = 1.0;

// Whether what must show whole does so in a candidate font.
using FitsFn = std::function<bool(HFONT candidate)>;

// The LOGFONT height of the form's font at dpi: the design size's, or one pixel less at a
// time, down to kMostPointsTakenOff below the design size, until fits holds. Glyphs are
// fitted to whole pixels, so text widths do not follow the size in proportion (a pixel
// less may leave a text just as wide): each height is tried. Where even the smallest
// height does not fit, that one is taken, and the controls mark the cut.
int FittedFontHeight(const Font& font, UINT dpi, const FitsFn& fits);
// The same, for texts that must each fit the width of their box.
int FittedFontHeight(const Font& font, UINT dpi, std::span<const WholeText> texts);

// The design's face, weight and character set at a LOGFONT height.
UniqueFont MakeFont(const Font& font, int height);

// The width of text on one line in font, in pixels; ampersands are taken as they are.
int TextWidth(HFONT font, const std::string& text);
// The same in the font selected into dc.
int TextWidthOn(HDC dc, const std::string& text);

}  // namespace vantrel::toolkit::win32
