// The floor program that vantrel.exe is weighed against must itself be correct on screen:
// a changed transparent label shows its new text with no trace of the old, it is painted
// once per change, and the labels that did not change are neither painted nor harmed.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/floor_window.h"
#include "inspector/frm_main_layout.h"
#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/support/process.h"
#include "tests/windows/support/registered_class.h"
#include "toolkit/win32/win32_resources.h"

namespace vantrel::bench {
namespace {

using e2e::WaitUntil;
using toolkit::win32::UniqueWindow;

constexpr std::size_t kTextLabel = 2;
constexpr std::size_t kClassLabel = 3;
constexpr std::size_t kParentsLabel = 10;
constexpr wchar_t kTargetClass[] = L"VantrelFloorTestTarget";
// Wide letters over the rest of the visible part of the label, still short of the end of
// its box (which lies beyond the window's right edge): a longer word would wrap.
constexpr wchar_t kWideTitle[] = L"MMMMMMMMMMMMMMMMMMMMMMMMMMMM";

struct DcReleaser {
  HWND window;
  void operator()(HDC dc) const { ReleaseDC(window, dc); }
};
struct DcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
using UniqueBitmap =
    std::unique_ptr<std::remove_pointer_t<HBITMAP>, toolkit::win32::GdiObjectDeleter>;

// What the window's client area shows, as 0x00RRGGBB pixels, row by row.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

Capture CaptureClient(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  Capture capture{client.right, client.bottom, {}};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = capture.width;
  info.bmiHeader.biHeight = -capture.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const std::unique_ptr<std::remove_pointer_t<HDC>, DcReleaser> screen(GetDC(window),
                                                                       DcReleaser{window});
  const std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter> memory(
      CreateCompatibleDC(screen.get()));
  void* bits = nullptr;
  const UniqueBitmap bitmap(
      CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || bits == nullptr) return capture;
  const toolkit::win32::ScopedSelection selection(memory.get(), bitmap.get());
  BitBlt(memory.get(), 0, 0, capture.width, capture.height, screen.get(), 0, 0, SRCCOPY);
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  capture.pixels.assign(first, first + static_cast<std::ptrdiff_t>(capture.width) * capture.height);
  for (std::uint32_t& pixel : capture.pixels) pixel &= 0x00FFFFFF;
  return capture;
}

// Pixels of a part of the client area that differ from the form's face colour.
int Inked(const Capture& capture, RECT part) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const std::uint32_t faceRgb = (std::uint32_t{GetRValue(face)} << 16) |
                                (std::uint32_t{GetGValue(face)} << 8) | GetBValue(face);
  part.right = std::min<LONG>(part.right, capture.width);
  part.bottom = std::min<LONG>(part.bottom, capture.height);
  int inked = 0;
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) inked += capture.At(x, y) != faceRgb ? 1 : 0;
  }
  return inked;
}

std::vector<std::uint32_t> PixelsOf(const Capture& capture, RECT part) {
  std::vector<std::uint32_t> pixels;
  for (int y = part.top; y < std::min<LONG>(part.bottom, capture.height); ++y) {
    for (int x = part.left; x < std::min<LONG>(part.right, capture.width); ++x) {
      pixels.push_back(capture.At(x, y));
    }
  }
  return pixels;
}

bool Painted(const FloorWindow& floor) {
  if (GetUpdateRect(floor.Handle(), nullptr, FALSE)) return false;
  for (std::size_t i = 0; i < kFloorLabels; ++i) {
    if (GetUpdateRect(floor.Label(i), nullptr, FALSE)) return false;
  }
  return true;
}

std::wstring TextOf(HWND window) {
  std::array<wchar_t, 512> text{};
  GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  return text.data();
}

class FloorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { support::BecomeDpiAware(); }

  void SetUp() override {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    targetClass_.emplace_back(
        kTargetClass, support::ClassArgs{.background = support::SystemColourBrush(COLOR_WINDOW)});
    ASSERT_TRUE(targetClass_.back().Registered());
    // Far from the floor's window at the top left; a wide title and none.
    wide_.reset(CreateWindowExW(0, kTargetClass, kWideTitle, WS_POPUP | WS_VISIBLE, 700, 300, 150,
                                150, nullptr, nullptr, instance, nullptr));
    blank_.reset(CreateWindowExW(0, kTargetClass, L"", WS_POPUP | WS_VISIBLE, 900, 300, 150, 150,
                                 nullptr, nullptr, instance, nullptr));
    ASSERT_TRUE(wide_ && blank_);
    floor_ = std::make_unique<FloorWindow>(instance);
    floor_->Show();
    ASSERT_TRUE(WaitUntil([this] { return Painted(*floor_); }));
  }

  void TearDown() override {
    floor_.reset();
    wide_.reset();
    blank_.reset();
    targetClass_.clear();
  }

  // Puts the cursor over a window and waits until the floor shows its text, all painted.
  ::testing::AssertionResult Hover(HWND target, const std::wstring& title) {
    RECT rect{};
    GetWindowRect(target, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const std::wstring expected = L" Window Text: " + title;
    if (!WaitUntil(
            [&] { return TextOf(floor_->Label(kTextLabel)) == expected && Painted(*floor_); })) {
      return ::testing::AssertionFailure() << "the floor did not show the text of the window";
    }
    return ::testing::AssertionSuccess();
  }

  // Where, in the text label's box, its fixed " Window Text:" ends, and where the window's
  // text begins: the blank between them keeps each one's edge pixels out of the other part.
  struct Parts {
    RECT prefix;
    RECT text;
  };
  Parts TextLabelParts() const {
    const HWND label = floor_->Label(kTextLabel);
    const HDC dc = GetDC(label);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE caption{};
    SIZE blank{};
    GetTextExtentPoint32W(dc, L" Window Text:", 13, &caption);
    GetTextExtentPoint32W(dc, L" Window Text: ", 14, &blank);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    Parts parts{floor_->Box(kTextLabel), floor_->Box(kTextLabel)};
    parts.prefix.right = parts.prefix.left + caption.cx + 1;
    parts.text.left += blank.cx - 1;
    return parts;
  }

  std::vector<support::RegisteredClass> targetClass_;
  UniqueWindow wide_;
  UniqueWindow blank_;
  std::unique_ptr<FloorWindow> floor_;
};

TEST_F(FloorTest, LabelsAtTheInspectorsBoxesAtTheExpectedDpi) {
  const UINT dpi = e2e::ExpectedDpi();
  const RECT& box = floor_->Box(kTextLabel);  // {60, 240, 6000, 255} twips
  EXPECT_EQ(box.left, e2e::TwipsToPixels(60, dpi));
  EXPECT_EQ(box.top, e2e::TwipsToPixels(240, dpi));
  EXPECT_EQ(box.bottom - box.top, e2e::TwipsToPixels(255, dpi));
  RECT placed{};
  GetWindowRect(floor_->Label(kTextLabel), &placed);
  MapWindowPoints(nullptr, floor_->Handle(), reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_TRUE(EqualRect(&placed, &box));
}

TEST_F(FloorTest, ChangedLabelShowsItsNewTextOnlyAndIsPaintedOnce) {
  ASSERT_TRUE(Hover(wide_.get(), kWideTitle));
  struct Step {
    HWND target;
    const wchar_t* title;
    bool inkAfterPrefix;
  };
  const Step steps[] = {
      {blank_.get(), L"", false},  // the wide text must be gone
      {wide_.get(), kWideTitle, true},
      {blank_.get(), L"", false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.inkAfterPrefix ? "to the wide title" : "to no title");
    const Capture before = CaptureClient(floor_->Handle());
    const int textPaints = floor_->Paints(kTextLabel);
    const int classPaints = floor_->Paints(kClassLabel);
    const int parentPaints = floor_->Paints(kParentsLabel);

    ASSERT_TRUE(Hover(step.target, step.title));
    const Capture after = CaptureClient(floor_->Handle());
    const auto [prefix, rest] = TextLabelParts();
    ASSERT_LT(prefix.right, rest.left);
    if (step.inkAfterPrefix) {
      EXPECT_GT(Inked(after, rest), (rest.right - rest.left) / 2);
    } else {
      EXPECT_GT(Inked(before, rest), (rest.right - rest.left) / 2);
      EXPECT_EQ(Inked(after, rest), 0);
    }
    // The prefix is drawn again in the same place.
    EXPECT_EQ(PixelsOf(after, prefix), PixelsOf(before, prefix));
    EXPECT_GT(Inked(after, prefix), 0);

    EXPECT_EQ(floor_->Paints(kTextLabel), textPaints + 1);
    // The same class and parent count: neither painted, and the class label, whose box
    // the text label's overlaps, shows exactly what it showed.
    EXPECT_EQ(floor_->Paints(kClassLabel), classPaints);
    EXPECT_EQ(floor_->Paints(kParentsLabel), parentPaints);
    EXPECT_EQ(PixelsOf(after, floor_->Box(kClassLabel)),
              PixelsOf(before, floor_->Box(kClassLabel)));
    EXPECT_GT(Inked(after, floor_->Box(kClassLabel)), 0);
  }
}

TEST_F(FloorTest, ExitCommandDestroysTheWindow) {
  SendMessageW(floor_->Handle(), WM_COMMAND, MAKEWPARAM(inspector::kMnuExitId, 0), 0);
  EXPECT_EQ(floor_->Handle(), nullptr);
}

}  // namespace
}  // namespace vantrel::bench
