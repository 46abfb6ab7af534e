/*
 * Picks a font height by trial: each candidate height becomes a real GDI font, the texts are
 * measured in it, and the first height at which they all fit wins. The search takes its test as a
 * callback, and the overload for boxed texts supplies one that measures on a single screen DC.
 */
#include "toolkit/win32/form_font.h"

#include <algorithm>

#include "common/utf.h"
#include "toolkit/win32/dpi.h"

namespace vantrel::toolkit::win32 {

int TextWidthOn(HDC dc, const std::string& text) {
  const std::wstring wide = ToWide(text);
  SIZE extent{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
  return extent.cx;
}

std::vector<WholeText> WidestTexts(std::span<const LabelArgs> labels) {
  std::vector<WholeText> texts;
  for (const LabelArgs& label : labels) {
    if (!label.widest.empty()) texts.push_back({label.box, label.widest});
  }
  return texts;
}

UniqueFont MakeFont(const Font& font, int height) {
  LOGFONTW logFont{};
  logFont.lfHeight = height;
  logFont.lfWeight = font.weight;
  logFont.lfCharSet = static_cast<BYTE>(font.charset);
  const std::wstring face = ToWide(font.face);
  // Copies at most 31 units and no terminator; the zeroed structure supplies the NUL.
  face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
  return UniqueFont(CreateFontIndirectW(&logFont));
}

int TextWidth(HFONT font, const std::string& text) {
  const WindowDc screen(nullptr);
  const ScopedSelection selection(screen.Get(), font);
  return TextWidthOn(screen.Get(), text);
}

int FittedFontHeight(const Font& font, UINT dpi, const FitsFn& fits) {
  // LOGFONT heights are negative: the character height without internal leading.
  const int designed = FontHeight(font.points, dpi);
  const int smallest = FontHeight(font.points - kMostPointsTakenOff, dpi);
  // Heights are negative, so counting up shrinks the font. At 96 dpi, 8.25 points gives -11 and
  // 7.25 gives -10: only -11 is tested, and -10 is returned untested if it fails.
  for (int height = designed; height < smallest; ++height) {
    const UniqueFont candidate = MakeFont(font, height);
    if (fits(candidate.get())) return height;
  }
  return smallest;
}

// With no texts the test holds at once, which leaves the design height.
int FittedFontHeight(const Font& font, UINT dpi, std::span<const WholeText> texts) {
  const WindowDc screen(nullptr);
  return FittedFontHeight(font, dpi, [&](HFONT candidate) {
    const ScopedSelection selection(screen.Get(), candidate);
    return std::all_of(texts.begin(), texts.end(), [&](const WholeText& text) {
      const RECT box = TwipsToPixels(text.box, dpi);
      return TextWidthOn(screen.Get(), text.text) <= box.right - box.left;
    });
  });
}

}  // namespace vantrel::toolkit::win32
