// zelvo check and zelvo recover: the state of each store file, and what a
// damaged one still holds merged back into the store.
#include <gtest/gtest.h>

#include "cli/verbs/json_text.h"
#include "engine/text.h"
#include "tests/cli/verb_fixture.h"

namespace zelvo {
namespace {

using testing::FileBytes;
using testing::Fixed32;
using testing::StringField;
using testing::VerbOutcome;

using testing::NumberedEntries;
using testing::NumberedKey;
using RepairVerbsTest = testing::VerbTest;

TEST_F(RepairVerbsTest, CheckTellsTheStateOfEachFile) {
  Run(u"ADDDATA", u"datakey=\"k\",datastring=\"v\"");
  std::string damaged = Bytes("data.zd2");
  damaged[26] ^= 0x20;  // the value's first character
  const struct {
    const char* state;
    std::function<void()> lay_out;
    const char* line;  // of data.zd2
    int exit_code;
  } rows[] = {
      {"sound", [] {}, "data.zd2: sound, 1 entry", 0},
      {"missing", [&] { std::filesystem::remove(StorePath("data.zd2")); }, "data.zd2: missing", 0},
      {"damaged", [&] { LayOut("data.zd2", damaged.substr(0, 20)); },
       "data.zd2: damaged: Cannot read from Zelvo file (21), first fault at byte 4", 3},
      {"damaged", [&] { LayOut("data.zd2", damaged); },
       "data.zd2: damaged: Bad checksum in Zelvo data (25): the checksum does not match the "
       "content, and a digest of the whole file cannot tell which byte is damaged",
       3},
      {"unreadable", [&] { platform_.refused_files = {StorePath("data.zd2")}; },
       "data.zd2: unreadable: access refused or an I/O error", 3},
  };
  for (const auto& row : rows) {
    row.lay_out();
    const VerbOutcome check = Verb({"check"});
    EXPECT_EQ(check.exit_code, row.exit_code) << row.state;
    EXPECT_NE(check.output.find(row.line), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("user.zu2: missing"), std::string::npos);
    const verbs::Json json = verbs::Json::parse(Verb({"check", "--json"}).output);
    EXPECT_EQ(json["files"]["data.zd2"]["state"], row.state);
  }
  platform_.refused_files.clear();

  // No base folder: the library would look in the current folder, check
  // never does, nor calls anything sound.
  platform_.app_data.reset();
  const VerbOutcome no_base = Verb({"check"});
  EXPECT_EQ(no_base.exit_code, 3);
  EXPECT_EQ(no_base.output, "");
  EXPECT_NE(no_base.errors.find("no data folder to work on"), std::string::npos);
  platform_.app_data = base_.path();

  // A change replaces the damaged file and keeps it aside; check lists it.
  Run(u"ADDDATA", u"datakey=\"k\",datastring=\"w\"");
  const VerbOutcome after = Verb({"check", "--json"});
  EXPECT_EQ(after.exit_code, 0);
  const verbs::Json copies = verbs::Json::parse(after.output)["damaged_copies"];
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(Bytes(copies[0]["file"].get<std::string>().c_str()), damaged);
}

TEST_F(RepairVerbsTest, RecoverBringsBackEveryEntryButTheDamagedOne) {
  const testing::NumberedStore store = NumberedEntries(1000);
  const size_t chunk = store.offsets[500];
  const struct {
    const char* damage;
    size_t at;
    std::string bytes;
    bool key_readable;
    // Whether the store is read as damaged, or the file is given by name.
    bool seen;
  } rows[] = {
      {"its data", chunk + 8 + 4 + 2 * NumberedKey(500).size(), Fixed32(0x7FFFFFFF), true, true},
      {"its length field", chunk + 4, Fixed32(1000), true, true},
      {"its length field, in a file named", chunk + 4, Fixed32(1000), true, false},
  };
  const std::string file = base_.Path("backup.zd2");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.damage);
    RemoveDataFolder();
    std::string damaged = store.bytes;
    damaged.replace(row.at, row.bytes.size(), row.bytes);
    // An application's change after the damage: the damaged file is kept
    // aside, and recover reads that copy.
    if (row.seen) {
      LayOut("data.zd2", damaged);
    } else {
      testing::WriteFileBytes(file, damaged);
    }
    Run(*NewEngine(), u"ADDDATA", u"datakey=\"LATER\",datastring=\"x\"");
    const std::vector<std::string> recover =
        row.seen ? std::vector<std::string>{"recover"} : std::vector<std::string>{"recover", file};

