#include "engine/data_store.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/damaged_copies.h"
#include "engine/result_code.h"
#include "engine/store_file.h"
#include "engine/text.h"

namespace zelvo {
namespace {

// Tells the caller what a read found; what it kept went to the store.
void HandOut(const StoreFileRead& outcome, StoreFileRead* read) {
  if (read == nullptr) return;
  *read = outcome;
  read->bytes = nullptr;
  read->digest_states = nullptr;
}

// Replaces `old_size` bytes at `at` with `replacement`, moving what follows
// once.
void Splice(std::vector<uint8_t>* bytes, size_t at, size_t old_size,
            std::span<const uint8_t> replacement) {
  const size_t tail = bytes->size() - at - old_size;
  if (replacement.size() > old_size) bytes->resize(bytes->size() + replacement.size() - old_size);
  std::memmove(bytes->data() + at + replacement.size(), bytes->data() + at + old_size, tail);
  if (!replacement.empty()) std::memcpy(bytes->data() + at, replacement.data(), replacement.size());
  bytes->resize(at + replacement.size() + tail);
}

}  // namespace

void DataEntry::AddValue(std::u16string_view value) {
  auto it = std::lower_bound(values_.begin(), values_.end(), value);
  if (it == values_.end() || *it != value) values_.emplace(it, value);
}

bool DataEntry::RemoveValue(std::u16string_view value) {
  auto it = std::lower_bound(values_.begin(), values_.end(), value);
  if (it == values_.end() || *it != value) return false;
  values_.erase(it);
  return true;
}

void DataStore::Image::AppendFrom(const Image& from, const EntrySpan& span) {
  EntrySpan moved = span;
  moved.offset = bytes.size();
  bytes.insert(bytes.end(), from.bytes.begin() + static_cast<std::ptrdiff_t>(span.offset),
               from.bytes.begin() + static_cast<std::ptrdiff_t>(span.end()));
  entries.push_back(moved);
  end = bytes.size();
}

DataStore::DataStore(Platform* platform, DataFolder* folder, size_t digest_state_interval)
    : platform_(platform), folder_(folder), digest_state_interval_(digest_state_interval) {}

FileStatus DataStore::ReadFile(Image* image, StoreFileRead* read) {
  *image = Image();
  // Every saver writes entry chunks only, each exactly so and in key order,
  // then the checksum; any other file is rebuilt once read.
  bool canonical = true;
  bool after_checksum = false;
  const uint8_t* first_data = nullptr;
  StoredText previous_key(nullptr, 0);
  std::u16string key;
  std::vector<std::u16string> values;
  read->bytes = &image->bytes;
  read->digest_states = &image->digest_states;
  read->digest_state_interval = digest_state_interval_;
  const FileStatus status = ReadStoreFile(
      platform_, folder_->Get(), kDataStoreFileName, kDataStoreMagic, {kEntryTag},
      [&](const Chunk& chunk) {
        // Chunks refer to the file's bytes, which become the image's: the
        // first chunk follows the magic, and the others lie as far from it.
        const std::span<const uint8_t> data = chunk.bytes();
        if (first_data == nullptr) first_data = data.data();
        if (chunk.tag() == kChecksumTag) {
          after_checksum = true;
          return true;
        }
        if (chunk.tag() != kEntryTag) {
          canonical = false;
          return true;
        }
        EntrySpan span;
        span.offset = kMagicSize + static_cast<size_t>(data.data() - first_data);
        span.length = chunk.length();
        canonical = canonical && !after_checksum && IsCanonicalEntry(data, &span.key_units);
        if (canonical) {
          const StoredText key_text(data.data() + 4, span.key_units);
          canonical = image->entries.empty() || previous_key.Compare(key_text) < 0;
          previous_key = key_text;
        }
        image->entries.push_back(span);
        // Other chunks are decoded here only to find damage; MakeCanonical reads
        // them.
        return canonical || DecodeEntry(data, &key, &values);
      },
      read);
  if (status != 0) {
    *image = Image();
    return status;
  }
  image->begin = kMagicSize;
  image->end = image->entries.empty() ? kMagicSize : image->entries.back().end();
  if (!canonical) MakeCanonical(image);
  return 0;
}

void DataStore::MakeCanonical(Image* image) {
  std::vector<std::pair<std::u16string, std::vector<std::u16string>>> decoded(
      image->entries.size());
  for (size_t i = 0; i < decoded.size(); ++i) {
    const EntrySpan& span = image->entries[i];
    DecodeEntry(std::span(image->bytes).subspan(span.offset + kChunkHeaderSize, span.length),
                &decoded[i].first, &decoded[i].second);
  }
  // Into key order, and of the chunks that share a key the later one counts.
  std::stable_sort(decoded.begin(), decoded.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  Image normal;
  for (size_t i = 0; i < decoded.size(); ++i) {
    if (i + 1 < decoded.size() && decoded[i + 1].first == decoded[i].first) continue;
    EntrySpan span;
    // Entries read from one chunk fit into one chunk again.
    AppendEntryChunk(decoded[i].first, decoded[i].second, &normal.bytes, &span);
    normal.entries.push_back(span);
  }
  normal.end = normal.bytes.size();
  *image = std::move(normal);
}

void DataStore::NoteRead(FileStatus status, const StoreFileRead& read) {
  unreadable_ = read.unreadable ? status : 0;
  if (read.unreadable) return;  // nothing is known of the file
  damaged_ = MustKeepAside(status, read);
  known_.reset();
  if (status == 0 && read.tail) known_ = KnownFile{read.stamp, *read.tail};
}

bool DataStore::StillKnown(const Folder& folder, const FileStamp& current) const {
  if (!known_ || known_->stamp != current || current.size < kDigestSize) return false;
  FileError error;
  const std::unique_ptr<ReadableFile> file =
      platform_->OpenForReading(folder, kDataStoreFileName, &error);
  std::array<uint8_t, kDigestSize> tail;
  size_t got = 0;
  return file && file->Stamp() == current &&
         file->ReadAt(current.size - kDigestSize, tail.data(), tail.size(), &got) &&
         got == tail.size() && tail == known_->tail;
}

FileStatus DataStore::Load(StoreFileRead* file_read) {
  Image read;
  StoreFileRead outcome;
  const FileStatus status = ReadFile(&read, &outcome);
  NoteRead(status, outcome);
  HandOut(outcome, file_read);
  // Nothing is known of a file that cannot be read: what memory holds stays.
  if (outcome.unreadable) return status;
  if (status != 0) {
    image_ = Image();
  } else if (HoldsNoKeyBeyond(read)) {
    // The file's entries win, so memory now equals the file.
    image_ = std::move(read);
  } else {
    // After a merge memory does not equal the file, and the next change
    // must still catch up with it.
    known_.reset();
    // A merge of two sorted lists in which the file's entries win.
    Image merged;
    merged.bytes.reserve(read.end - read.begin + image_.end - image_.begin);
    merged.entries.reserve(read.entries.size() + image_.entries.size());
    auto held = image_.entries.begin();
    for (const EntrySpan& entry : read.entries) {
      const StoredText key = read.View(entry).key();
      while (held != image_.entries.end() && image_.View(*held).key().Compare(key) < 0) {
        merged.AppendFrom(image_, *held++);
      }
      if (held != image_.entries.end() && image_.View(*held).key().Compare(key) == 0) ++held;
      merged.AppendFrom(read, entry);
    }
    while (held != image_.entries.end()) merged.AppendFrom(image_, *held++);
    image_ = std::move(merged);
  }
  RebuildFoldedIndex();
  return status;
}

bool DataStore::HoldsNoKeyBeyond(const Image& file) const {
  auto in_file = file.entries.begin();
  for (const EntrySpan& held : image_.entries) {
    const StoredText key = image_.View(held).key();
    while (in_file != file.entries.end() && file.View(*in_file).key().Compare(key) < 0) ++in_file;
    if (in_file == file.entries.end() || file.View(*in_file).key().Compare(key) != 0) return false;
  }
  return true;
}

FileStatus DataStore::CatchUp(StoreFileRead* file_read) {
  StoreFileRead outcome;
  const FileStatus status = CatchUpWith(&outcome);
  HandOut(outcome, file_read);
  return status;
}

FileStatus DataStore::CatchUpWith(StoreFileRead* outcome) {
  const Folder* folder = folder_->Get();
  // A folder that cannot be used is as a file that cannot be read.
  if (folder == nullptr) {
    outcome->unreadable = true;
    outcome->open_error = FileError::kUnavailable;
    return outcome->status = unreadable_ = result::kOpenFailed;
  }
  FileStamp current;
  const FileError error = platform_->GetFileStamp(*folder, kDataStoreFileName, &current);
  outcome->open_error = error;
  if (error == FileError::kUnavailable) {
    outcome->unreadable = true;
    return outcome->status = unreadable_ = result::kOpenFailed;
  }
  if (error != FileError::kNone) {
    // No file: memory goes on.
    outcome->status = result::kOpenFailed;
    unreadable_ = 0;
    damaged_ = false;
    return 0;
  }
  if (unreadable_ == 0 && StillKnown(*folder, current)) return 0;
  Image read;
  const FileStatus status = ReadFile(&read, outcome);
  NoteRead(status, *outcome);
  // A damaged file changes nothing either: the change goes on from memory.
  if (status != 0) return unreadable_;
  image_ = std::move(read);
  RebuildFoldedIndex();
  return 0;
}

FileStatus DataStore::WriteFile(std::initializer_list<std::span<const uint8_t>> pieces,
                                size_t unchanged_until, std::vector<DigestState>* states,
                                bool* replaced) {
  *replaced = false;
  const Folder* folder = folder_->Get();
  // A folder that cannot be used fails the write at once.
  if (folder == nullptr) return WriteChunks(folder, pieces, unchanged_until, states, replaced);
  // A damaged file is somebody's data: it is set aside before it goes, and
  // given its name back when no new file takes its place.
  const FileStatus status =
      SaveKeepingAside(platform_, *folder, kDataStoreFileName, damaged_, [&](bool* written) {
        const FileStatus saved = WriteChunks(folder, pieces, unchanged_until, states, replaced);
        *written = *replaced;
        return saved;
      });
  if (*replaced) damaged_ = false;
  return status;
}

FileStatus DataStore::WriteChunks(const Folder* folder,
                                  std::initializer_list<std::span<const uint8_t>> pieces,
                                  size_t unchanged_until, std::vector<DigestState>* states,
                                  bool* replaced) {
  ChunkWriter file(platform_);
  FileStatus status = file.Open(folder, kDataStoreFileName, kDataStoreMagic);
  if (status != 0) return status;
  // The states before the change hold for the new file too; the last of
  // them is where hashing starts.
  const std::vector<DigestState>& held = image_.digest_states;
  const auto after = std::upper_bound(
      held.begin(), held.end(), unchanged_until,
      [](size_t offset, const DigestState& state) { return offset < state.offset; });
  states->assign(held.begin(), after);
  if (!states->empty() && !file.ResumeDigest(states->back())) states->clear();
  file.KeepDigestStates(digest_state_interval_, states);
  // A failed write shows in the checksum write that follows.
  for (const std::span<const uint8_t> piece : pieces) file.WriteChunks(piece);
  status = FinishStoreFile(&file);
  *replaced = file.replaced();
  if (*replaced) {
    known_.reset();
    FileStamp stamp;
    if (platform_->GetFileStamp(*folder, kDataStoreFileName, &stamp) == FileError::kNone) {
      known_ = KnownFile{stamp, file.checksum()};
    }
  }
  return status;
}

FileStatus DataStore::Save() {
  std::vector<DigestState> states;
  bool replaced = false;
  const FileStatus status =
      WriteFile({std::span(image_.bytes).subspan(image_.begin, image_.end - image_.begin)},
                image_.FileOffset(image_.end), &states, &replaced);
  if (replaced) image_.digest_states.swap(states);
  return status;
}

size_t DataStore::LowerBound(std::u16string_view key) const {
  const auto it = std::lower_bound(image_.entries.begin(), image_.entries.end(), key,
                                   [this](const EntrySpan& entry, std::u16string_view wanted) {
                                     return image_.View(entry).key().Compare(wanted) < 0;
                                   });
  return static_cast<size_t>(it - image_.entries.begin());
}

const EntrySpan* DataStore::FindExact(std::u16string_view key) const {
  const size_t index = LowerBound(key);
  return index < image_.entries.size() && image_.View(image_.entries[index]).key().Compare(key) == 0
             ? &image_.entries[index]
             : nullptr;
}

const EntrySpan* DataStore::Lookup(std::u16string_view key) const {
  if (const EntrySpan* entry = FindExact(key)) return entry;
  // The first key in order that equals `key` ignoring case: either the
  // upper-case form itself or the first indexed key with that form.
  const std::u16string folded = AsciiUpper(key);
  const EntrySpan* found = FindExact(folded);
  auto it = folded_index_.lower_bound(std::make_pair(folded, std::u16string()));
  if (it != folded_index_.end() && it->first == folded &&
      (found == nullptr || image_.View(*found).key().Compare(it->second) > 0)) {
    found = FindExact(it->second);
  }
  return found;
}

DataEntry DataStore::Find(std::u16string_view key) const { return CopyOf(Lookup(key)); }

DataEntry DataStore::FindExactly(std::u16string_view key) const { return CopyOf(FindExact(key)); }

DataEntry DataStore::CopyOf(const EntrySpan* span) const {
  if (span == nullptr) return DataEntry();
  const EntryView entry = image_.View(*span);
  std::vector<std::u16string> values;
  entry.ForEachValue([&](StoredText value) { values.push_back(value.ToString()); });
  return DataEntry(entry.key().ToString(), std::move(values));
}

size_t DataStore::AppendValues(std::u16string_view key, char16_t separator,
                               std::u16string* text) const {
  const EntrySpan* span = Lookup(key);
  if (span == nullptr) return 0;
  size_t count = 0;
  image_.View(*span).ForEachValue([&](StoredText value) {
    value.AppendTo(text);
    text->push_back(separator);
    ++count;
  });
  return count;
}

FileStatus DataStore::Commit(DataEntry entry) {
  Change change;
  change.index = LowerBound(entry.key());
  change.held = FindExact(entry.key()) != nullptr;
  if (entry.ValueCount() > 0 &&
      !AppendEntryChunk(entry.key(), entry.TakeValues(), &change.chunk, &change.span)) {
    return result::kWriteFailed;
  }
  if (!change.held && change.chunk.empty()) return Save();

  // The chunk goes where the old one was, or where its key belongs.
  const std::vector<EntrySpan>& entries = image_.entries;
  change.at = change.index < entries.size() ? entries[change.index].offset : image_.end;
  change.old_size = change.held ? entries[change.index].end() - change.at : 0;
  // Whatever allocates comes first, so that memory running out leaves the
  // store as it was; what follows the save cannot fail.
  image_.entries.reserve(entries.size() + 1);
  if (change.chunk.size() > change.old_size) {
    image_.bytes.reserve(image_.bytes.size() + change.chunk.size() - change.old_size);
  }
  if (!change.held) IndexKey(entry.key(), &change.new_key);
  if (change.held && change.chunk.empty()) {
    const auto old_key = folded_index_.find(std::make_pair(AsciiUpper(entry.key()), entry.key()));
    if (old_key != folded_index_.end()) change.old_key = old_key;
  }

  // The file first: memory takes the change only once the file holds it.
  std::vector<DigestState> states;
  bool replaced = false;
  const FileStatus status = WriteChange(change, &states, &replaced);
  if (replaced) ApplyChange(std::move(change), std::move(states));
  return status;
}

FileStatus DataStore::WriteChange(const Change& change, std::vector<DigestState>* states,
                                  bool* replaced) {
  const std::span<const uint8_t> bytes(image_.bytes);
  const size_t after = change.at + change.old_size;
  return WriteFile({bytes.subspan(image_.begin, change.at - image_.begin), change.chunk,
                    bytes.subspan(after, image_.end - after)},
                   image_.FileOffset(change.at), states, replaced);
}

void DataStore::ApplyChange(Change change, std::vector<DigestState> states) {
  image_.digest_states = std::move(states);
  folded_index_.merge(change.new_key);
  if (change.old_key) folded_index_.erase(*change.old_key);
  Splice(&image_.bytes, change.at, change.old_size, change.chunk);
  const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(change.chunk.size()) -
                               static_cast<std::ptrdiff_t>(change.old_size);
  image_.end += static_cast<size_t>(shift);
  auto it = image_.entries.begin() + static_cast<std::ptrdiff_t>(change.index);
  if (change.held && !change.chunk.empty()) {
    it->length = change.span.length;
    ++it;
  } else if (change.held) {
    it = image_.entries.erase(it);
  } else {
    change.span.offset = change.at;
    it = image_.entries.insert(it, change.span) + 1;
  }
  for (; it != image_.entries.end(); ++it) it->offset += static_cast<size_t>(shift);
}

std::vector<DataEntry> DataStore::Entries() const {
  std::vector<DataEntry> entries;
  entries.reserve(image_.entries.size());
  ForEachEntry([&](DataEntry&& entry) { entries.push_back(std::move(entry)); });
  return entries;
}

void DataStore::ForEachEntry(const std::function<void(DataEntry&&)>& visit) const {
  for (const EntrySpan& span : image_.entries) {
    const EntryView entry = image_.View(span);
    DataEntry copy;
    copy.set_key(entry.key().ToString());
    entry.ForEachValue([&](StoredText value) { copy.AppendSortedValue(value.ToString()); });
    visit(std::move(copy));
  }
}

namespace {

// Entries with their keys in order and unique: each entry of a key that
// comes again takes the values of the later ones.
void SortAndJoin(std::vector<DataEntry>* entries) {
  const auto by_key = [](const DataEntry& a, const DataEntry& b) { return a.key() < b.key(); };
  if (!std::is_sorted(entries->begin(), entries->end(), by_key)) {
    std::stable_sort(entries->begin(), entries->end(), by_key);
  }
  size_t kept = 0;
  for (size_t i = 0; i < entries->size(); ++i) {
    DataEntry& entry = (*entries)[i];
    if (kept > 0 && (*entries)[kept - 1].key() == entry.key()) {
      for (const std::u16string& value : entry.values()) (*entries)[kept - 1].AddValue(value);
    } else if (kept++ != i) {
      (*entries)[kept - 1] = std::move(entry);
    }
  }
  entries->resize(kept);
}

}  // namespace

FileStatus DataStore::Apply(std::vector<DataEntry> entries, bool replace) {
  if (replace) {
    SortAndJoin(&entries);
    return SaveContent(entries);
  }
  // Each entry goes where ADDDATA would put its values: the entry held
  // under its upper-cased key, or the one the case-blind step finds, or a
  // new entry of the upper-cased key. New keys are upper-case, so a later
  // entry finds one made before it exactly, among the new ones.
  std::vector<DataEntry> held = Entries();
  std::vector<DataEntry> added;
  for (const DataEntry& entry : entries) {
    std::u16string key = AsciiUpper(entry.key());
    if (const EntrySpan* span = Lookup(key)) {
      DataEntry& into = held[static_cast<size_t>(span - image_.entries.data())];
      for (const std::u16string& value : entry.values()) into.AddValue(value);
    } else if (entry.ValueCount() > 0) {
      added.emplace_back(std::move(key), std::vector<std::u16string>());
      for (const std::u16string& value : entry.values()) added.back().AddValue(value);
    }
  }
  SortAndJoin(&added);
  std::vector<DataEntry> content;
  content.reserve(held.size() + added.size());
  std::merge(std::make_move_iterator(held.begin()), std::make_move_iterator(held.end()),
             std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
             std::back_inserter(content),
             [](const DataEntry& a, const DataEntry& b) { return a.key() < b.key(); });
  return SaveContent(content);
}

FileStatus DataStore::SaveContent(const std::vector<DataEntry>& content) {
  Image image;
  image.begin = 0;
  for (const DataEntry& entry : content) {
    EntrySpan span;
    if (!AppendEntryChunk(entry.key(), entry.values(), &image.bytes, &span)) {
      return result::kWriteFailed;
    }
    image.entries.push_back(span);
  }
  image.end = image.bytes.size();
  std::vector<DigestState> states;
  bool replaced = false;
  // Nothing of the file held is kept: no state of its digest is either.
  image_.digest_states.clear();
  const FileStatus status =
      WriteFile({std::span<const uint8_t>(image.bytes)}, kMagicSize, &states, &replaced);
  if (!replaced) return status;
  image.digest_states = std::move(states);
  image_ = std::move(image);
  RebuildFoldedIndex();
  return status;
}

void DataStore::IndexKey(std::u16string_view key, FoldedIndex* index) {
  if (HasAsciiLower(key)) index->emplace(AsciiUpper(key), std::u16string(key));
}

void DataStore::RebuildFoldedIndex() {
  folded_index_.clear();
  std::u16string key;
  for (const EntrySpan& span : image_.entries) {
    const StoredText stored = image_.View(span).key();
    bool lower = false;
    for (size_t i = 0; i < stored.size() && !lower; ++i)
      lower = stored[i] >= u'a' && stored[i] <= u'z';
    if (!lower) continue;
    key.clear();
    stored.AppendTo(&key);
    IndexKey(key, &folded_index_);
  }
}

}  // namespace zelvo
