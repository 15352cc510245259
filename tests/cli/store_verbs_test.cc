// zelvo list, get, profile, export and import over the engine's stores:
// texts come back whole, documents round-trip to the same bytes, a merge
// makes what the commands would make, and a bad document or a store that
// cannot be read or written changes nothing.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <sstream>

#include "cli/verbs/json_text.h"
#include "engine/region_table.h"
#include "engine/text.h"
#include "tests/cli/verb_fixture.h"

namespace zelvo {
namespace {

using testing::FileBytes;
using testing::Fixed32;
using testing::StringField;
using testing::VerbOutcome;
using verbs::Json;

// Texts that break naive output: separators, quotes, line breaks, tabs,
// characters beyond the Basic Multilingual Plane, a surrogate alone, an
// empty text, a backslash and a long text.
const std::vector<std::u16string> kTrickyValues = {
    u"a,b",
    u"say \"hi\"",
    u"x=y",
    u"two\nlines",
    u"tab\there",
    u"cr\r",
    u"\U0001F600 smile",
    std::u16string(u"alone \xD800 high"),
    u"",
    u"C:\\dir\\",
    std::u16string(300, u'w'),
};

std::vector<DataEntry> TrickyEntries() {
  DataEntry values(u"TRICKY", {});
  for (const std::u16string& value : kTrickyValues) values.AddValue(value);
  DataEntry lower(u"lower key", {});
  lower.AddValue(u"v");
  DataEntry odd_key(u"KEY\tWITH\nBREAKS \xDC00", {});
  odd_key.AddValue(u"1");
  return {values, lower, odd_key};
}

std::vector<std::u16string> TextsOf(const std::string& json) {
  std::vector<std::u16string> texts;
  for (const Json& value : Json::parse(json)) texts.push_back(testing::TextOf(value).value());
  return texts;
}

std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using StoreVerbsTest = testing::VerbTest;

TEST_F(StoreVerbsTest, TextsComeBackWholeAndEachOnALineOfItsOwn) {
  PutEntries(TrickyEntries());
  std::vector<std::u16string> keys;
  for (const DataEntry& entry : StoredEntries()) keys.push_back(entry.key());

  EXPECT_EQ(TextsOf(Verb({"list", "--json"}).output), keys);
  EXPECT_EQ(Lines(Verb({"list"}).output),
            (std::vector<std::string>{"KEY\\tWITH\\nBREAKS \\uDC00", "TRICKY", "lower key"}));

  const VerbOutcome json = Verb({"get", "--json", "tricky"});
  EXPECT_EQ(json.exit_code, 0);
  EXPECT_EQ(TextsOf(json.output), StoredEntries()[1].values());
  EXPECT_EQ(StoredEntries()[1].ValueCount(), kTrickyValues.size());

  // One line per value, each read back by its escapes alone.
  const std::vector<std::string> lines = Lines(Verb({"get", "TRICKY"}).output);
  ASSERT_EQ(lines.size(), kTrickyValues.size());
  for (const char* line : {"", "two\\nlines", "tab\\there", "cr\\r", "C:\\\\dir\\\\",
                           "alone \\uD800 high", "say \"hi\"", "\xF0\x9F\x98\x80 smile"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(300, 'w')), lines.end());
}

TEST_F(StoreVerbsTest, NothingThereHasItsOwnStatus) {
  Run(u"ADDDATA", u"datakey=\"k\",datastring=\"v\"");
  const VerbOutcome missing_key = Verb({"get", "other"});
  EXPECT_EQ(missing_key.exit_code, 1);
  EXPECT_EQ(missing_key.output, "");
  EXPECT_NE(missing_key.errors.find("no value under other"), std::string::npos);
  EXPECT_EQ(Verb({"profile"}).exit_code, 1);
  // Scripts get JSON for nothing, too; options may follow the operands.
  const VerbOutcome none = Verb({"get", "other", "--json"});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.output, "[]\n");
  EXPECT_EQ(Verb({"profile", "--json"}).output, "null\n");

