#include "engine/damaged_copies.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "engine/result_code.h"
#include "engine/shared_files.h"

namespace zelvo {
namespace {

// How far a copy's time may lie ahead of the clock: another machine's clock
// on a shared disk, a clock set back a little.
constexpr auto kClockSlack = std::chrono::minutes(1);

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

// The digits of `text` as a number; none when it holds anything else.
std::optional<unsigned> Digits(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

// The time and the number of a copy's name after the store's prefix
// ("YYYYMMDDTHHMMSSZ" and, for a later copy of the same second, "-N");
// none when it is not a real time so written.
std::optional<std::pair<std::chrono::sys_seconds, unsigned>> CopyTime(std::string_view rest) {
  constexpr size_t kStampSize = 16;
  if (rest.size() < kStampSize || rest[8] != 'T' || rest[15] != 'Z') return std::nullopt;
  const auto year = Digits(rest.substr(0, 4)), month = Digits(rest.substr(4, 2)),
             day = Digits(rest.substr(6, 2)), hours = Digits(rest.substr(9, 2)),
             minutes = Digits(rest.substr(11, 2)), seconds = Digits(rest.substr(13, 2));
  std::optional<unsigned> number = 1;
  if (rest.size() > kStampSize) {
    number = rest[kStampSize] == '-' ? Digits(rest.substr(kStampSize + 1)) : std::nullopt;
  }
  if (!year || !month || !day || !hours || !minutes || !seconds || !number) return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{std::chrono::year(static_cast<int>(*year)), std::chrono::month(*month),
                            std::chrono::day(*day)};
  if (!date.ok() || *hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  const sys_seconds time = sys_days(date) + std::chrono::hours(*hours) +
                           std::chrono::minutes(*minutes) + std::chrono::seconds(*seconds);
  return std::make_pair(time, *number);
}

}  // namespace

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

FileStatus SetDamagedFileAside(Platform* platform, const Folder& folder,
                               std::string_view store_name, std::string* copy_name) {
  *copy_name = FreeCopyName(platform, folder, store_name);
  // A new name for the file itself, never over another: nothing is copied,
  // so nothing is read of a file whose size and content others chose.
  return RenameDurably(platform, folder, store_name, *copy_name);
}

FileStatus SaveKeepingAside(Platform* platform, const Folder& folder, std::string_view store_name,
                            bool keep_aside,
                            const std::function<FileStatus(bool* replaced)>& save) {
  std::string copy;
  if (keep_aside) {
    if (const FileStatus kept = SetDamagedFileAside(platform, folder, store_name, &copy);
        kept != 0) {
      return kept;
    }
  }
  bool replaced = false;
  const FileStatus status = save(&replaced);
  if (copy.empty()) return status;
  if (replaced) {
    RemoveOldDamagedCopies(platform, folder, store_name);
  } else {
    // Never over a file that took the name meanwhile.
    RenameDurably(platform, folder, copy, store_name);
  }
  return status;
}

void RemoveOldDamagedCopies(Platform* platform, const Folder& folder, std::string_view store_name) {
  const std::vector<std::string> copies = DamagedCopies(platform, folder, store_name);
  for (size_t i = 0; i + kDamagedCopiesKept < copies.size(); ++i) {
    platform->RemoveFile(folder, copies[i]);
  }
}

namespace {

// The copies of a store named with `infix` and a real past time, oldest
// first; the others named so go to `*foreign` when it is given.
std::vector<std::string> CopiesNamed(Platform* platform, const Folder& folder,
                                     std::string_view store_name, std::string_view infix,
                                     std::vector<std::string>* foreign) {
  std::vector<std::string> names;
  std::vector<std::pair<std::pair<std::chrono::sys_seconds, unsigned>, std::string>> copies;
  if (!platform->ListFiles(folder, &names)) return {};
  const std::string prefix = std::string(store_name) + std::string(infix);
  // In seconds: a planted year far ahead would overflow finer units.
  const auto latest =
      std::chrono::floor<std::chrono::seconds>(platform->CurrentTime()) + kClockSlack;
  for (std::string& name : names) {
    if (!name.starts_with(prefix)) continue;
    const auto time = CopyTime(std::string_view(name).substr(prefix.size()));
    if (time && time->first <= latest) {
      copies.emplace_back(*time, std::move(name));
    } else if (foreign != nullptr) {
      foreign->push_back(std::move(name));
    }
  }
  // The time orders them; a number after it, a later copy of the same
  // second.
  std::sort(copies.begin(), copies.end());
  std::vector<std::string> ordered;
  for (auto& copy : copies) ordered.push_back(std::move(copy.second));
  if (foreign != nullptr) std::sort(foreign->begin(), foreign->end());
  return ordered;
}

}  // namespace

std::vector<std::string> DamagedCopies(Platform* platform, const Folder& folder,
                                       std::string_view store_name,
                                       std::vector<std::string>* foreign) {
  return CopiesNamed(platform, folder, store_name, kDamagedInfix, foreign);
}

std::vector<std::string> RecoveredCopies(Platform* platform, const Folder& folder,
                                         std::string_view store_name) {
  return CopiesNamed(platform, folder, store_name, kRecoveredInfix, nullptr);
}

FileStatus MarkCopyRecovered(Platform* platform, const Folder& folder, std::string_view store_name,
                             std::string_view copy_name) {
  const std::string damaged = std::string(store_name) + kDamagedInfix;
  if (!copy_name.starts_with(damaged)) return result::kWriteFailed;
  const std::string recovered =
      std::string(store_name) + kRecoveredInfix + std::string(copy_name.substr(damaged.size()));
  return RenameDurably(platform, folder, copy_name, recovered);
}

}  // namespace zelvo
