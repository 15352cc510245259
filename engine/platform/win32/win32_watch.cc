// Changes of a folder's entries on Windows: ReadDirectoryChangesW on the
// folder, waited for with a time limit. Only changes of the watched names
// wake the caller: others (a flood of files a user makes and removes) are
// read and dropped.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>

#include "engine/platform/win32/scoped_handle.h"
#include "engine/platform/win32/win32_folder.h"

namespace zelvo {
namespace {

constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE |
                           FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_ATTRIBUTES |
                           FILE_NOTIFY_CHANGE_SECURITY;

class DirectoryChangesWatch final : public FolderWatch {
 public:
  DirectoryChangesWatch(ScopedHandle folder, ScopedHandle event, std::vector<std::string> names)
      : folder_(std::move(folder)), event_(std::move(event)), names_(std::move(names)) {}
  ~DirectoryChangesWatch() override {
    if (pending_) {
      ::CancelIo(folder_.get());
      DWORD ignored = 0;
      ::GetOverlappedResult(folder_.get(), &overlapped_, &ignored, TRUE);
    }
  }

  // Asks for the next changes; false when the system will not tell.
  bool Ask() {
    overlapped_ = {};
    overlapped_.hEvent = event_.get();
    pending_ = ::ReadDirectoryChangesW(folder_.get(), changes_, sizeof changes_, FALSE, kChanges,
                                       nullptr, &overlapped_, nullptr) != 0;
    return pending_;
  }

  bool Wait(int timeout_ms, std::vector<std::string>* changed) override {
    changed->clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (changed->empty()) {
      if (!pending_ && !Ask()) return false;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (::WaitForSingleObject(event_.get(), static_cast<DWORD>(std::max<int64_t>(
                                                  left.count(), 0))) != WAIT_OBJECT_0) {
        return false;
      }
      DWORD size = 0;
      const bool told = ::GetOverlappedResult(folder_.get(), &overlapped_, &size, FALSE) != 0;
      pending_ = false;
      Collect(told ? size : 0, changed);
      Ask();
      // Only other names: a flood of them is read in batches, not woken for
      // one by one.
      if (changed->empty()) ::Sleep(static_cast<DWORD>(std::clamp<int64_t>(left.count(), 0, 20)));
    }
    return true;
  }

 private:
  // The watched names among the `size` bytes of reports; all of them when
  // the system lost track (no report).
  void Collect(DWORD size, std::vector<std::string>* changed) {
    if (size == 0) {
      *changed = names_;
      return;
    }
    for (DWORD at = 0; at + sizeof(FILE_NOTIFY_INFORMATION) <= size;) {
      FILE_NOTIFY_INFORMATION report;
      std::memcpy(&report, changes_ + at, sizeof report);
      const DWORD units = std::min<DWORD>(report.FileNameLength, size - at) / sizeof(WCHAR);
      std::wstring wide(units, L'\0');
      std::memcpy(wide.data(), changes_ + at + offsetof(FILE_NOTIFY_INFORMATION, FileName),
                  std::min<size_t>(units * sizeof(WCHAR),
                                   size - at - offsetof(FILE_NOTIFY_INFORMATION, FileName)));
      for (const std::string& watched : names_) {
        if (::lstrcmpiW(WidePath(watched).c_str(), wide.c_str()) == 0 &&
            std::find(changed->begin(), changed->end(), watched) == changed->end()) {
          changed->push_back(watched);
        }
      }
      if (report.NextEntryOffset == 0) break;
      at += report.NextEntryOffset;
    }
  }

  ScopedHandle folder_;
  ScopedHandle event_;
  OVERLAPPED overlapped_ = {};
  alignas(DWORD) BYTE changes_[16 * 1024];
  bool pending_ = false;
  const std::vector<std::string> names_;
};

}  // namespace

std::unique_ptr<FolderWatch> Win32Platform::WatchFolder(const Folder& folder,
                                                        std::vector<std::string> names) {
  ScopedHandle handle(::CreateFileW(
      Win32(folder).Itself().c_str(), FILE_LIST_DIRECTORY,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_OVERLAPPED, nullptr));
  ScopedHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!handle.valid() || !event.valid()) return nullptr;
  auto watch = std::make_unique<DirectoryChangesWatch>(std::move(handle), std::move(event),
                                                       std::move(names));
  if (!watch->Ask()) return nullptr;
  return watch;
}

}  // namespace zelvo
