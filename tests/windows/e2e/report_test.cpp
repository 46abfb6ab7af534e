// The report about the window under the cursor: every field of the main section, for
// windows of the test's own whose title, class and place it chose.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "common/utf.h"
#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/e2e/expected_report.h"
#include "tests/windows/e2e/test_windows.h"

namespace vantrel::e2e {
namespace {

class WindowReportTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app_.Start()); }

  VantrelProcess app_;
  WindowThread windows_;
};

TEST_F(WindowReportTest, ShowsEveryFieldOfTheWindowUnderTheCursor) {
  const KnownWindow target =
      MakeWindow(windows_, {"VantrelE2EReportTarget", "E2E report target", 600, 300, 240, 130});
  ASSERT_NE(target.handle, nullptr);
  const RECT made = WindowRectOf(target.handle);
  ASSERT_TRUE(EqualRect(&made, &target.rect));

  MoveCursor(Centre(target.rect));
  const LabelTexts expected = MainSection(target, 0);
  EXPECT_EQ(expected.at(1), "Pixel Count: 31200");
  EXPECT_EQ(expected.at(8), "Right: 840");
  EXPECT_TRUE(WaitForLabels(app_, expected));
}

TEST_F(WindowReportTest, ShowsTitlesExactly) {
  const std::array<std::string, 4> titles{
      "Ünïcødé ✓ 日本",
      "",
      "𝄞 beyond the basic plane 𝄞",
      "  spaced  out\ttabbed  ",
  };
  int y = 200;
  for (const std::string& title : titles) {
    SCOPED_TRACE(title);
    const KnownWindow target = MakeWindow(windows_, {"VantrelE2ETitled", title, 620, y, 200, 60});
    ASSERT_NE(target.handle, nullptr);
    MoveCursor(Centre(target.rect));
    EXPECT_TRUE(WaitForLabels(app_, {{0, " Window Handle: " + HandleNumber(target.handle)},
                                     {2, " Window Text: " + title}}));
    y += 80;
  }
}

TEST_F(WindowReportTest, ShowsALongHandleWholeAndWideEnoughToRead) {
  // Under Wine a handle's upper half counts how often its slot was reused, so making and
  // destroying windows soon gives one of seven digits.
  constexpr std::int32_t kSevenDigits = 1'000'000;
  const HWND window = windows_.CreateWithHandleAtLeast(
      {"VantrelE2ELongHandle", "long handle", 640, 320, 180, 90}, kSevenDigits, 500);
  ASSERT_NE(window, nullptr) << "no handle of seven digits came up";
  const std::string handleText = " Window Handle: " + std::to_string(HandleValue(window));

  MoveCursor(Centre(WindowRectOf(window)));
  ASSERT_TRUE(WaitForLabels(app_, {{0, handleText}}));

  const HWND label = app_.Control(LabelId(0));
  RECT client{};
  GetClientRect(label, &client);
  const UINT dpi = GetDpiForWindow(app_.Main());
  std::printf("long-handle: %s, %d px of the label's %ld px at %u dpi\n", handleText.c_str(),
              TextWidth(handleText, dpi), static_cast<long>(client.right), dpi);
  EXPECT_LE(TextWidth(handleText, dpi), client.right)
      << "\"" << handleText << "\" is cut at " << dpi << " dpi";
  // Any 32-bit handle must fit, the widest one included.
  EXPECT_LE(TextWidth(" Window Handle: -2147483648", dpi), client.right) << "at " << dpi << " dpi";
}

}  // namespace
}  // namespace vantrel::e2e
