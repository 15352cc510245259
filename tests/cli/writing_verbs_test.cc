// The writing verbs (add, remove, set, clear-profile) with exact arguments,
// and the round trips of what list and get print.
#include <gtest/gtest.h>

#include "cli/verbs/text_line.h"
#include "engine/text.h"
#include "tests/cli/verb_fixture.h"

namespace zelvo {
namespace {

using testing::VerbOutcome;
using verbs::Json;
using verbs::TextLine;

std::vector<std::string> Split(const std::string& output, char end) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (size_t stop; (stop = output.find(end, at)) != std::string::npos; at = stop + 1) {
    parts.push_back(output.substr(at, stop - at));
  }
  return parts;
}

// Keys that quoting or a line would break, given as list prints them.
const std::vector<std::u16string> kTrickyKeys = {
    u"C:\\X",
    u"TAB\tKEY",
    u"NEW\nLINE",
    u"SAY \"Q\"",
    u"A,B=C",
    std::u16string(u"ALONE \xD800"),
    std::u16string(300, u'K'),
    u"\u202EEXE.TXT",
    u"\x1B[2J",
};

using WritingVerbsTest = testing::VerbTest;

TEST_F(WritingVerbsTest, WhatListPrintsFindsItsKeyAgain) {
  for (const std::u16string& key : kTrickyKeys) {
    ASSERT_EQ(Verb({"add", TextLine(key), "v"}).exit_code, 0) << TextLine(key);
  }
  const std::vector<std::string> lines = Split(Verb({"list"}).output, '\n');
  ASSERT_EQ(lines.size(), kTrickyKeys.size());
  for (const std::string& line : lines) {
    const VerbOutcome got = Verb({"get", line});
    EXPECT_EQ(got.exit_code, 0) << line << got.errors;
    EXPECT_EQ(got.output, "v\n") << line;
    EXPECT_EQ(Verb({"get", "--exact", line}).exit_code, 0) << line;
  }
  // -0: the keys as they are, each ended by a NUL byte.
  std::vector<std::u16string> raw;
  for (const std::string& key : Split(Verb({"list", "-0"}).output, '\0')) {
    raw.push_back(Utf8ToUtf16(key));
  }
  std::vector<std::u16string> expected = kTrickyKeys;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(raw.size(), expected.size());
  // (A lone surrogate has no UTF-8: it is the one key that -0 cannot carry
  // exactly.)
  for (size_t i = 0; i < raw.size() && i < expected.size(); ++i) {
    if (expected[i].find(u'\xD800') == std::u16string::npos) {
      EXPECT_EQ(raw[i], expected[i]);
    }
  }
  // Patterns match keys as GETDATA finds them, ignoring the case of a to z.
  EXPECT_EQ(Verb({"list", "c:*"}).output, "C:\\\\X\n");
  EXPECT_EQ(Verb({"list", "[st]*"}).output, "SAY \"Q\"\nTAB\\tKEY\n");
  // get takes a pattern when no key is the operand itself, and prints each
  // value beside its key.
  ASSERT_EQ(Verb({"add", "tab2", "w", "x"}).exit_code, 0);
  EXPECT_EQ(Verb({"get", "t*"}).output, "TAB\\tKEY\tv\nTAB2\tw\nTAB2\tx\n");
  EXPECT_EQ(Verb({"get", "-0", "tab?"}).output, std::string("TAB2\0w\0TAB2\0x\0", 14));
  EXPECT_EQ(Json::parse(Verb({"get", "--json", "tab?"}).output),
            Json::parse(R"([{"key": "TAB2", "values": ["w", "x"]}])"));
  const VerbOutcome unmatched = Verb({"get", "none*"});
  EXPECT_EQ(unmatched.exit_code, 1);
  EXPECT_EQ(unmatched.errors, "zelvo get: no key matches none*\n");
  ASSERT_EQ(Verb({"remove", "tab2"}).exit_code, 0);
  // Each key goes whole, and then it is not there.
  for (const std::string& line : lines) {
    EXPECT_EQ(Verb({"remove", line}).exit_code, 0) << line;
    EXPECT_EQ(Verb({"remove", line}).exit_code, 1) << line;
  }
  EXPECT_EQ(Verb({"list"}).output, "");
}

TEST_F(WritingVerbsTest, ValuesGoInExactlyAsGivenInOneSave) {
  const std::vector<std::u16string> values = {
      u"say \"hi\" now",
      u"a,b",
      u"datakey=\"x\"",
      u"",
      u"two\nlines",
      u"C:\\dir\\",
      std::u16string(u"lone \xDC00"),
      std::u16string(1000, u'w'),
  };
  std::vector<std::string> words = {"add", "recent"};
  for (const std::u16string& value : values) words.push_back(TextLine(value));
  engine();  // the data folder, with its marker
  const int renames_before = platform_.renames;
  ASSERT_EQ(Verb(words).exit_code, 0);
  EXPECT_EQ(platform_.renames - renames_before, 1);
  const Json document = Json::parse(Verb({"export", "--data"}).output);
  ASSERT_EQ(document["data"].size(), 1u);
  EXPECT_EQ(document["data"][0]["key"], "RECENT");
  std::vector<std::u16string> stored;
  for (const Json& value : document["data"][0]["values"]) {
    stored.push_back(testing::TextOf(value).value());
  }
  std::vector<std::u16string> expected = values;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(stored, expected);

  // Values from a file: one a line (escapes read back), or NUL-ended as
  // they are; either way one save.
  EXPECT_EQ(Verb({"add", "lines", "--from", "-"}, "one\ntwo\\tthree\r\n").exit_code, 0);
  EXPECT_EQ(Verb({"get", "lines"}).output, "one\ntwo\\tthree\n");
  EXPECT_EQ(Verb({"add", "-0", "raw", "--from", "-"}, std::string("a\\tb\0c\nd\0", 9)).exit_code,
            0);
  EXPECT_EQ(Verb({"get", "-0", "raw"}).output, std::string("a\\tb\0c\nd\0", 9));
  // Some values go, then the rest with the key.
  EXPECT_EQ(Verb({"remove", "lines", "one", "nothing such"}).exit_code, 0);
  EXPECT_EQ(Verb({"remove", "lines", "one"}).exit_code, 1);
  EXPECT_EQ(Verb({"get", "lines"}).output, "two\\tthree\n");

  const struct {
    std::vector<std::string> words;
    int exit_code;
  } refused[] = {
      {{"add", "k"}, 2},
      {{"add", "k", "a\\u0000b"}, 3},
      {{"add", "k", "--from"}, 2},
      {{"add", "k", "--from", "/no/such/file"}, 3},
      {{"remove"}, 2},
  };
  for (const auto& row : refused) {
    EXPECT_EQ(Verb(row.words).exit_code, row.exit_code) << row.words[1];
  }
  EXPECT_EQ(Verb({"get", "k"}).exit_code, 1);
}

TEST_F(WritingVerbsTest, ProfileFieldsAreSetAsUpdateuserSetsThem) {
  ASSERT_EQ(Verb({"set", "firstname=Ann \"A\", Jr.", "country_id= 81x", "optin=1"}).exit_code, 0);
  ASSERT_EQ(Verb({"set", "lastname=Lee\\u202E"}).exit_code, 0);
  const Json fields = Json::parse(Verb({"profile", "--json"}).output);
  EXPECT_EQ(fields["firstname"], "Ann \"A\", Jr.");
  EXPECT_EQ(fields["lastname"], "Lee\u202E");
  EXPECT_EQ(fields["country_id"], 81);
  EXPECT_EQ(fields["optin"], true);
  // What UPDATEUSER gives for the same fields.
  Run(u"UPDATEUSER", u"country_id=\" 81x\"");
  EXPECT_EQ(Run(u"GETVALUE", u"valname=UCNT").output, u"81");

  EXPECT_EQ(Verb({"set", "nickname=x"}).exit_code, 2);
  EXPECT_EQ(Verb({"set", "firstname"}).exit_code, 2);
  EXPECT_EQ(Verb({"clear-profile"}).exit_code, 0);
  EXPECT_EQ(Verb({"clear-profile"}).exit_code, 1);
  EXPECT_EQ(Verb({"profile"}).exit_code, 1);
}

}  // namespace
}  // namespace zelvo
