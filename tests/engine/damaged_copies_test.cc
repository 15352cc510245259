// A damaged store file is read as empty and replaced by the next change, but
// never destroyed: a copy of its bytes is kept aside first, the three newest
// of each store stay, and at every step of a change either the damaged file
// is still the store file or its copy is kept and the new file is whole.
#include "engine/damaged_copies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "engine/data_folder.h"
#include "engine/shared_files.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/opened_folder.h"
#include "tests/support/power_loss_platform.h"
#include "tests/support/store_bytes.h"

namespace zelvo {
namespace {

using testing::CommandResult;
using testing::FileBytes;
using testing::Fixed32;
using testing::ReadFileBytes;
using testing::StringField;

std::string Entry(std::u16string_view key, std::u16string_view value) {
  return StringField(key) + Fixed32(1) + StringField(value);
}

// A sound data store of one value, and the ways it is found damaged.
const std::string kSoundData =
    FileBytes("ZDF2").Chunk("ZDT2", Entry(u"OLD", u"kept")).Checksum().bytes();
std::vector<std::pair<const char*, std::string>> DamagedDataFiles() {
  std::string changed_byte = kSoundData;
  changed_byte[20] ^= 1;
  return {
      {"one byte changed", changed_byte},
      {"cut short", kSoundData.substr(0, kSoundData.size() - 5)},
      {"a length past the end", "ZDF2ZDT2" + Fixed32(1000) + "short"},
      {"another store's magic", "ZVU2" + kSoundData.substr(4)},
  };
}

class DamagedCopiesTest : public testing::EngineTest {
 protected:
  DamagedCopiesTest() {
    platform_.now =
        std::chrono::sys_days(std::chrono::year(2026) / 12 / 13) + std::chrono::hours(9);
    DataFolder(&platform_).Path();  // made, with its marker
  }
  // The copies of a store in the data folder, oldest first, by name.
  std::vector<std::string> Copies(const char* store) {
    return DamagedCopies(&platform_, *testing::OpenedFolder(DataFolderPath()), store);
  }
  void NextSecond() { *platform_.now += std::chrono::seconds(1); }
};

TEST_F(DamagedCopiesTest, ChangesKeepDamagedDataAsideAndTheNewestThree) {
  std::vector<std::string> kept;
  for (const auto& [damage, bytes] : DamagedDataFiles()) {
    SCOPED_TRACE(damage);
    LayOut(kDataStoreFileName, bytes);
    engine_ = NewEngine();
    // Answered as before: the damaged store reads as empty and is replaced.
    EXPECT_EQ(Run(u"GETDATA", u"datakey=old"), (CommandResult{32, u""}));
    EXPECT_EQ(Run(u"ADDDATA", u"datakey=new,datastring=v"), (CommandResult{0, u""}));
    EXPECT_EQ(Run(*NewEngine(), u"GETDATA", u"datakey=new"), (CommandResult{0, u"v"}));
    const std::vector<std::string> copies = Copies(kDataStoreFileName);
    ASSERT_FALSE(copies.empty());
    EXPECT_EQ(copies.back(), "data.zd2.damaged-20261213T09000" + std::to_string(kept.size()) + "Z");
    EXPECT_EQ(ReadFileBytes(StorePath(copies.back().c_str())), bytes);
    kept.push_back(copies.back());
    NextSecond();
  }
  // The fourth copy took the place of the oldest.
  EXPECT_EQ(Copies(kDataStoreFileName), std::vector<std::string>(kept.begin() + 1, kept.end()));
  // A change to a sound store keeps nothing more.
  EXPECT_EQ(Run(u"ADDDATA", u"datakey=new,datastring=w"), (CommandResult{0, u""}));
  EXPECT_EQ(Copies(kDataStoreFileName).size(), kDamagedCopiesKept);
}

TEST_F(DamagedCopiesTest, DamagedProfileIsKeptAsideBeforeUpdateAndDelete) {
  const std::string damaged =
      FileBytes("ZVU2").Chunk("USR2", StringField(u"Ann")).Checksum().bytes();  // fields cut short
  LayOut(kUserProfileFileName, damaged);
  EXPECT_EQ(Run(u"UPDATEUSER", u"lastname=Lee"), (CommandResult{0, u""}));
  EXPECT_EQ(Run(u"GETVALUE", u"valname=ULNM"), (CommandResult{0, u"Lee"}));
  ASSERT_EQ(Copies(kUserProfileFileName).size(), 1u);
  EXPECT_EQ(ReadFileBytes(StorePath(Copies(kUserProfileFileName)[0].c_str())), damaged);

  // Two in one second: the second copy gets a number.
  LayOut(kUserProfileFileName, damaged + "x");
  EXPECT_EQ(Run(u"DELUSER"), (CommandResult{0, u""}));
  EXPECT_FALSE(std::filesystem::exists(StorePath(kUserProfileFileName)));
  const std::vector<std::string> copies = Copies(kUserProfileFileName);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[1], copies[0] + "-2");
  EXPECT_EQ(ReadFileBytes(StorePath(copies[1].c_str())), damaged + "x");
}

TEST_F(DamagedCopiesTest, MissingAndUnreadableFilesMakeNoCopy) {
  EXPECT_EQ(Run(u"ADDDATA", u"datakey=k,datastring=v"), (CommandResult{0, u""}));
  EXPECT_EQ(Run(u"UPDATEUSER", u"firstname=Ann"), (CommandResult{0, u""}));
  platform_.refused_files = {StorePath(kDataStoreFileName), StorePath(kUserProfileFileName)};
  EXPECT_EQ(Run(*NewEngine(), u"ADDDATA", u"datakey=k,datastring=w"), (CommandResult{20, u""}));
  EXPECT_EQ(Run(u"UPDATEUSER", u"firstname=Eve"), (CommandResult{20, u""}));
  EXPECT_TRUE(Copies(kDataStoreFileName).empty());
  EXPECT_TRUE(Copies(kUserProfileFileName).empty());
}

// Names others plant among the copies (a time that is no time, or one in
// the future) never count: the real copies are not pushed out by them, and
// they are neither removed nor taken as copies.
TEST_F(DamagedCopiesTest, OnlyCopiesOfARealPastTimeAreRotated) {
  const std::vector<std::string> planted = {
      "data.zd2.damaged-99999999T999999Z", "data.zd2.damaged-29991231T235959Z",
      "data.zd2.damaged-20261313T000000Z", "data.zd2.damaged-20261213T085959Z-x"};
  for (const std::string& name : planted) LayOut(name.c_str(), "planted");
  std::vector<std::string> kept;
  for (int i = 0; i < 4; ++i) {
    LayOut(kDataStoreFileName, DamagedDataFiles()[0].second);
    EXPECT_EQ(Run(*NewEngine(), u"ADDDATA", u"datakey=new,datastring=v"), (CommandResult{0, u""}));
    kept.push_back(Copies(kDataStoreFileName).back());
    NextSecond();
  }
  EXPECT_EQ(Copies(kDataStoreFileName), std::vector<std::string>(kept.begin() + 1, kept.end()));
  std::vector<std::string> foreign;
  DamagedCopies(&platform_, *testing::OpenedFolder(DataFolderPath()), kDataStoreFileName, &foreign);
  std::vector<std::string> sorted = planted;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(foreign, sorted);
  for (const std::string& name : planted)
    EXPECT_EQ(ReadFileBytes(StorePath(name.c_str())), "planted");
}

// A store file larger than a store can be, or with a second name (anybody's
// file, perhaps): never read, never set aside, never replaced, and the
// change is refused as for a file that cannot be read.
TEST_F(DamagedCopiesTest, FilesOthersChoseAreNeitherReadNorReplaced) {
  const std::string outside = base_.Path("outside");
  testing::WriteFileBytes(outside, kSoundData);
  const struct {
    const char* what;
    std::function<void(const std::string&)> plant;
    FileStatus answer;
  } rows[] = {
      {"a second name",
       [&](const std::string& path) { std::filesystem::create_hard_link(outside, path); }, 20},
      {"past the size bound",
       [&](const std::string& path) {
         testing::WriteFileBytes(path, kSoundData);
         std::filesystem::resize_file(path, kMaxStoreFileSize + 1);
       },
       24},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove(StorePath(kDataStoreFileName));
    row.plant(StorePath(kDataStoreFileName));
    const auto size = std::filesystem::file_size(StorePath(kDataStoreFileName));
    EXPECT_EQ(Run(*NewEngine(), u"ADDDATA", u"datakey=new,datastring=v"),
              (CommandResult{row.answer, u""}));
    EXPECT_EQ(Run(*NewEngine(), u"GETDATA", u"datakey=old"), (CommandResult{row.answer, u""}));
    EXPECT_EQ(std::filesystem::file_size(StorePath(kDataStoreFileName)), size);
    EXPECT_TRUE(Copies(kDataStoreFileName).empty());
  }
  EXPECT_EQ(ReadFileBytes(outside), kSoundData);
}

// After each step of a change, or a power cut there: the damaged file is the
// store file still, or it is kept whole under a copy's name and the store
// file is the new one, whole, or (between the two renames) not there.
TEST_F(DamagedCopiesTest, EveryStepKeepsTheDamagedFileOrItsCopy) {
  const std::string damaged = DamagedDataFiles()[0].second;
  const auto check = [&](const std::string& trace) {
    SCOPED_TRACE(trace);
    const bool there = std::filesystem::exists(StorePath(kDataStoreFileName));
    if (there && ReadFileBytes(StorePath(kDataStoreFileName)) == damaged) return;
    const std::vector<std::string> copies = Copies(kDataStoreFileName);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFileBytes(StorePath(copies[0].c_str())), damaged);
    if (there) {
      EXPECT_EQ(Run(*NewEngine(), u"GETDATA", u"datakey=new"), (CommandResult{0, u"v"}));
    }
  };
  const auto reset = [&] {
    for (const std::string& copy : Copies(kDataStoreFileName)) {
      std::filesystem::remove(StorePath(copy.c_str()));
    }
    LayOut(kDataStoreFileName, damaged);
  };
  for (int step = 1;; ++step) {
    reset();
    const auto engine = NewEngine();
    platform_.write_steps = 0;
    platform_.fail_write_step = step;
    Run(*engine, u"ADDDATA", u"datakey=new,datastring=v");
    platform_.fail_write_step = 0;
    check("failing step " + std::to_string(step));
    if (platform_.write_steps < step) break;  // no step was left to fail
  }
  for (int steps = 0; steps < 20; ++steps) {
    reset();
    testing::PowerLossPlatform power(DataFolderPath(), &platform_);
    power.steps_left = steps;
    CommandEngine engine(&power);
    Run(engine, u"ADDDATA", u"datakey=new,datastring=v");
    power.LosePower();
    check("power lost after " + std::to_string(steps) + " steps");
  }
}

}  // namespace
}  // namespace zelvo