    std::vector<std::string> dry_run = recover;
    dry_run.insert(dry_run.begin() + 1, "--dry-run");
    const VerbOutcome dry = Verb(dry_run);
    EXPECT_EQ(dry.exit_code, 0) << dry.errors;
    EXPECT_EQ(StoredEntries().size(), 1u);

    const VerbOutcome recovered = Verb(recover);
    EXPECT_EQ(recovered.exit_code, 0) << recovered.errors;
    EXPECT_NE(recovered.output.find("lost bytes " + std::to_string(chunk) + " to "),
              std::string::npos)
        << recovered.output;
    EXPECT_EQ(recovered.output.find("the entry of KEY500") != std::string::npos, row.key_readable);
    EXPECT_NE(recovered.output.find("could not be\n  verified"), std::string::npos);
    const std::vector<DataEntry> entries = StoredEntries();
    ASSERT_EQ(entries.size(), 1000u);  // 999 and LATER
    for (const DataEntry& entry : entries) {
      EXPECT_NE(entry.key(), NumberedKey(500));
      if (entry.key() == NumberedKey(7)) {
        EXPECT_EQ(entry.values(), (std::vector<std::u16string>{u"a7", u"b7"}));
      }
    }
  }
}

// Recover never resurrects: a copy once merged is marked, so that a key
// deleted after one recover stays deleted by the next; the store file that
// is itself damaged is marked likewise once the merge kept it aside.
TEST_F(RepairVerbsTest, RecoverTwiceBringsNothingBack) {
  const testing::NumberedStore store = NumberedEntries(10);
  std::string damaged = store.bytes;
  damaged.replace(store.offsets[5] + 4, 4, Fixed32(1000));
  for (const bool kept_first : {true, false}) {
    SCOPED_TRACE(kept_first ? "a kept copy" : "the store file");
    RemoveDataFolder();
    LayOut("data.zd2", damaged);
    if (kept_first) Run(*NewEngine(), u"ADDDATA", u"datakey=\"LATER\",datastring=\"x\"");
    ASSERT_EQ(Verb({"recover"}).exit_code, 0);
    const std::string key = Utf16ToUtf8(NumberedKey(7));
    ASSERT_EQ(Verb({"get", key}).exit_code, 0);
    ASSERT_EQ(Verb({"remove", key}).exit_code, 0);
    const VerbOutcome again = Verb({"recover"});
    EXPECT_EQ(again.exit_code, 1) << again.output;
    EXPECT_EQ(Verb({"get", key}).exit_code, 1);
    const VerbOutcome list = Verb({"recover", "--list"});
    EXPECT_EQ(list.exit_code, 0);
    EXPECT_NE(list.output.find("data.zd2.recovered-"), std::string::npos) << list.output;
    EXPECT_EQ(list.output.find("not recovered"), std::string::npos) << list.output;
    EXPECT_EQ(Verb({"recover", "--discard"}).exit_code, 0);
    EXPECT_EQ(Verb({"recover", "--list"}).exit_code, 1);
  }
}

