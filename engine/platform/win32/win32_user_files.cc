#include <windows.h>

#include <algorithm>
#include <string>

#include "engine/platform/win32/scoped_handle.h"
#include "engine/platform/win32/win32_platform.h"

namespace zelvo {
namespace {

// The system's text for the last error, without its line end.
bool Failed(const char* action, FileProblem* problem) {
  const DWORD code = ::GetLastError();
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  const LocalMemory<wchar_t> owned(text);
  std::wstring message(text, length);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L'.' || message.back() == L' ')) {
    message.pop_back();
  }
  *problem = {action,
              message.empty() ? "error " + std::to_string(code) : Utf8FromWide(message.c_str())};
  return false;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool Win32Platform::ReadUserFile(const std::string& path, uint64_t max_bytes, std::string* bytes,
                                 FileProblem* problem) {
  ScopedHandle file(::CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return Failed("read", problem);
  bytes->clear();
  BY_HANDLE_FILE_INFORMATION information;
  if (::GetFileType(file.get()) == FILE_TYPE_DISK &&
      ::GetFileInformationByHandle(file.get(), &information)) {
    const uint64_t size = uint64_t{information.nFileSizeHigh} << 32 | information.nFileSizeLow;
    if (information.nNumberOfLinks > 1 || size > max_bytes) {
      *problem = information.nNumberOfLinks > 1 ? FileProblem::MoreThanOneName()
                                                : FileProblem::TooLarge("read", max_bytes);
      return false;
    }
  }
  char buffer[64 * 1024];
  DWORD n = 0;
  while (true) {
    if (!::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) {
      // The writer of a pipe closing it is its end.
      if (::GetLastError() == ERROR_BROKEN_PIPE) return true;
      bytes->clear();
      return Failed("read", problem);
    }
    if (n == 0) return true;
    if (bytes->size() + n > max_bytes) {
      bytes->clear();
      *problem = FileProblem::TooLarge("read", max_bytes);
      return false;
    }
    bytes->append(buffer, n);
  }
}

bool Win32Platform::WriteUserFile(const std::string& path, std::string_view bytes, NewFileAccess,
                                  FileProblem* problem) {
  const std::wstring wide = WidePath(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ::SetLastError(ERROR_DIRECTORY);
    return Failed("write", problem);
  }
  // A new file beside it, made exclusively, takes its place once written.
  std::wstring temporary;
  ScopedHandle file;
  for (unsigned attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
    temporary = wide + L".zelvo-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(attempt);
    file = ScopedHandle(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() && ::GetLastError() != ERROR_FILE_EXISTS) return Failed("write", problem);
  }
  if (!file.valid()) return Failed("write", problem);
  bool done = WriteAll(file.get(), bytes) && ::FlushFileBuffers(file.get());
  if (!done) Failed("write", problem);
  if (!file.Close() && done) done = Failed("write", problem);
  // A file that is there keeps its access and attributes through ReplaceFile.
  if (done &&
      !(exists ? ::ReplaceFileW(wide.c_str(), temporary.c_str(), nullptr, 0, nullptr, nullptr)
               : ::MoveFileExW(temporary.c_str(), wide.c_str(), MOVEFILE_WRITE_THROUGH))) {
    done = Failed("replace", problem);
  }
  if (!done) ::DeleteFileW(temporary.c_str());
  return done;
}

}  // namespace zelvo
