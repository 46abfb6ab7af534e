// The number labels at the screen's DPI: the widest figures of ordinary windows show whole,
// clear of the next label's text, and a figure too wide for its box ends in an ellipsis,
// so that no figure on screen reads as a shorter one.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "common/utf.h"
#include "handle_dialog/frm_load_layout.h"
#include "inspector/report_fields.h"
#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/e2e/expected_report.h"
#include "tests/windows/e2e/test_windows.h"
#include "toolkit/win32/form_font.h"
#include "toolkit/win32/win32_resources.h"

namespace vantrel::e2e {
namespace {

using inspector::Field;
using inspector::FieldLabel;

// The fields whose label holds one line: the numbers, and the visibility beside them.
bool OneLine(Field field) {
  return field != Field::Text && field != Field::ClassName;
}

// Every one-line label of the four sections, with its field.
std::vector<FieldLabel> OneLineLabels() {
  std::vector<FieldLabel> labels;
  for (const FieldLabel& place : inspector::kMainSection) {
    if (OneLine(place.field)) labels.push_back(place);
  }
  for (const auto& level : inspector::kParentLevels) {
    for (const FieldLabel& place : level) {
      if (OneLine(place.field)) labels.push_back(place);
    }
  }
  return labels;
}

// The widest values of ordinary use: any 32-bit handle with its sign; places from -32768
// to 32767 (a minimised window lies at -32000, its bottom at -31972); sizes up to 65535;
// pixel counts of 8 digits (an 8K screen, two side by side); the longest chain counted.
std::vector<std::string> WidestValues(Field field) {
  switch (field) {
    case Field::Handle:
      return {"-2147483648", "2147483647"};
    case Field::Left:
    case Field::Top:
    case Field::Right:
    case Field::Bottom:
      return {"-32768", "32767", "-32000", "-31972"};
    case Field::Height:
    case Field::Width:
      return {"65535"};
    case Field::Pixels:
      return {"33177600", "66355200", "99999999"};
    case Field::Parents:
      return {"101"};
    case Field::Visible:
      return {"False", "True"};
    case Field::Text:
    case Field::ClassName:
      break;
  }
  return {};
}

class NumberLabelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.Start());
    dpi_ = ExpectedDpi();
    ASSERT_EQ(GetDpiForWindow(app_.Main()), dpi_);
  }

  // A label's box in the client area.
  RECT Box(int label) const { return RectInParent(app_.Control(LabelId(label))); }

  // Where the next control to the right on the label's row begins, and whether it is a
  // label; the client area's right edge when there is none.
  struct Edge {
    int x;
    bool label;
  };
  Edge RightEdge(int label) const {
    const RECT box = Box(label);
    RECT client{};
    GetClientRect(app_.Main(), &client);
    Edge edge{client.right, false};
    for (HWND child = GetWindow(app_.Main(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      const RECT other = RectInParent(child);
      if (other.top == box.top && other.left > box.left && other.left < edge.x) {
        edge = Edge{other.left, ClassOf(child) == "Static"};
      }
    }
    return edge;
  }

  VantrelProcess app_;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
};

TEST_F(NumberLabelsTest, TheWidestOrdinaryValuesFitTheirBoxesClearOfTheNextLabel) {
  // Two labels' texts read as one word unless a blank's width at least lies between them.
  const int blank = TextWidth(" ", dpi_);
  ASSERT_GT(blank, 0);
  for (const FieldLabel& place : OneLineLabels()) {
    const RECT box = Box(place.label);
    const Edge edge = RightEdge(place.label);
    SCOPED_TRACE("Label1(" + std::to_string(place.label) + ") at " + std::to_string(dpi_) + " dpi");
    EXPECT_LE(box.right, edge.x) << "the box reaches into its neighbour";
    // One line, cut with an ellipsis: never wrapped onto a line that is not shown.
    const LONG style = StyleOf(app_.Control(LabelId(place.label)));
    EXPECT_EQ(style & SS_TYPEMASK, SS_LEFTNOWORDWRAP);
    EXPECT_EQ(style & SS_ELLIPSISMASK, SS_ENDELLIPSIS);
    for (const std::string& value : WidestValues(place.field)) {
      const std::string text = std::string(inspector::Prefix(place.field)) + value;
      const int needed = TextWidth(text, dpi_);
      const int gap = edge.x - (box.left + needed);
      std::printf("widest: %3u dpi  Label1(%2d)  %-30s %3d px in %3d px, %2d px to the %s\n", dpi_,
                  place.label, ("\"" + text + "\"").c_str(), needed,
                  static_cast<int>(box.right - box.left), gap,
                  edge.label ? "next label" : "check box or edge");
      EXPECT_LE(needed, box.right - box.left) << "\"" << text << "\" does not fit its box";
      if (edge.label) {
        EXPECT_GE(gap, blank) << "\"" << text << "\" runs into the next label's text";
      }
    }
  }
}

// The handle dialog's entry, typed full with the widest entry it takes, shows every digit:
// none scrolled out of view, where the rest would read as a shorter handle.
TEST_F(NumberLabelsTest, TheHandleDialogsEntryShowsItsLongestEntryWhole) {
  const HWND dialog = app_.OpenHandleDialogForTyping();
  ASSERT_NE(dialog, nullptr) << "the dialog did not open with the focus in its entry";
  const HWND entry = GetDlgItem(dialog, kEntryId);
  const std::string widest = handle_dialog::kWidestEntry;
  SendCharacters(entry, widest);
  ASSERT_TRUE(WaitUntil([&] { return ChildText(dialog, kEntryId) == widest; }))
      << ChildText(dialog, kEntryId);

  RECT room{};
  SendMessageW(entry, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
  // The places of the first and the last digit as the entry draws them, scrolled or not.
  const auto place = [entry](std::size_t index) {
    const auto packed = static_cast<DWORD>(SendMessageW(entry, EM_POSFROMCHAR, index, 0));
    return static_cast<short>(LOWORD(packed));
  };
  const auto font = reinterpret_cast<HFONT>(SendMessageW(entry, WM_GETFONT, 0, 0));
  const int lastDigit = toolkit::win32::TextWidth(font, widest.substr(widest.size() - 1));
  std::printf("entry: %u dpi  \"%s\" from %d to %d px in %ld to %ld px\n", dpi_, widest.c_str(),
              place(0), place(widest.size() - 1) + lastDigit, room.left, room.right);
  EXPECT_GE(place(0), room.left) << "the first digit is scrolled out of view";
  EXPECT_LE(place(widest.size() - 1) + lastDigit, room.right) << "the last digit is cut";
}

struct DcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;
using UniqueBitmap =
    std::unique_ptr<std::remove_pointer_t<HBITMAP>, toolkit::win32::GdiObjectDeleter>;

// text as a label of the inspector draws it on its background, in a box of size, whole or
// cut with an ellipsis; row by row as 0x00RRGGBB, as CaptureScreen gives the screen.
std::vector<std::uint32_t> Drawn(const std::string& text, SIZE size, UINT dpi, bool ellipsis) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const MemoryDc dc(CreateCompatibleDC(nullptr));
  const UniqueBitmap bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dc || !bitmap || bits == nullptr) return {};
  const toolkit::win32::UniqueFont font = InspectorFont(dpi);
  {
    const toolkit::win32::ScopedSelection withBitmap(dc.get(), bitmap.get());
    const toolkit::win32::ScopedSelection withFont(dc.get(), font.get());
    RECT rect{0, 0, size.cx, size.cy};
    FillRect(dc.get(), &rect, GetSysColorBrush(COLOR_BTNFACE));
    SetTextColor(dc.get(), GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(dc.get(), TRANSPARENT);
    const std::wstring wide = ToWide(text);
    DrawTextW(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &rect,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | (ellipsis ? DT_END_ELLIPSIS : 0));
    GdiFlush();
  }
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> drawn(
      pixels, pixels + static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
  for (std::uint32_t& pixel : drawn) pixel &= 0x00FFFFFF;
  return drawn;
}

// The part of a capture of the client area that rect (client coordinates) covers.
std::vector<std::uint32_t> Cut(const std::vector<std::uint32_t>& client, int clientWidth,
                               const RECT& rect) {
  std::vector<std::uint32_t> part;
  for (LONG y = rect.top; y < rect.bottom; ++y) {
    const auto row = client.begin() + static_cast<std::ptrdiff_t>(y) * clientWidth;
    part.insert(part.end(), row + rect.left, row + rect.right);
  }
  return part;
}

std::size_t Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  return differing;
}

// A window at rect (screen pixels) with `ancestors` windows above it, each at the same
// place and size: a hidden top-level window, then children inside each other. The window
// itself comes last, its nearest parent before it.
std::vector<KnownWindow> MakeChain(WindowThread& windows, const RECT& rect, int ancestors,
                                   SIZE own) {
  std::vector<KnownWindow> chain;
  const SIZE size{rect.right - rect.left, rect.bottom - rect.top};
  chain.push_back(MakeWindow(windows, {"VantrelE2EFigures", "top", rect.left, rect.top, size.cx,
                                       size.cy, nullptr, false}));
  for (int i = 1; i < ancestors; ++i) {
    chain.push_back(
        MakeWindow(windows, {"VantrelE2EFigures", "link", 0, 0, size.cx, size.cy}, &chain.back()));
  }
  chain.push_back(
      MakeWindow(windows, {"VantrelE2EFigures", "figures", 0, 0, own.cx, own.cy}, &chain.back()));
  return chain;
}

class NumberLabelsOnScreenTest : public NumberLabelsTest {
 protected:
  void SetUp() override {
    NumberLabelsTest::SetUp();
    if (HasFatalFailure()) return;
    // Every section open, so that each parent level is written and in view.
    for (const int box : {kCheck1, kCheck2, kCheck3}) {
      DWORD_PTR result = 0;
      SendMessageTimeoutW(app_.Control(box), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
    }
    ASSERT_TRUE(WaitUntil([&] {
      RECT client{};
      GetClientRect(app_.Main(), &client);
      return client.bottom >= TwipsToPixels(inspector::kParent3Height, dpi_);
    })) << "the sections did not open";
  }

  // Has the inspector report the last window of chain through its dialog, waits until
  // every section shows it, and captures the client area.
  std::vector<std::uint32_t> Report(const std::vector<KnownWindow>& chain) {
    app_.Command(kLoadHandle);
    const HWND dialog = WaitForTopLevel(app_.ProcessId(), L"VantrelHandleEntry");
    EXPECT_NE(dialog, nullptr) << "the dialog did not open";
    if (dialog == nullptr) return {};
    SendCharacters(GetDlgItem(dialog, kEntryId), std::to_string(HandleValue(chain.back().handle)));
    PostMessageW(GetDlgItem(dialog, kOkId), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); })) << "the dialog stayed open";
    const std::size_t last = chain.size() - 1;
    const LabelTexts expected =
        Merge({MainSection(chain[last], static_cast<int>(last)), ParentLevel(1, &chain[last - 1]),
               ParentLevel(2, &chain[last - 2]), ParentLevel(3, &chain[last - 3])});
    EXPECT_TRUE(WaitForLabels(app_, expected));
    expected_ = expected;
    return SettledPixels(ClientRectOnScreen(app_.Main()));
  }

  // The label's first line, where it draws, in client coordinates.
  RECT Line(int label) const {
    RECT line = Box(label);
    TEXTMETRICW metrics{};
    const toolkit::win32::UniqueFont font = InspectorFont(dpi_);
    const toolkit::win32::WindowDc screen(nullptr);
    const toolkit::win32::ScopedSelection selection(screen.Get(), font.get());
    GetTextMetricsW(screen.Get(), &metrics);
    line.bottom = std::min<LONG>(line.bottom, line.top + metrics.tmHeight);
    return line;
  }

  // Each one-line label's pixels in a capture of the last report, and checks that each
  // shows its whole text or, when that is wider than its box, the text cut with an
  // ellipsis; `whole`: every one must be whole.
  std::map<int, std::vector<std::uint32_t>> CheckDrawn(const std::vector<std::uint32_t>& client,
                                                       bool whole) {
    std::map<int, std::vector<std::uint32_t>> shown;
    RECT clientRect{};
    GetClientRect(app_.Main(), &clientRect);
    EXPECT_FALSE(client.empty()) << "the inspector did not settle";
    if (client.empty()) return shown;
    for (const FieldLabel& place : OneLineLabels()) {
      const std::string& text = expected_.at(place.label);
      SCOPED_TRACE("Label1(" + std::to_string(place.label) + ") \"" + text + "\" at " +
                   std::to_string(dpi_) + " dpi");
      const RECT line = Line(place.label);
      const SIZE size{line.right - line.left, line.bottom - line.top};
      const bool fits = TextWidth(text, dpi_) <= size.cx;
      if (whole) {
        EXPECT_TRUE(fits) << "an ordinary figure does not fit";
      }
      shown[place.label] = Cut(client, clientRect.right, line);
      const std::vector<std::uint32_t>& pixels = shown[place.label];
      EXPECT_EQ(Differing(pixels, Drawn(text, size, dpi_, !fits)), 0u)
          << "of " << pixels.size() << " pixels differ from the text drawn "
          << (fits ? "whole" : "cut with an ellipsis");
      if (!fits) {
        EXPECT_NE(Differing(pixels, Drawn(text, size, dpi_, false)), 0u) << "the cut is not marked";
      }
    }
    return shown;
  }

  LabelTexts expected_;
  WindowThread windows_;
};