  Run(u"UPDATEUSER", u"firstname=\"Ann\",country_id=\"81\",optin=\"1\"");
  const VerbOutcome profile = Verb({"profile", "--json"});
  EXPECT_EQ(profile.exit_code, 0);
  const Json fields = Json::parse(profile.output);
  EXPECT_EQ(fields["firstname"], "Ann");
  EXPECT_EQ(fields["country_id"], 81);
  EXPECT_EQ(fields["region_code"], Utf16ToUtf8(RegionCode(81)));
  EXPECT_EQ(fields["optin"], true);
}

// A store may hold keys that differ only in case (an older writer's, or
// crafted): get finds what GETDATA finds.
TEST_F(StoreVerbsTest, GetFindsWhatGetdataFinds) {
  const auto entry = [](std::u16string_view key, std::u16string_view value) {
    return StringField(key) + Fixed32(1) + StringField(value);
  };
  LayOut("data.zd2", FileBytes("ZDF2")
                         .Chunk("ZDT2", entry(u"Abc", u"upper"))
                         .Chunk("ZDT2", entry(u"abc", u"lower"))
                         .Checksum()
                         .bytes());
  for (const char* key : {"abc", "ABC", "Abc"}) {
    const std::u16string parameters = u"datakey=\"" + Utf8ToUtf16(key) + u"\"";
    EXPECT_EQ(Verb({"get", key}).output, Utf16ToUtf8(Run(u"GETDATA", parameters).output) + "\n")
        << key;
  }
}

#ifndef _WIN32
// An export that holds the profile is private to its owner; one of the data
// alone is made as the shell would make it.
TEST_F(StoreVerbsTest, ExportOfTheProfileIsReadableByItsOwnerOnly) {
  Run(u"UPDATEUSER", u"firstname=\"Ann\"");
  const mode_t mask = ::umask(022);
  for (const auto& [option, mode] : {std::pair{"--profile", 0600}, {"--data", 0644}, {"", 0600}}) {
    const std::string file = base_.Path(std::string("export") + option + ".json");
    std::vector<std::string> words = {"export", file};
    if (*option != '\0') words.insert(words.begin() + 1, option);
    ASSERT_EQ(Verb(words).exit_code, 0) << option;
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, static_cast<mode_t>(mode)) << option;
  }
  ::umask(mask);
}
#endif

TEST_F(StoreVerbsTest, ExportThenReplaceIntoAnEmptyFolderGivesTheSameBytes) {
  Run(u"ADDDATA", u"datakey=\"Recent\",datastring=\"a.prj\"");
  Run(u"UPDATEUSER",
      u"firstname=\"Ann\",lastname=\"Lee\",email=\"ann@example.com\","
      u"country_id=\"81\",optin=\"1\",member_id=\"M-1\"");
  std::vector<DataEntry> entries = TrickyEntries();
  entries.push_back(StoredEntries()[0]);
  entries.emplace_back(u"EMPTY", std::vector<std::u16string>{});
  PutEntries(entries);
  const std::string data = Bytes("data.zd2");
  const std::string profile = Bytes("user.zu2");

  const VerbOutcome exported = Verb({"export"});
  ASSERT_EQ(exported.exit_code, 0) << exported.errors;
  RemoveDataFolder();
  const VerbOutcome imported = Verb({"import", "--replace"}, exported.output);
  ASSERT_EQ(imported.exit_code, 0) << imported.errors;
  EXPECT_EQ(Bytes("data.zd2"), data);
  EXPECT_EQ(Bytes("user.zu2"), profile);

  // A partial backup leaves the other store out, and with it untouched.
  const VerbOutcome only_data = Verb({"export", "--data"});
  EXPECT_EQ(Json::parse(only_data.output).contains("profile"), false);
  EXPECT_EQ(Json::parse(Verb({"export", "--profile"}).output).contains("data"), false);
  Run(u"UPDATEUSER", u"firstname=\"Bo\"");
  const std::string changed_profile = Bytes("user.zu2");
  ASSERT_EQ(Verb({"import", "--replace"}, only_data.output).exit_code, 0);
  EXPECT_EQ(Bytes("user.zu2"), changed_profile);

  // "profile": null with --replace deletes the profile, as DELUSER does.
  ASSERT_EQ(
      Verb({"import", "--replace"}, R"({"format": "zelvo-export", "version": 1, "profile": null})")
          .exit_code,
      0);
  EXPECT_FALSE(std::filesystem::exists(StorePath("user.zu2")));
  EXPECT_EQ(Bytes("data.zd2"), data);
}

TEST_F(StoreVerbsTest, MergeMakesWhatTheCommandsWouldMake) {
  // The same start in two folders; one takes a document, the other the
  // commands that the document stands for.
  const auto start = [](CommandEngine& engine) {
    Run(engine, u"ADDDATA", u"datakey=\"RECENT\",datastring=\"a\"");
    Run(engine, u"ADDDATA", u"datakey=\"OTHER\",datastring=\"x\"");
    Run(engine, u"UPDATEUSER", u"firstname=\"Ann\",lastname=\"Lee\",country_id=\"81\"");
  };
  start(engine());
  platform_.renames = 0;
  const VerbOutcome merged = Verb({"import"}, R"({
    "format": "zelvo-export", "version": 1,
    "profile": {"email": "ann@example.com", "optin": true},
    "data": [{"key": "recent", "values": ["b", "a"]}, {"key": "New", "values": ["n"]}]})");
  ASSERT_EQ(merged.exit_code, 0) << merged.errors;
  EXPECT_EQ(platform_.renames, 2);  // one save of each store

  testing::TempFolder other_base;
  testing::TestPlatform other_platform;
  other_platform.app_data = other_base.path();
  CommandEngine other(&other_platform, nullptr);
  start(other);
  for (const char16_t* parameters :
       {u"datakey=\"recent\",datastring=\"b\"", u"datakey=\"recent\",datastring=\"a\"",
        u"datakey=\"New\",datastring=\"n\""}) {
    ASSERT_EQ(Run(other, u"ADDDATA", parameters).code, 0);
  }
  ASSERT_EQ(Run(other, u"UPDATEUSER", u"email=\"ann@example.com\",optin=\"1\"").code, 0);
  for (const char* name : {"data.zd2", "user.zu2"}) {
    EXPECT_EQ(Bytes(name), testing::ReadFileBytes(other_base.Path("Orvane Systems/Zelvo/") + name))
        << name;
  }
}

