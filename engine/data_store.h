// The application data store: named entries, each an ordered set of texts,
// held in memory and written whole to "data.zd2" after every change.
// Keys and values are ordered by UTF-16 code unit.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/chunk.h"
#include "engine/chunk_digest.h"
#include "engine/data_folder.h"
#include "engine/entry_chunk.h"
#include "engine/store_file.h"

namespace zelvo {

// A working copy of one entry.
class DataEntry {
 public:
  DataEntry() = default;
  DataEntry(std::u16string key, std::vector<std::u16string> sorted_values)
      : key_(std::move(key)), values_(std::move(sorted_values)) {}

  const std::u16string& key() const { return key_; }
  void set_key(std::u16string key) { key_ = std::move(key); }

  // Inserts the value unless an equal one is there.
  void AddValue(std::u16string_view value);
  // Appends a value that sorts after every value held.
  void AppendSortedValue(std::u16string value) { values_.push_back(std::move(value)); }
  // Removes the value equal to `value` (case-sensitive); whether one was.
  bool RemoveValue(std::u16string_view value);
  size_t ValueCount() const { return values_.size(); }
  const std::u16string& ValueAt(size_t index) const { return values_[index]; }
  const std::vector<std::u16string>& values() const { return values_; }

  std::vector<std::u16string>&& TakeValues() { return std::move(values_); }

 private:
  std::u16string key_;
  std::vector<std::u16string> values_;  // sorted, unique
};

class DataStore {
 public:
  // A change hashes the file from the last state of its digest kept before
  // the changed entry on; one is kept about every this many bytes.
  static constexpr size_t kDigestStateInterval = 64 * 1024;

  // The store of "data.zd2" in `folder`; empty until loaded.
  DataStore(Platform* platform, DataFolder* folder,
            size_t digest_state_interval = kDigestStateInterval);
  DataStore(const DataStore&) = delete;
  DataStore& operator=(const DataStore&) = delete;

  // Reads the file and merges it into memory: each entry read replaces the
  // one held under its key, the others stay. When the file is missing or
  // damaged the store is emptied; when it is there but cannot be read (see
  // ChunkReader::unreadable) memory stays as it is and the store counts as
  // unreadable until a read succeeds. When given, `*read` tells more of the
  // file (ReadStoreFile).
  FileStatus Load(StoreFileRead* read = nullptr);

  // Rewrites the file from memory.
  FileStatus Save();

  // A copy of the entry held under exactly `key`, else of the first entry in
  // key order whose key matches ignoring ASCII case, else an empty entry with
  // an empty key.
  DataEntry Find(std::u16string_view key) const;
  // A copy of the entry held under exactly `key`, else an empty entry with
  // an empty key.
  DataEntry FindExactly(std::u16string_view key) const;

  // The values of the entry that Find would give, in order, each followed by
  // `separator`, appended to `*text`; returns how many there are.
  size_t AppendValues(std::u16string_view key, char16_t separator, std::u16string* text) const;

  // Puts the entry back under its key, or removes it when it has no values,
  // in the file and then in memory: when the file cannot be replaced, memory
  // stays as it was and the status of the save is returned.
  FileStatus Commit(DataEntry entry);

  // Every entry, in key order, as the store holds it.
  std::vector<DataEntry> Entries() const;
  // Hands a copy of each entry to `visit`, in key order, one at a time: a
  // walk of a large store without a copy of all of it.
  void ForEachEntry(const std::function<void(DataEntry&&)>& visit) const;

  // Changes many entries with one save, as Commit changes one: the values
  // of each entry go to the entry of its key as ADDDATA adds a value (the
  // key upper-cased, found exactly, then ignoring case, else made), one
  // entry after the other. With `replace` the store becomes exactly
  // `entries` instead: keys as written, the values of entries of one key
  // together, an entry without values kept empty.
  FileStatus Apply(std::vector<DataEntry> entries, bool replace);

  // Before a change, under the data folder's lock: when the file was changed
  // by another process since this one last read or wrote it, its content
  // becomes what memory holds. A missing or damaged file changes nothing. A
  // file that is there but cannot be read gives its status (20, cannot open,
  // or 21, cannot read), and no change may then be made. When given,
  // `*read` tells what the file was found to be (a file that was not read
  // again is as it was: sound).
  FileStatus CatchUp(StoreFileRead* read = nullptr);

  // 0 while memory answers for the file. While the store is unreadable, first
  // reads the file again as CatchUp does, and gives its status while it
  // still cannot be read.
  FileStatus CheckReadable() { return unreadable_ == 0 ? 0 : CatchUp(); }

  size_t EntryCount() const { return image_.entries.size(); }

 private:
  // The store as held: the bytes of its file, read or as last written, with
  // the entry chunks in key order (keys unique) from `begin` to `end`, and
  // where each entry lies among them. Entries are read from the bytes in
  // place, and a save writes them out as they are.
  struct Image {
    std::vector<uint8_t> bytes;
    size_t begin = 0;
    size_t end = 0;
    std::vector<EntrySpan> entries;
    // States of the digest of the file these bytes were read from or written
    // to, at file offsets (see FileOffset), in order.
    std::vector<DigestState> digest_states;

