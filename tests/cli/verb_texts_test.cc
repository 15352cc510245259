// The forms of stored texts in the verbs' output: lines that show every
// character, and JSON that carries any text there and back.
#include <gtest/gtest.h>

#include "cli/verbs/json_text.h"
#include "cli/verbs/text_line.h"
#include "tests/cli/verb_fixture.h"

namespace zelvo::verbs {
namespace {

TEST(VerbTextsTest, LinesEscapeWhatWouldBreakOrHide) {
  const struct {
    std::u16string text;
    std::string line;
  } rows[] = {
      {u"plain, \"quoted\" = x", "plain, \"quoted\" = x"},
      {u"a\\b", "a\\\\b"},
      {u"1\n2\r3\t4", "1\\n2\\r3\\t4"},
      {std::u16string(u"nul\0bell\a del\x7F", 14), "nul\\u0000bell\\u0007 del\\u007F"},
      {u"\u00E9\u4E2D\U0001F600", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {std::u16string(u"\xDC00 then \xD800"), "\\uDC00 then \\uD800"},
      {u"", ""},
      // What steers a terminal or hides what follows: ESC sequences (clear
      // the screen, set the title), C1's CSI, OSC and NEL, the right-to-left
      // override, a zero-width space, a line separator, a tag character.
      {u"\x1B[2J\x1B]0;title\a", "\\u001B[2J\\u001B]0;title\\u0007"},
      {u"\u009B2J \u009D0;t \u0085", "\\u009B2J \\u009D0;t \\u0085"},
      {u"file\u202Etxt.exe", "file\\u202Etxt.exe"},
      {u"a\u200Bb\u2028c\uFEFF", "a\\u200Bb\\u2028c\\uFEFF"},
      {u"\U000E0041", "\\uDB40\\uDC41"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TextLine(row.text), row.line) << row.line;
    // What is printed reads back as the text.
    EXPECT_EQ(TextOfLine(row.line), row.text) << row.line;
  }
  // File names: bytes that are not UTF-8 as \xNN, the rest as texts, but
  // the backslashes of a Windows path as they are.
  EXPECT_EQ(FileNameLine("C:\\data.zd2.damaged-\x1B[2J\xC2\x9B\xFF"),
            "C:\\data.zd2.damaged-\\u001B[2J\\u009B\\xFF");
  EXPECT_EQ(AnswerLine("C:\\x\n\xFF"), "C:\\\\x\\n\\xFF");
  // A backslash before anything else stays, so a typed path survives.
  EXPECT_EQ(TextOfLine("C:\\dir\\x \\u12"), u"C:\\dir\\x \\u12");
}

TEST(VerbTextsTest, JsonCarriesEveryTextThereAndBack) {
  for (const std::u16string& text :
       {std::u16string(u"plain"), std::u16string(u"\U0001F600\n\t\""),
        std::u16string(u"high \xD800 alone"), std::u16string(u"\xDC00"), std::u16string()}) {
    EXPECT_EQ(testing::TextOf(Json::parse(TextToJson(text).dump())), text);
  }
  EXPECT_EQ(TextToJson(std::u16string(u"a\xD800")).dump(), R"({"utf16le":"610000d8"})");

  std::string problem;
  for (const char* hex : {"00d", "zz00", "0000", "6100 "}) {
    EXPECT_FALSE(TextFromHex(hex, &problem)) << hex;
  }
  EXPECT_FALSE(TextFromString(std::string("a\0", 2), &problem));
  EXPECT_EQ(problem, "a text cannot hold U+0000");
}

}  // namespace
}  // namespace zelvo::verbs