// A document of `entries` entries of two values each, with `tail` in place
// of its end.
std::string ManyEntries(size_t entries, const std::string& tail) {
  std::string document = "{\"format\": \"zelvo-export\", \"version\": 1, \"data\": [\n";
  for (size_t i = 0; i < entries; ++i) {
    document += "{\"key\": \"K" + std::to_string(i) + "\", \"values\": [\"a\", \"b\"]},\n";
  }
  return document + tail;
}

TEST_F(StoreVerbsTest, BadDocumentsChangeNothingAndTellWhere) {
  Run(u"ADDDATA", u"datakey=\"k\",datastring=\"v\"");
  Run(u"UPDATEUSER", u"firstname=\"Ann\"");
  const std::string data = Bytes("data.zd2");
  const std::string profile = Bytes("user.zu2");
  const std::string good = Verb({"export"}).output;
  const std::string truncated = good.substr(0, good.size() / 2);
  const std::string truncated_at =
      std::to_string(std::count(truncated.begin(), truncated.end(), '\n') + 1) + ":";
  const struct {
    const char* what;
    std::string document;
    const char* where;  // "line:column: " in the message
  } rows[] = {
      {"not JSON", "backup of monday\n", "1:1: "},
      {"truncated", truncated, truncated_at.c_str()},
      {"another format", R"({"format": "reg", "version": 1})", "1:12: "},
      {"a later version", "{\"format\": \"zelvo-export\",\n \"version\": 2}", "2:13: "},
      {"a number for a text",
       "{\"format\": \"zelvo-export\", \"version\": 1,\n\"data\": [{\"key\": \"k\", \"values\": "
       "[7]}]}",
       "2:34: "},
      {"an unknown member", R"({"format": "zelvo-export", "version": 1, "extra": 1})", "1:51: "},
      {"a bad country",
       R"({"format": "zelvo-export", "version": 1, "profile": {"country_id": 1.5}})", "1:68: "},
      {"U+0000 in a text",
       R"({"format": "zelvo-export", "version": 1, "profile": {"email": "a\u0000"}})", "1:63: "},
      {"bad hex",
       R"({"format": "zelvo-export", "version": 1, "profile": {"email": {"utf16le": "0d"}}})",
       "1:63: "},
      {"huge, wrong at its end", ManyEntries(200000, "{\"key\": 1, \"values\": []}]}"),
       "200002:9: "},
      // Refused as soon as it nests deeper than any export, whatever follows.
      {"8 MB of nested arrays",
       R"({"format": "zelvo-export", "version": 1, "extra": )" + std::string(8 << 20, '['),
       "1:58: "},
  };
  for (const auto& row : rows) {
    for (const char* mode : {"--replace", "--data"}) {
      const VerbOutcome outcome = Verb({"import", mode}, row.document);
      EXPECT_EQ(outcome.exit_code, 3) << row.what;
      EXPECT_NE(outcome.errors.find(std::string("standard input:") + row.where), std::string::npos)
          << row.what << ": " << outcome.errors;
      EXPECT_EQ(Bytes("data.zd2"), data) << row.what;
      EXPECT_EQ(Bytes("user.zu2"), profile) << row.what;
    }
  }
}