// The checksum does not cover tags: a flipped byte in one makes a sound
// file whose entry the store skips. The next change keeps the file aside,
// check tells of it, and recover takes the entry back from the copy.
TEST_F(RepairVerbsTest, FlippedTagByteLosesNoEntry) {
  const testing::NumberedStore store = NumberedEntries(10);
  std::string flipped = store.bytes;
  flipped[store.offsets[5] + 1] ^= 0x20;
  LayOut("data.zd2", flipped);
  const VerbOutcome checked = Verb({"check"});
  EXPECT_EQ(checked.exit_code, 3);
  EXPECT_NE(checked.output.find("data.zd2: sound, 9 entries, with 1 chunk of unknown tags (ZdT2)"),
            std::string::npos)
      << checked.output;

  Run(*NewEngine(), u"ADDDATA", u"datakey=\"LATER\",datastring=\"x\"");
  const std::vector<verbs::Json> copies =
      verbs::Json::parse(Verb({"check", "--json"}).output)["damaged_copies"];
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(Bytes(copies[0]["file"].get<std::string>().c_str()), flipped);
  EXPECT_EQ(StoredEntries().size(), 10u);  // 9 and LATER

  const VerbOutcome recovered = Verb({"recover"});
  EXPECT_EQ(recovered.exit_code, 0) << recovered.errors;
  EXPECT_NE(recovered.output.find("its chunk's tag one byte off"), std::string::npos);
  EXPECT_NE(recovered.output.find("The file's checksum holds"), std::string::npos);
  EXPECT_EQ(StoredEntries().size(), 11u);
}

TEST_F(RepairVerbsTest, RecoverOfADamagedChecksumLosesNothing) {
  std::string damaged = NumberedEntries(1000).bytes;
  damaged[damaged.size() - 3] ^= 0x55;
  LayOut("data.zd2", damaged);
  const VerbOutcome recovered = Verb({"recover"});
  EXPECT_EQ(recovered.exit_code, 0) << recovered.errors;
  EXPECT_NE(recovered.output.find("1000 entries kept, 0 lost, 0 bytes lost."), std::string::npos);
  EXPECT_EQ(StoredEntries().size(), 1000u);
  // The damaged store file itself was read, then kept aside by the save.
  EXPECT_EQ(Verb({"check"}).exit_code, 0);
}

TEST_F(RepairVerbsTest, RecoverOfACutFileCountsWhatIsMissing) {
  const testing::NumberedStore store = NumberedEntries(10);
  const size_t ninth = store.offsets[9];
  const std::string file = base_.Path("cut.zd2");
  testing::WriteFileBytes(file, store.bytes.substr(0, ninth + 20));
  const VerbOutcome recovered = Verb({"recover", file});
  EXPECT_EQ(recovered.exit_code, 0) << recovered.errors;
  const size_t missing = store.bytes.size() - ninth - 20;
  EXPECT_NE(recovered.output.find("9 entries kept, at least 1 lost, 20 bytes lost and at least " +
                                  std::to_string(missing) + " past the end."),
            std::string::npos)
      << recovered.output;
  EXPECT_NE(recovered.output.find("The file was cut short"), std::string::npos);
}

TEST_F(RepairVerbsTest, RecoverOfAProfileAndOfANamedFile) {
  const std::string details = StringField(u"Ann") + StringField(u"Lee") + StringField(u"a@x") +
                              Fixed32(76) + std::string(1, '\1');
  std::string damaged =
      FileBytes("ZVU2").Chunk("USR2", details).Chunk("USR3", StringField(u"m7")).Checksum().bytes();
  damaged[damaged.size() - 1] ^= 1;
  const std::string file = base_.Path("saved.zu2");
  testing::WriteFileBytes(file, damaged);

  EXPECT_EQ(Verb({"recover"}).exit_code, 1);  // nothing damaged in the folder
  const VerbOutcome recovered = Verb({"recover", file});
  EXPECT_EQ(recovered.exit_code, 0) << recovered.errors;
  EXPECT_NE(recovered.output.find("kept names, e-mail, country and opt-in"), std::string::npos);
  const verbs::Json profile = verbs::Json::parse(Verb({"profile", "--json"}).output);
  EXPECT_EQ(profile["lastname"], "Lee");
  EXPECT_EQ(profile["member_id"], "m7");
  EXPECT_EQ(Verb({"recover", base_.Path("no such file")}).exit_code, 3);
}

}  // namespace
}  // namespace zelvo