TEST_F(NumberLabelsOnScreenTest, AFigureOneDigitLongerNeverLooksLikeTheShorterOne) {
  // At -32000, 7680 by 4320, 101 windows deep, and the same a tenth as far and as large,
  // 10 deep: every figure of the first is one of the second with a digit more, the
  // pixel count aside (a hundred times larger), which the third has, 768 by 4320.
  const std::vector<KnownWindow> longer =
      MakeChain(windows_, {-32000, -32000, -24320, -27680}, 101, {7680, 4320});
  const std::vector<KnownWindow> shorter =
      MakeChain(windows_, {-3200, -3200, -2432, -2768}, 10, {768, 432});
  const std::vector<KnownWindow> narrower =
      MakeChain(windows_, {100, 100, 868, 4420}, 3, {768, 4320});

  const auto longShown = CheckDrawn(Report(longer), true);
  const LabelTexts longTexts = expected_;
  const auto shortShown = CheckDrawn(Report(shorter), true);
  const LabelTexts shortTexts = expected_;
  const auto narrowShown = CheckDrawn(Report(narrower), true);
  const LabelTexts narrowTexts = expected_;
  // The comparisons below stand on their own, whatever the checks above found.
  ASSERT_FALSE(longShown.empty() || shortShown.empty() || narrowShown.empty());

  const auto expectDiffer = [&](int label, const LabelTexts& texts,
                                const std::map<int, std::vector<std::uint32_t>>& shown) {
    SCOPED_TRACE("\"" + longTexts.at(label) + "\" against \"" + texts.at(label) + "\" at " +
                 std::to_string(dpi_) + " dpi");
    // The fixture's own check: the longer figure is the shorter one with digits added.
    EXPECT_EQ(longTexts.at(label).rfind(texts.at(label), 0), 0u);
    EXPECT_GT(longTexts.at(label).size(), texts.at(label).size());
    EXPECT_NE(Differing(longShown.at(label), shown.at(label)), 0u) << "they look the same";
  };
  for (const FieldLabel& place : OneLineLabels()) {
    if (place.field == Field::Handle || place.field == Field::Visible) continue;
    if (place.label == 1) {
      expectDiffer(place.label, narrowTexts, narrowShown);
    } else {
      expectDiffer(place.label, shortTexts, shortShown);
    }
  }
}

TEST_F(NumberLabelsOnScreenTest, AFigureTooWideForItsBoxEndsInAnEllipsisWhereItIsCut) {
  // 100000 by 100000: a pixel count of 11 digits, well beyond the box at every scale; its
  // height and width have 6 digits. Its parents are 7680 by 4320 at -32000.
  const std::vector<KnownWindow> wide =
      MakeChain(windows_, {-32000, -32000, -24320, -27680}, 101, {100000, 100000});
  CheckDrawn(Report(wide), false);
  const std::string pixels = "Pixel Count: 10000000000";
  ASSERT_EQ(expected_.at(1), pixels) << "the window was not made as large";
  const RECT line = Line(1);
  const int needed = TextWidth(pixels, dpi_);
  std::printf("wider: %3u dpi  \"%s\" %d px in %ld px\n", dpi_, pixels.c_str(), needed,
              static_cast<long>(line.right - line.left));
  // Above, it was compared with the cut drawn with an ellipsis only if it is too wide.
  EXPECT_GT(needed, line.right - line.left) << "the figure fits: no cut was shown";
}

}  // namespace
}  // namespace vantrel::e2e
