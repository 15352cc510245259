#include "engine/salvage.h"

#include <gtest/gtest.h>

#include "engine/text.h"
#include "tests/support/store_bytes.h"

namespace zelvo {
namespace {

using testing::FileBytes;
using testing::Fixed32;
using testing::StringField;

using testing::NumberedEntries;
using testing::NumberedKey;
std::vector<std::u16string> Keys(const Salvage& salvage) {
  std::vector<std::u16string> keys;
  for (const Salvage::Entry& entry : salvage.entries) keys.push_back(entry.entry.key());
  return keys;
}

Salvage Salvaged(const std::string& bytes) {
  return SalvageStore(Platform::Default(),
                      {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

TEST(SalvageTest, OneDamagedChunkLosesOnlyItself) {
  const testing::NumberedStore store = NumberedEntries(1000);
  std::vector<std::u16string> others;
  for (int i = 0; i < 1000; ++i) {
    if (i != 500) others.push_back(NumberedKey(i));
  }
  const size_t chunk = store.offsets[500];
  const size_t data = chunk + 8;
  const size_t count = data + 4 + 2 * NumberedKey(500).size();
  const struct {
    const char* damage;
    size_t at;
    std::string bytes;
    bool key_readable;
  } rows[] = {
      {"its value count", count, Fixed32(0x7FFFFFFF), true},
      {"its length field, larger", chunk + 4, Fixed32(1000), true},
      {"its length field, smaller", chunk + 4, Fixed32(10), true},
      {"its tag, two bytes", chunk, "ZXX2", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.damage);
    std::string damaged = store.bytes;
    damaged.replace(row.at, row.bytes.size(), row.bytes);
    const Salvage salvage = Salvaged(damaged);
    EXPECT_EQ(salvage.kind, Salvage::Kind::kDataStore);
    EXPECT_FALSE(salvage.verified);
    EXPECT_EQ(Keys(salvage), others);
    ASSERT_EQ(salvage.lost.size(), 1u);
    EXPECT_EQ(salvage.lost[0].offset, chunk);
    EXPECT_EQ(salvage.lost[0].key,
              row.key_readable ? std::optional(NumberedKey(500)) : std::nullopt);
  }
  // A tag one byte off: the checksum does not cover tags, so the entry is
  // taken, and verified.
  std::string retagged = store.bytes;
  retagged[chunk + 1] = 'X';
  const Salvage salvage = Salvaged(retagged);
  EXPECT_TRUE(salvage.verified);
  EXPECT_EQ(salvage.entries.size(), 1000u);
  EXPECT_TRUE(salvage.entries[500].tag_repaired);
  EXPECT_EQ(salvage.repaired_tags, 1u);
  // The values come back too.
  EXPECT_EQ(Salvaged(store.bytes).entries[7].entry.values(),
            (std::vector<std::u16string>{u"a7", u"b7"}));
}

TEST(SalvageTest, DamageInTheChecksumOnlyLosesNothing) {
  const testing::NumberedStore store = NumberedEntries(1000);
  EXPECT_TRUE(Salvaged(store.bytes).verified);
  std::string damaged = store.bytes;
  damaged[damaged.size() - 3] ^= 0x55;
  const Salvage salvage = Salvaged(damaged);
  EXPECT_FALSE(salvage.verified);
  EXPECT_EQ(salvage.entries.size(), 1000u);
  EXPECT_TRUE(salvage.lost.empty());
  // Cut short inside the checksum, and a magic that is gone: the same.
  EXPECT_EQ(Salvaged(store.bytes.substr(0, store.bytes.size() - 10)).entries.size(), 1000u);
  EXPECT_EQ(Salvaged("XXXX" + store.bytes.substr(4)).kind, Salvage::Kind::kDataStore);
}

// A file cut short lacks the rest of the chunk it cuts through and the
// checksum; what followed them cannot be told.
TEST(SalvageTest, ACutFileCountsWhatIsMissingPastItsEnd) {
  const testing::NumberedStore store = NumberedEntries(10);
  const size_t checksum = store.bytes.size() - 24;
  const size_t eighth = store.offsets[8];
  const size_t ninth = store.offsets[9];
  const struct {
    const char* cut;
    size_t size;
    bool cut_short;
    size_t missing;
    size_t entries;
  } rows[] = {
      {"inside an entry", ninth + 20, true, checksum - ninth - 20 + 24, 9},
      {"inside an entry's header", eighth + 5, true, 3 + 24, 8},
      {"after a whole entry", checksum, true, 24, 10},
      {"inside the checksum", checksum + 10, true, 14, 10},
      {"not at all", store.bytes.size(), false, 0, 10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.cut);
    const Salvage salvage = Salvaged(store.bytes.substr(0, row.size));
    EXPECT_EQ(salvage.cut_short(), row.cut_short);
    EXPECT_EQ(salvage.missing_bytes, row.missing);
    EXPECT_EQ(salvage.entries.size(), row.entries);
  }
  EXPECT_EQ(Salvaged(store.bytes.substr(0, ninth + 20)).lost.at(0).key, NumberedKey(9));
  // A length that runs past the end but no store file could hold is damage.
  std::string damaged = store.bytes.substr(0, ninth + 20);
  damaged.replace(ninth + 4, 4, Fixed32(0x7FFFFFFF));
  EXPECT_FALSE(Salvaged(damaged).cut_short());
}

TEST(SalvageTest, ProfileFieldsOfWholeChunks) {
  const std::string details = StringField(u"Ann") + StringField(u"Lee") + StringField(u"a@x") +
                              Fixed32(76) + std::string(1, '\1');
  std::string damaged =
      FileBytes("ZVU2").Chunk("USR2", details).Chunk("USR3", StringField(u"m7")).Checksum().bytes();
  damaged[12] = 'X';  // the first name's byte count, now past the chunk's end
  const Salvage salvage = Salvaged(damaged);
  EXPECT_EQ(salvage.kind, Salvage::Kind::kUserProfile);
  EXPECT_FALSE(salvage.has_details);
  EXPECT_TRUE(salvage.has_member_id);
  EXPECT_EQ(salvage.profile.member_id, u"m7");
  EXPECT_EQ(salvage.lost.size(), 1u);
}

}  // namespace
}  // namespace zelvo
