/*
 * Reads and writes the profile file. Load hands each chunk from ReadStoreFile to
 * DecodeProfileChunk, which fills the fields that chunk holds, and clears every field when the
 * read fails. Save writes the details chunk, then the member chunk, and FinishStoreFile then
 * completes the file.
 */
#include "engine/user_profile.h"

#include "engine/coding.h"
#include "engine/damaged_copies.h"
#include "engine/data_folder.h"
#include "engine/result_code.h"
#include "engine/store_file.h"

namespace zelvo {
namespace {

// Older writers put this number in front of the "USR2" fields.
constexpr int32_t kDetailsMarker = 10092004;

}  // namespace

bool DecodeProfileChunk(ChunkTag tag, std::span<const uint8_t> data, UserProfile* profile,
                        size_t* unread) {
  bool decoded = true;
  if (tag == kProfileDetailsTag) {
    int32_t marker = 0;
    // The marker is tried on a copy of the span and consumed only when it matches, so chunks
    // written without it decode from their first byte.
    std::span<const uint8_t> after_marker = data;
    if (DecodeInt(&after_marker, &marker) && marker == kDetailsMarker) data = after_marker;
    decoded = DecodeString(&data, &profile->first_name) &&
              DecodeString(&data, &profile->last_name) && DecodeString(&data, &profile->email) &&
              DecodeInt(&data, &profile->country_id) && DecodeBool(&data, &profile->opt_in);
  } else if (tag == kProfileMemberTag) {
    decoded = DecodeString(&data, &profile->member_id);
  }
  if (unread != nullptr) *unread = data.size();
  return decoded;
}

FileStatus UserProfile::Load(Platform* platform, const Folder* folder, StoreFileRead* read) {
  StoreFileRead outcome;
  // No `unread` is asked for here, so bytes left after a chunk's fields do not fail the read.
  const FileStatus status = ReadStoreFile(
      platform, folder, kUserProfileFileName, kUserProfileMagic,
      {kProfileDetailsTag, kProfileMemberTag},
      [this](const Chunk& chunk) {
        // Chunks may come in any order; a later one overwrites an earlier one.
        return DecodeProfileChunk(chunk.tag(), chunk.bytes(), this);
      },
      &outcome);
  if (read != nullptr) *read = outcome;
  // Fields set by chunks decoded before a failure are dropped here.
  if (status != 0) Clear();
  return status;
}

FileStatus UserProfile::Save(Platform* platform, const Folder* folder) const {
  ChunkWriter file(platform);
  FileStatus status = file.Open(folder, kUserProfileFileName, kUserProfileMagic);
  if (status != 0) return status;

  Chunk chunk;
  status = PrepareChunk(
      &chunk, kProfileDetailsTag,
      StringSize(first_name) + StringSize(last_name) + StringSize(email) + IntSize() + BoolSize());
  if (status != 0) return status;
  uint8_t* pos = EncodeString(chunk.data(), first_name);
  pos = EncodeString(pos, last_name);
  pos = EncodeString(pos, email);
  pos = EncodeInt(pos, country_id);
  EncodeBool(pos, opt_in);
  if ((status = file.WriteChunk(chunk)) != 0) return status;

  if ((status = PrepareChunk(&chunk, kProfileMemberTag, StringSize(member_id))) != 0) return status;
  EncodeString(chunk.data(), member_id);
  if ((status = file.WriteChunk(chunk)) != 0) return status;

  return FinishStoreFile(&file);
}

}  // namespace zelvo
