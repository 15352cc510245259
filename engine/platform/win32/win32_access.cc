// Opening a folder or file to every user: an inheritable full-control entry
// for Everyone (S-1-1-0), merged into the object's access list. Only objects
// opened by handle without following a reparse point are changed, never a
// path.
#include <windows.h>
// After windows.h.
#include <aclapi.h>

#include "engine/platform/win32/win32_folder.h"

namespace zelvo {
namespace {

// The Everyone SID, freed with its owner.
class EveryoneSid {
 public:
  EveryoneSid() {
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    if (!::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &sid_)) {
      sid_ = nullptr;
    }
  }
  EveryoneSid(const EveryoneSid&) = delete;
  EveryoneSid& operator=(const EveryoneSid&) = delete;
  ~EveryoneSid() {
    if (sid_ != nullptr) ::FreeSid(sid_);
  }
  PSID get() const { return sid_; }

 private:
  PSID sid_ = nullptr;
};

// `old_list` (may be null) with the Everyone entry merged in; null when it
// cannot be made. Freed with LocalFree.
PACL WithEveryoneEntry(PACL old_list) {
  const EveryoneSid everyone;
  if (everyone.get() == nullptr) return nullptr;
  EXPLICIT_ACCESSW entry = {};
  entry.grfAccessPermissions = GENERIC_ALL | FILE_ALL_ACCESS;
  entry.grfAccessMode = GRANT_ACCESS;
  entry.grfInheritance = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
  entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  entry.Trustee.ptstrName = static_cast<LPWSTR>(everyone.get());
  PACL new_list = nullptr;
  return ::SetEntriesInAclW(1, &entry, old_list, &new_list) == ERROR_SUCCESS ? new_list : nullptr;
}

// A handle for changing the access list of `path`'s own object (never what
// a reparse point names); none when that is not what `wanted` accepts.
ScopedHandle OpenForAccessChange(const std::wstring& path,
                                 bool (*wanted)(const BY_HANDLE_FILE_INFORMATION&)) {
  ScopedHandle handle(
      ::CreateFileW(path.c_str(), READ_CONTROL | WRITE_DAC,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information;
  if (!handle.valid() || !::GetFileInformationByHandle(handle.get(), &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || !wanted(information) ||
      NameIsReparsePoint(path)) {
    return ScopedHandle();
  }
  return handle;
}

}  // namespace

EveryoneSecurity::EveryoneSecurity() {
  list_ = WithEveryoneEntry(nullptr);
  if (list_ == nullptr) return;
  if (!::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
      !::SetSecurityDescriptorDacl(&descriptor_, TRUE, list_, FALSE)) {
    ::LocalFree(list_);
    list_ = nullptr;
    return;
  }
  attributes_.nLength = sizeof attributes_;
  attributes_.lpSecurityDescriptor = &descriptor_;
  attributes_.bInheritHandle = FALSE;
}

EveryoneSecurity::~EveryoneSecurity() {
  if (list_ != nullptr) ::LocalFree(list_);
}

void GrantEveryoneAccessOnHandle(HANDLE handle) {
  PACL old_list = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                        &old_list, nullptr, &descriptor) != ERROR_SUCCESS) {
    return;
  }
  if (const PACL new_list = WithEveryoneEntry(old_list)) {
    ::SetSecurityInfo(handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, new_list,
                      nullptr);
    ::LocalFree(new_list);
  }
  ::LocalFree(descriptor);
}

// Windows folders have no mode that keeps entries to their owners.
void Win32Platform::GrantEveryoneAccessToFolder(const Folder& folder, FolderSharing) {
  const ScopedHandle handle = OpenForAccessChange(
      Win32(folder).Itself(), [](const BY_HANDLE_FILE_INFORMATION& information) {
        return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      });
  if (handle.valid()) GrantEveryoneAccessOnHandle(handle.get());
}

void Win32Platform::GrantEveryoneAccessToFile(const Folder& folder, std::string_view name) {
  // A file with a second name may be anyone's file anywhere on the volume.
  const ScopedHandle handle = OpenForAccessChange(
      Win32(folder).Entry(name), [](const BY_HANDLE_FILE_INFORMATION& information) {
        return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
               information.nNumberOfLinks == 1;
      });
  if (handle.valid()) GrantEveryoneAccessOnHandle(handle.get());
}

}  // namespace zelvo