    // Where the chunk at `at` in the bytes lies in the file.
    size_t FileOffset(size_t at) const { return at - begin + sizeof(uint32_t); }
    EntryView View(const EntrySpan& span) const { return EntryView(bytes.data(), span); }
    // Appends the entry chunk that `span` gives in `from`.
    void AppendFrom(const Image& from, const EntrySpan& span);
  };

  FileStatus CatchUpWith(StoreFileRead* read);
  // Reads the file into `*image`; `*read` as ReadStoreFile fills it.
  FileStatus ReadFile(Image* image, StoreFileRead* read);
  // Notes the outcome of reading the file: whether it is unreadable or
  // damaged, and what the file is when it was read whole.
  void NoteRead(FileStatus status, const StoreFileRead& read);
  // Whether the file is still the one this process last read or wrote: the
  // same stamp and the same last 16 bytes (its checksum). A stamp alone can
  // hide a change: with a coarse clock and inode numbers used again, two
  // saves within one tick can leave a file of an equal stamp.
  bool StillKnown(const Folder& folder, const FileStamp& current) const;
  // Writes a file of `pieces` (whole entry chunks, laid out as in the file)
  // that holds what the image holds up to file offset `unchanged_until`, and
  // hashes it from the last digest state before there on. `*replaced` tells
  // whether it took the old file's place; `*states` receives the new file's
  // digest states.
  FileStatus WriteFile(std::initializer_list<std::span<const uint8_t>> pieces,
                       size_t unchanged_until, std::vector<DigestState>* states, bool* replaced);
  // WriteFile's writing, once a file to keep is set aside.
  FileStatus WriteChunks(const Folder* folder,
                         std::initializer_list<std::span<const uint8_t>> pieces,
                         size_t unchanged_until, std::vector<DigestState>* states, bool* replaced);
  // Rebuilds `*image` from its own bytes, read from a file that other writers
  // laid out: every entry chunk decoded, in key order, the later of two with
  // one key kept.
  static void MakeCanonical(Image* image);
  // Writes a file of exactly these entries (keys unique, in key order) and,
  // once it is in place, holds it.
  FileStatus SaveContent(const std::vector<DataEntry>& content);
  // Whether every key held is also in `file`.
  bool HoldsNoKeyBeyond(const Image& file) const;
  const EntrySpan* Lookup(std::u16string_view key) const;
  // A copy of the entry at `span`; an empty entry for null.
  DataEntry CopyOf(const EntrySpan* span) const;
  const EntrySpan* FindExact(std::u16string_view key) const;
  // The place of the first entry whose key is not below `key`.
  size_t LowerBound(std::u16string_view key) const;
  // (key with a to z upper-cased, key) for every key that holds a to z.
  using FoldedIndex = std::set<std::pair<std::u16string, std::u16string>, std::less<>>;

  // One entry's change: its new chunk, where it goes among the bytes held,
  // and what memory needs to take it, made before the file is written so
  // that taking it cannot fail.
  struct Change {
    size_t index = 0;            // the entry's place among the entries
    bool held = false;           // an entry of the key is held there
    size_t at = 0;               // where its chunk lies, or is to go, in the bytes
    size_t old_size = 0;         // the bytes of the chunk it replaces
    std::vector<uint8_t> chunk;  // empty: the entry goes
    EntrySpan span;              // of the new chunk
    FoldedIndex new_key;         // the key's node for the case-blind index
    // The key's place in the case-blind index, when the entry goes.
    std::optional<FoldedIndex::iterator> old_key;
  };
  // Writes the file that holds the change; `*replaced` tells whether it
  // took the old file's place, and `*states` holds its digest states.
  FileStatus WriteChange(const Change& change, std::vector<DigestState>* states, bool* replaced);
  // Makes memory what the file holds once it holds the change.
  void ApplyChange(Change change, std::vector<DigestState> states);
  void RebuildFoldedIndex();
  // Adds `key` to `*index` when it holds a to z.
  static void IndexKey(std::u16string_view key, FoldedIndex* index);

  Platform* const platform_;
  DataFolder* const folder_;
  const size_t digest_state_interval_;
  Image image_;
  // The keys for the case-blind step of Find. Keys made by commands are
  // upper-case and need no entry.
  FoldedIndex folded_index_;
  // The file as this process last read or wrote it (its stamp and its last
  // 16 bytes); none when it had none.
  struct KnownFile {
    FileStamp stamp;
    std::array<uint8_t, kDigestSize> tail;
  };
  std::optional<KnownFile> known_;
  // The file, as last read, is damaged or holds chunks of unknown tags: the
  // next change keeps it aside before replacing it.
  bool damaged_ = false;
  // The status of the last read when the file was there but could not be
  // read; 0 otherwise.
  FileStatus unreadable_ = 0;
};

}  // namespace zelvo
