#include "engine/damaged_copies.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/chunk_writer.h"
#include "engine/result_code.h"

namespace zelvo {
namespace {

// A name for a new copy: the time, and when a copy of that second is there
// already, a number after it.
std::string FreeCopyName(Platform* platform, const Folder& folder, std::string_view store_name) {
  const std::string base =
      std::string(store_name) + kDamagedInfix + UtcStamp(platform->CurrentTime());
  std::string name = base;
  FileStamp ignored;
  for (int n = 2; platform->GetFileStamp(folder, name, &ignored) != FileError::kMissing; ++n) {
    name = base + "-" + std::to_string(n);
  }
  return name;
}

}  // namespace

bool ReadWholeFile(Platform* platform, const Folder& folder, std::string_view name,
                   std::vector<uint8_t>* bytes) {
  FileError error;
  const std::unique_ptr<ReadableFile> file = platform->OpenForReading(folder, name, &error);
  if (!file) return false;
  bytes->resize(static_cast<size_t>(file->Stamp().size));
  size_t filled = 0;
  while (filled < bytes->size()) {
    size_t got = 0;
    if (!file->Read(bytes->data() + filled, bytes->size() - filled, &got)) return false;
    if (got == 0) break;
    filled += got;
  }
  bytes->resize(filled);
  return true;
}

std::string UtcStamp(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto seconds = floor<std::chrono::seconds>(time);
  const auto day = floor<days>(seconds);
  const year_month_day date(day);
  const hh_mm_ss clock(seconds - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

FileStatus KeepDamagedCopy(Platform* platform, const Folder& folder, std::string_view store_name) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(platform, folder, store_name, &bytes)) return result::kReadFailed;
  // Written beside the store as a save is, so that a killed writer's part
  // goes with the other leftovers; then given its name, never over another.
  std::string temporary;
  std::unique_ptr<WritableFile> file =
      platform->CreateUniqueFile(folder, std::string(store_name) + kTemporaryInfix, &temporary);
  if (!file) return result::kOpenFailed;
  bool written = file->Append(bytes.data(), bytes.size()) && file->Sync();
  written = file->Close() && written;
  file.reset();
  if (!written ||
      !platform->RenameFile(folder, temporary, FreeCopyName(platform, folder, store_name), false)) {
    platform->RemoveFile(folder, temporary);
    return result::kWriteFailed;
  }
  if (!platform->SyncFolder(folder)) return result::kWriteFailed;
  const std::vector<std::string> copies = DamagedCopies(platform, folder, store_name);
  for (size_t i = 0; i + kDamagedCopiesKept < copies.size(); ++i) {
    platform->RemoveFile(folder, copies[i]);
  }
  return 0;
}

std::vector<std::string> DamagedCopies(Platform* platform, const Folder& folder,
                                       std::string_view store_name) {
  std::vector<std::string> names;
  std::vector<std::string> copies;
  if (!platform->ListFiles(folder, &names)) return copies;
  const std::string prefix = std::string(store_name) + kDamagedInfix;
  for (std::string& name : names) {
    if (name.starts_with(prefix)) copies.push_back(std::move(name));
  }
  // The time in the name orders them; a number after it, a later copy of
  // the same second.
  const auto order = [&prefix](const std::string& name) {
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const size_t dash = rest.find('-');
    const long number = dash == std::string_view::npos
                            ? 1
                            : std::strtol(std::string(rest.substr(dash + 1)).c_str(), nullptr, 10);
    return std::make_pair(rest.substr(0, dash), number);
  };
  std::sort(copies.begin(), copies.end(),
            [&](const std::string& a, const std::string& b) { return order(a) < order(b); });
  return copies;
}

}  // namespace zelvo
