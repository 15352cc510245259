// Changes of a folder's entries on Windows: ReadDirectoryChangesW on the
// folder, waited for with a time limit.
#include <windows.h>

#include "engine/platform/win32/scoped_handle.h"
#include "engine/platform/win32/win32_folder.h"

namespace zelvo {
namespace {

constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE |
                           FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_ATTRIBUTES |
                           FILE_NOTIFY_CHANGE_SECURITY;

class DirectoryChangesWatch final : public FolderWatch {
 public:
  DirectoryChangesWatch(ScopedHandle folder, ScopedHandle event)
      : folder_(std::move(folder)), event_(std::move(event)) {}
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

  bool Wait(int timeout_ms) override {
    if (!pending_ && !Ask()) return false;
    if (::WaitForSingleObject(event_.get(), static_cast<DWORD>(timeout_ms)) != WAIT_OBJECT_0) {
      return false;
    }
    DWORD ignored = 0;
    ::GetOverlappedResult(folder_.get(), &overlapped_, &ignored, FALSE);
    pending_ = false;
    // What changed is looked at afresh by the caller: the report only wakes
    // it.
    Ask();
    return true;
  }

 private:
  ScopedHandle folder_;
  ScopedHandle event_;
  OVERLAPPED overlapped_ = {};
  alignas(DWORD) BYTE changes_[16 * 1024];
  bool pending_ = false;
};

}  // namespace

std::unique_ptr<FolderWatch> Win32Platform::WatchFolder(const Folder& folder) {
  ScopedHandle handle(::CreateFileW(
      Win32(folder).Itself().c_str(), FILE_LIST_DIRECTORY,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_OVERLAPPED, nullptr));
  ScopedHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!handle.valid() || !event.valid()) return nullptr;
  auto watch = std::make_unique<DirectoryChangesWatch>(std::move(handle), std::move(event));
  if (!watch->Ask()) return nullptr;
  return watch;
}

}  // namespace zelvo