TEST_F(StoreVerbsTest, AStoreThatCannotBeReadOrWrittenIsLeftAsItWas) {
  Run(u"ADDDATA", u"datakey=\"k\",datastring=\"v\"");
  Run(u"UPDATEUSER", u"firstname=\"Ann\"");
  const std::string data = Bytes("data.zd2");
  const std::string profile = Bytes("user.zu2");
  const std::string document =
      R"({"format": "zelvo-export", "version": 1, "profile": {"firstname": "Bo"},)"
      R"( "data": [{"key": "n", "values": ["1"]}]})";

  // Nothing is imported while either store cannot be read.
  for (const char* unreadable : {"data.zd2", "user.zu2"}) {
    platform_.refused_files = {StorePath(unreadable)};
    const VerbOutcome refused = Verb({"import", "--replace"}, document);
    EXPECT_EQ(refused.exit_code, 3) << unreadable;
    EXPECT_NE(refused.errors.find(StorePath(unreadable)), std::string::npos) << refused.errors;
    EXPECT_EQ(Verb({"list"}).exit_code, unreadable == std::string("data.zd2") ? 3 : 0);
    platform_.refused_files.clear();
    EXPECT_EQ(Bytes("data.zd2"), data);
    EXPECT_EQ(Bytes("user.zu2"), profile);
  }

  // A save that fails at any step is told, and the old file stays whole.
  for (int step = 1; step <= 6; ++step) {
    platform_.fail_write_step = step;
    platform_.write_steps = 0;
    const VerbOutcome failed = Verb({"import", "--data"}, document);
    platform_.fail_write_step = 0;
    EXPECT_EQ(failed.exit_code, 3) << "step " << step;
    EXPECT_NE(failed.errors.find("cannot save"), std::string::npos) << failed.errors;
    EXPECT_EQ(Bytes("data.zd2"), data) << "step " << step;
  }
}

TEST_F(StoreVerbsTest, UsageErrorsExitTwoAndChangeNothing) {
  const std::vector<std::vector<std::string>> rows = {
      {"list", "--frobnicate"}, {"get"},
      {"get", "a", "b"},        {"get", "--", "KEY", "--json"},
      {"import", "-x"},         {"export", "--data", "--profile"},
      {"profile", "extra"},     {"watch", "--all"},
      {"recover", "a", "b"},
  };
  for (const std::vector<std::string>& words : rows) {
    const VerbOutcome outcome = Verb(words);
    EXPECT_EQ(outcome.exit_code, 2) << words[0] << " " << words[1 % words.size()];
    EXPECT_EQ(outcome.output, "");
    EXPECT_NE(outcome.errors.find("Usage: zelvo " + words[0]), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(StorePath("data.zd2")));
  const VerbOutcome help = Verb({"import", "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.output.find("Usage: zelvo import"), std::string::npos);
}

// The verbs that only read make nothing on the disk: on a machine where no
// store was ever made they find none, and the base folder stays as it was.
TEST_F(StoreVerbsTest, ReadingVerbsMakeNothing) {
  const std::string company = base_.Path("Orvane Systems");
  ASSERT_FALSE(std::filesystem::exists(company));
  const std::vector<std::vector<std::string>> rows = {
      {"list"},
      {"get", "k"},
      {"profile"},
      {"export"},
      {"check"},
      {"list", "--json"},
      {"recover", "--dry-run"},
  };
  for (const std::vector<std::string>& words : rows) {
    const VerbOutcome outcome = Verb(words);
    EXPECT_LE(outcome.exit_code, 1) << words[0] << ": " << outcome.errors;
    EXPECT_FALSE(std::filesystem::exists(company)) << words[0];
  }
  EXPECT_EQ(Verb({"list", "--json"}).output, "[]\n");
  // A verb that changes a store makes the folder, as the library does.
  EXPECT_EQ(Verb({"import", "--data"}, R"({"format": "zelvo-export", "version": 1, "data": []})")
                .exit_code,
            0);
  EXPECT_TRUE(std::filesystem::exists(DataFolderPath()));
}

// A folder that cannot be used is named with the reason.
TEST_F(StoreVerbsTest, AnUnusableFolderIsNamedWithItsReason) {
  platform_.app_data = base_.Path("missing/deeper");
  const VerbOutcome no_base = Verb({"list"});
  EXPECT_EQ(no_base.exit_code, 3);
  EXPECT_NE(no_base.errors.find("deeper does not exist"), std::string::npos) << no_base.errors;

#ifndef _WIN32
  // In a company folder that every user may write, a link may be anyone's.
  // (Windows refuses such a junction likewise, as the planted links tests
  // show.)
  platform_.app_data = base_.path();
  std::filesystem::create_directories(base_.Path("elsewhere"));
  std::filesystem::create_directories(base_.Path("Orvane Systems"));
  std::filesystem::permissions(base_.Path("Orvane Systems"), std::filesystem::perms::all);
  std::filesystem::create_directory_symlink(
      base_.Path("elsewhere"), DataFolderPath().substr(0, DataFolderPath().size() - 1));
  for (const char* verb : {"list", "import"}) {
    const VerbOutcome linked =
        Verb({verb}, R"({"format": "zelvo-export", "version": 1, "data": []})");
    EXPECT_EQ(linked.exit_code, 3) << verb;
    EXPECT_NE(linked.errors.find("is a link"), std::string::npos) << linked.errors;
  }
#endif
}

}  // namespace
}  // namespace zelvo
