// Window texts that do not fit the report's UTF-8 as they are: unpaired surrogates, NULs,
// texts at and past the 254 units a query returns. The report must still be valid UTF-8,
// keep what can be kept, and cut where the query cuts.
#include <array>
#include <string>
#include <string_view>

#include "inspector_fixture.h"

namespace vantrel::testing {
namespace {

// Well-formed UTF-8 as the standard's table of byte sequences defines it: each lead byte
// with the range its second byte must fall in, then plain continuation bytes.
bool IsValidUtf8(std::string_view text) {
  struct Form {
    unsigned char leadLow, leadHigh, secondLow, secondHigh;
    std::size_t length;
  };
  static constexpr std::array<Form, 9> kForms{{
      {0x00, 0x7F, 0, 0, 1},
      {0xC2, 0xDF, 0x80, 0xBF, 2},
      {0xE0, 0xE0, 0xA0, 0xBF, 3},
      {0xE1, 0xEC, 0x80, 0xBF, 3},
      {0xED, 0xED, 0x80, 0x9F, 3},
      {0xEE, 0xEF, 0x80, 0xBF, 3},
      {0xF0, 0xF0, 0x90, 0xBF, 4},
      {0xF1, 0xF3, 0x80, 0xBF, 4},
      {0xF4, 0xF4, 0x80, 0x8F, 4},
  }};
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t i = 0;
  while (i < text.size()) {
    const Form* form = nullptr;
    for (const Form& f : kForms) {
      if (byte(i) >= f.leadLow && byte(i) <= f.leadHigh) form = &f;
    }
    if (form == nullptr || text.size() - i < form->length) return false;
    if (form->length > 1 && (byte(i + 1) < form->secondLow || byte(i + 1) > form->secondHigh)) {
      return false;
    }
    for (std::size_t n = 2; n < form->length; ++n) {
      if (byte(i + n) < 0x80 || byte(i + n) > 0xBF) return false;
    }
    i += form->length;
  }
  return true;
}

TEST(Utf8CheckerTest, TellsWellFormedFromIllFormed) {
  for (const std::string_view good : {"", "plain", "\xC2\x80", "\xE2\x82\xAC", "\xED\x9F\xBF",
                                      "\xEE\x80\x80", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"}) {
    EXPECT_TRUE(IsValidUtf8(good)) << good;
  }
  for (const std::string_view bad : {"\x80", "\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80",
                                     "\xED\xBF\xBF", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80",
                                     "\xF5\x80\x80\x80", "\xE2\x82", "a\xFF", "\xE2\x28\xA1"}) {
    EXPECT_FALSE(IsValidUtf8(bad)) << ::testing::PrintToString(std::string(bad));
  }
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// How many U+FFFD stand for one bad sequence is the converter's business; here a run of
// them counts as one.
std::string OneReplacementPerRun(std::string text) {
  const std::string twice = std::string(kReplacement) + std::string(kReplacement);
  for (auto at = text.find(twice); at != std::string::npos; at = text.find(twice, at)) {
    text.erase(at, kReplacement.size());
  }
  return text;
}

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct TextCase {
  const char* name;
  std::string text;      // as set on the window: UTF-8, or bytes that are not
  std::string reported;  // what the report shows of it
};

const std::string kEmoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
const std::string kEuro = "\xE2\x82\xAC";       // one UTF-16 unit, three bytes

const std::array<TextCase, 14> kTextCases{{
    {"unpaired high surrogate", "a\xED\xA0\x80z", "a\xEF\xBF\xBDz"},
    {"unpaired low surrogate", "a\xED\xB0\x80z", "a\xEF\xBF\xBDz"},
    {"surrogates in the wrong order", "\xED\xB0\x80\xED\xA0\x80", "\xEF\xBF\xBD"},
    {"unpaired surrogate at the end", "end\xED\xA0\x80", "end\xEF\xBF\xBD"},
    {"stray and cut sequences", std::string("\xFF") + "a\xE2\x82",
     std::string(kReplacement) + "a" + std::string(kReplacement)},
    {"embedded NUL", std::string("left\0right", 10), "left"},
    {"NUL first", std::string("\0hidden", 7), ""},
    {"254 units", std::string(254, 'x'), std::string(254, 'x')},
    {"255 units", std::string(254, 'x') + "y", std::string(254, 'x')},
    {"254 three-byte characters", Repeat(kEuro, 254), Repeat(kEuro, 254)},
    {"127 pairs", Repeat(kEmoji, 127), Repeat(kEmoji, 127)},
    {"128 pairs", Repeat(kEmoji, 128), Repeat(kEmoji, 127)},
    {"pair cut in half", std::string(253, 'x') + kEmoji, std::string(253, 'x') + "\xEF\xBF\xBD"},
    {"long text of pairs and NUL", Repeat(kEmoji, 10) + std::string(1, '\0') + Repeat("y", 300),
     Repeat(kEmoji, 10)},
}};

class TextConversionTest : public InspectorTest {
 protected:
  void TickAll() {
    form.Check3.UserSetValue(1);
    form.Check2.UserSetValue(1);
    form.Check1.UserSetValue(1);
  }

  void ExpectAllReadable() {
    for (int i = 0; i < form.Label1.Count(); ++i) {
      EXPECT_TRUE(IsValidUtf8(Caption(i))) << "label " << i;
    }
    for (int i = 0; i < form.Label2.Count(); ++i) {
      EXPECT_TRUE(IsValidUtf8(form.Label2[i].Caption())) << "Label2 " << i;
    }
    EXPECT_TRUE(IsValidUtf8(form.Caption()));
  }
};

// Labels of each section's text and class name: main section, then parent levels 1 to 3.
constexpr std::array<std::pair<int, int>, 4> kTextAndClassLabels{
    {{2, 3}, {13, 12}, {23, 24}, {34, 35}}};

TEST_F(TextConversionTest, EveryLevelReportsTheTextAsTheQueryReturnsIt) {
  TickAll();
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.name);
    // Four windows, each the parent of the next, all with the case's text and class name.
    WindowHandle window{};
    for (int level = 0; level < 4; ++level) {
      window = windows.Create({.text = c.text, .className = c.text, .parent = window});
    }

    form.LoadHandle(window);

    ExpectAllReadable();
    for (const auto& [text, className] : kTextAndClassLabels) {
      EXPECT_EQ(OneReplacementPerRun(Caption(text)), " Window Text: " + c.reported)
          << "label " << text;
      EXPECT_EQ(OneReplacementPerRun(Caption(className)), "Classname: " + c.reported)
          << "label " << className;
    }
  }
}

TEST_F(TextConversionTest, FollowingTheMouseReportsTheSameTexts) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.name);
    const WindowHandle window =
        windows.Create({.text = c.text, .className = "Hover", .rect = {500, 400, 700, 550}});
    windows.SetCursor({600, 450});

    Tick();

    EXPECT_EQ(frmMain::ShownHandle(form.Label1[0]), static_cast<double>(window.value));
    ExpectAllReadable();
    EXPECT_EQ(OneReplacementPerRun(Caption(2)), " Window Text: " + c.reported);
    windows.Destroy(window);
  }
}

}  // namespace
}  // namespace vantrel::testing
