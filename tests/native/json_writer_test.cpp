// The JSON writer: every string escaped as JSON needs it and nothing else, values separated
// by commas at every depth, and texts from the window system's UTF-16 kept whole.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/json_writer.h"
#include "common/utf.h"

namespace vantrel::testing {
namespace {

TEST(JsonStringTest, EscapesWhatJsonRequiresAndKeepsTheRest) {
  struct Case {
    std::string_view text;
    std::string_view json;
  };
  using namespace std::string_view_literals;
  for (const Case& c : {
           Case{"", R"("")"},
           Case{"Untitled - Notepad", R"("Untitled - Notepad")"},
           Case{R"(say "hi")", R"("say \"hi\"")"},
           Case{R"(C:\Windows\notepad.exe)", R"("C:\\Windows\\notepad.exe")"},
           // The short escapes, then every other control character as \u00XX.
           Case{"\b\f\n\r\t", R"("\b\f\n\r\t")"},
           Case{"\x01\x1F"sv, R"("\u0001\u001f")"},
           Case{"a\0b"sv, R"("a\u0000b")"},
           Case{"\x7F", R"("\u007f")"},
           // A slash needs no escape; C1 controls are text to JSON.
           Case{"a/b\u0085", "\"a/b\u0085\""},
           // Non-ASCII stays as UTF-8: CJK, right-to-left, emoji (four bytes).
           Case{"\u8a18\u4e8b \u05e9\u05dc\u05d5\u05dd \U0001F600",
                "\"\u8a18\u4e8b \u05e9\u05dc\u05d5\u05dd \U0001F600\""},
           // Line and paragraph separators would end a line in a script.
           Case{"a\u2028b\u2029c", R"("a\u2028b\u2029c")"},
           // Ill-formed UTF-8 cannot reach the output: one U+FFFD per bad sequence.
           Case{"a\xFF"
                "b\xE2\x82",
                "\"a\uFFFDb\uFFFD\""},
           Case{"\xED\xA0\x80", "\"\uFFFD\uFFFD\uFFFD\""},
       }) {
    EXPECT_EQ(JsonString(c.text), c.json) << ::testing::PrintToString(std::string(c.text));
  }
}

// A title with a lone surrogate reaches the program as UTF-16; the window system makes it
// UTF-8 with U+FFFD in its place, which JSON carries as it is.
TEST(JsonStringTest, ALoneSurrogateOfATitleComesOutAsTheReplacementCharacter) {
  struct Case {
    std::u16string title;
    std::string_view json;
  };
  for (const Case& c :
       {Case{u"a\xD800z", "\"a\uFFFDz\""}, Case{u"\xDC00", "\"\uFFFD\""},
        Case{u"\xDBFF", "\"\uFFFD\""}, Case{u"\xD83D\xDE00\xD83D", "\"\U0001F600\uFFFD\""}}) {
    EXPECT_EQ(JsonString(Utf16ToUtf8(c.title)), c.json);
  }
}

TEST(JsonWriterTest, SeparatesValuesAndMembersAtEveryDepth) {
  JsonWriter json;
  json.BeginObject();
  json.Key("a").Number(-5).Key("b").String("x");
  json.Key("c").BeginArray().Number(1).BeginObject().EndObject().BeginArray().EndArray();
  json.Null().Bool(true).Bool(false).EndArray();
  json.Key("d").BeginObject().Key("e").Number(4294967295).EndObject();
  json.Key("f").Value(R"({"g":1})");
  json.Key("q\"").Null();
  json.EndObject();
  EXPECT_EQ(json.Text(),
            R"({"a":-5,"b":"x","c":[1,{},[],null,true,false],"d":{"e":4294967295},"f":{"g":1},)"
            R"("q\"":null})");
}

TEST(JsonWriterTest, BreaksGoBetweenValuesWithoutChangingThem) {
  JsonWriter json;
  json.BeginArray().Break("\r\n").Number(1).Break("\r\n").Number(2).Break("\r\n").EndArray();
  EXPECT_EQ(json.Text(), "[\r\n1,\r\n2\r\n]");
}

}  // namespace
}  // namespace vantrel::testing
