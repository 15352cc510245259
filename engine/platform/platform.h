// The one interface through which the engine reaches the machine: files and
// folders, access lists, the MD5 digest, the monitor channel, child processes
// and the host's character set. The engine has no operating-system code of its
// own; each platform folder (posix/ and win32/) implements this interface and
// defines Platform::Default().
//
// Paths are native byte strings (UTF-8 on both platforms). Files of the
// shared data folder are reached by name inside a Folder that was opened
// before, never by a path: a folder that every user may write is input from
// every user, and a path through it could lead anywhere by the time it is
// used. Every call is safe to make from any thread; objects returned by a
// call are used by one thread at a time.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvo {

// What identifies a file's current content cheaply: two equal stamps mean the
// file was neither replaced nor rewritten in between.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;

  bool operator==(const FileStamp&) const = default;
};

// Why a file could not be opened or examined.
enum class FileError {
  kNone,
  // Nothing is there under the path.
  kMissing,
  // Something is there, but not what was asked for: a link, a folder where
  // a file was wanted, a file where a folder was.
  kNotAFile,
  // The file is there, but the system would not let us at it: access refused,
  // an I/O error, no handles left, another process holding it.
  kUnavailable,
  // A regular file with a second name somewhere (a hard link): in a folder
  // that others may write it may be anybody's file, so it is never read.
  kMoreThanOneName,
  // Larger than a store file can be (kMaxStoreFileSize), or than memory
  // could take: never read whole.
  kTooLarge,
  // Opened, but reading it failed.
  kReadFailed,
};

// A file that the user named and that could not be read or written, in
// words for a message: what was tried ("read", "write", "replace") and why,
// in the system's words or ours.
struct FileProblem {
  std::string action;
  std::string reason;

  static FileProblem TooLarge(std::string action, uint64_t max_bytes) {
    return {std::move(action),
            "it is larger than " + std::to_string(max_bytes >> 20) + " MiB, more than it can hold"};
  }
  static FileProblem MoreThanOneName() {
    return {"read", "it has more than one name (a hard link); copy it and name the copy"};
  }
};

// Whom a new file that the user asked for is open to.
enum class NewFileAccess {
  kAsUsual,    // as the shell's redirection would make it (the umask)
  kOwnerOnly,  // private content, such as the user profile (Linux: mode 0600)
};

// A file opened for one sequential pass of reading.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;

  // Reads up to `n` bytes into `buffer` and stores how many arrived in
  // `*bytes_read` (0 at the end of the file). Returns false when the read fails.
  virtual bool Read(uint8_t* buffer, size_t n, size_t* bytes_read) = 0;

  // Reads up to `n` bytes from `offset` of the file, as Read does, without
  // moving where Read goes on.
  virtual bool ReadAt(uint64_t offset, uint8_t* buffer, size_t n, size_t* bytes_read) = 0;

  // The stamp of the opened file (its size among it), as of opening.
  virtual const FileStamp& Stamp() const = 0;
};

// A new file being written. Destroying it closes the handle without flushing.
class WritableFile {
 public:
  virtual ~WritableFile() = default;

  // Writes all `n` bytes; returns false on any failure or short write.
  virtual bool Append(const uint8_t* data, size_t n) = 0;

  // Asks the system to start moving what was written so far to the device
  // without waiting, so that work done before Sync overlaps with the device's.
  // Only a hint: it guarantees nothing and may do nothing.
  virtual void StartWriteback() {}

  // Makes what was written durable. A failed flush must not be retried.
  virtual bool Sync() = 0;

  virtual bool Close() = 0;
};

// A folder held open: the files in it are reached by name from it, so a
// folder renamed, removed or replaced by a link after it was opened can never
// redirect an operation. Made only by the platform that works on it.
class Folder {
 public:
  virtual ~Folder() = default;
  // The path by which it was opened, ending in the path separator; empty
  // for the current folder. For messages and for tests; operations never
  // go through it.
  virtual const std::string& path() const = 0;
  // Whether a link was followed on the way to it (a store an administrator
  // moved to another disk): whoever moved it set its access.
  virtual bool reached_through_link() const { return false; }
};

// How a folder's entries may be changed by the users it is open to.
enum class FolderSharing {
  // Every user may replace or remove every entry (the data folder, whose
  // store files each user's save replaces).
  kEveryEntry,
  // Only an entry's owner may rename or remove it (the company folder, so
  // that no user swaps the data folder of another): the sticky bit on Linux;
  // on Windows, where folders have no such mode, the same as kEveryEntry.
  kOwnEntries,
};

// Tells of changes to some entries of a folder (made, replaced, removed,
// written or their access changed) as the system reports them; changes to
// other names never wake the caller.
class FolderWatch {
 public:
  virtual ~FolderWatch() = default;
  // Waits until one of the watched entries may have changed (true, their
  // names in `*changed`) or `timeout_ms` has passed or a signal came
  // (false). When the system lost track, every watched name is given.
  virtual bool Wait(int timeout_ms, std::vector<std::string>* changed) = 0;
};

// Held while a folder's exclusive inter-process lock is held; destroying it
// releases the lock.
class FolderLock {
 public:
  virtual ~FolderLock() = default;
};

// An incremental MD5 digest.
class Md5Hash {
 public:
  virtual ~Md5Hash() = default;
  virtual bool Update(const uint8_t* data, size_t n) = 0;
  // Finishes the digest; nothing may be added after it.
  virtual bool Finish(uint8_t digest[16]) = 0;
  // A new digest in the state this one is in now (what was fed so far), to
  // be fed and finished on its own. Null when the copy cannot be had.
  virtual std::unique_ptr<Md5Hash> Copy() const = 0;
};

// How long the monitor is waited for, at most, at each step (finding it,
// taking a message, answering it): any program may pose as the monitor,
// and one that never answers must not hold up the commands.
inline constexpr int kMonitorTimeoutMs = 1000;

// One open channel to the diagnostic monitor.
class MonitorConnection {
 public:
  virtual ~MonitorConnection() = default;
  // Sends one message and waits until the monitor has handled it, for
  // kMonitorTimeoutMs at most; false when it failed or the monitor did not
  // answer in time.
  virtual bool Send(uint32_t data_word, std::u16string_view text) = 0;
};

// How a child program ended, or why it never started.
struct ProgramOutcome {
  enum class Kind { kExited, kExitCodeUnknown, kNotFound, kAccessDenied, kStartFailed };
  Kind kind = Kind::kStartFailed;
  // The exit code for kExited; for a program killed by signal n, 128 + n.
  int32_t exit_code = 0;
};

class Platform {
 public:
  Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  virtual ~Platform() = default;

  // The platform of this machine; it lives for the whole process.
  static Platform* Default();

  // --- Files and folders ---------------------------------------------------

  // The character that separates folder names in a path.
  virtual char PathSeparator() const = 0;

  // The file name of the program called `name` (with ".exe" on Windows).
  virtual std::string ProgramFileName(std::string_view name) const = 0;

  // Whether anything (file or folder) exists under the path.
  virtual bool PathExists(const std::string& path) = 0;

  // Opens the folder at `path` as the path names it, links and all: a place
  // the caller chose (a machine folder, one a user named). An empty path is
  // the current folder. Null, and why in `*error`, when it cannot be had.
  virtual std::unique_ptr<Folder> OpenFolder(const std::string& path, FileError* error) = 0;

  // Opens the folder `name` in `parent`. With `create`, a missing one is
  // made first, open to every user (`*created` tells whether this call made
  // it). A link in its place is never followed (kNotAFile), except on Linux
  // inside a parent that no one but its owner, root or this user, may write
  // (only the owner could have made the link), and then only when every
  // folder on its way, and the folder it leads to, is root's or this user's
  // and no one else may change the entries passed through (a trusted path).
  // Null, and why in `*error`, when it cannot be had.
  virtual std::unique_ptr<Folder> OpenSubfolder(const Folder& parent, std::string_view name,
                                                bool create, bool* created, FileError* error) = 0;

  // Opens the regular file `name` in `folder` for reading, never through a
  // link, never anything but a regular file (a pipe or a device is not
  // opened at all) and never a file with more than one name. Null on
  // failure, and why in `*error`.
  virtual std::unique_ptr<ReadableFile> OpenForReading(const Folder& folder, std::string_view name,
                                                       FileError* error) = 0;

  // Creates a new file in `folder` with a unique name that begins with
  // `name_prefix`, exclusively (never through a link), readable and writable
  // by every user (through the folder's inherited access and the file's own
  // mode alike). Stores its name in `*created_name`. Null on failure.
  virtual std::unique_ptr<WritableFile> CreateUniqueFile(const Folder& folder,
                                                         std::string_view name_prefix,
                                                         std::string* created_name) = 0;

  // --- Files the user names --------------------------------------------------
  // An export to write, a document to import, a copy to recover: the user's
  // own, reached by the path as given, links and all, with the user's
  // access.

  // Reads the whole file (or pipe, or device), of at most `max_bytes`; false
  // with what failed in `*problem`. A regular file with more than one name
  // is not read: in a folder that others may write (the data folder) it may
  // be a second name of anybody's file.
  virtual bool ReadUserFile(const std::string& path, uint64_t max_bytes, std::string* bytes,
                            FileProblem* problem) = 0;

  // Writes `bytes` as the file's whole content. A regular file is replaced
  // in one step once the new content is durable (a file beside it, then
  // renamed), keeping the access of the file it replaces, so that a failure
  // leaves the old file whole; a new file gets `access` (on Windows the
  // folder's inherited access, always); anything else (a pipe, a device) is
  // written to as it is. False with what failed in `*problem`.
  virtual bool WriteUserFile(const std::string& path, std::string_view bytes, NewFileAccess access,
                             FileProblem* problem) = 0;

  // Gives `from` in `folder` the name `to` in one step. With `replace`,
  // whatever was named `to` (a file or a link, never what a link names) is
  // replaced; without it, the rename fails when `to` exists.
  virtual bool RenameFile(const Folder& folder, std::string_view from, std::string_view to,
                          bool replace) = 0;

  // Makes the folder's entries (names created, renamed, removed) durable.
  // Where the rename itself is made durable (a write-through replace), there
  // is nothing left to do and this succeeds at once.
  virtual bool SyncFolder(const Folder& folder) = 0;

  // Removes the regular file `name` from `folder`. A link, or anything but
  // a regular file, is left alone (false): on some systems (Wine among them)
  // removing a link removes what it names.
  virtual bool RemoveFile(const Folder& folder, std::string_view name) = 0;

  // The names of the regular files in `folder` (no folders, no links). False
  // when the folder cannot be listed.
  virtual bool ListFiles(const Folder& folder, std::vector<std::string>* names) = 0;

  // The stamp of the file `name` in `folder` (of a link itself, not what it
  // names).
  virtual FileError GetFileStamp(const Folder& folder, std::string_view name, FileStamp* stamp) = 0;

  // Whether the folder was removed since it was opened (its name is gone,
  // and with it every way for other processes to reach what is in it).
  virtual bool FolderRemoved(const Folder& folder) = 0;

  // Takes the exclusive inter-process lock of a folder, waiting at most
  // `timeout_ms`. Null when the lock could not be had.
  virtual std::unique_ptr<FolderLock> LockFolder(const Folder& folder, int timeout_ms) = 0;

  // Starts telling of changes to the entries `names` of the folder; null
  // where the system cannot (a caller then looks at the files now and then).
  virtual std::unique_ptr<FolderWatch> WatchFolder(const Folder& folder,
                                                   std::vector<std::string> names) = 0;

  // Opens the folder itself to every user: full access, inherited by what is
  // created in it later, set explicitly whether or not the file system keeps
  // access lists; `sharing` says whose entries each user may replace.
  // Failures are silent.
  virtual void GrantEveryoneAccessToFolder(const Folder& folder, FolderSharing sharing) = 0;

  // Opens the file `name` in `folder` to every user for reading and writing,
  // when it is a regular file with exactly one name: a link, a folder, a file
  // with a second name somewhere else, anything else is left as it is.
  // Failures are silent.
  virtual void GrantEveryoneAccessToFile(const Folder& folder, std::string_view name) = 0;

  // --- Machine ---------------------------------------------------------------

  // The folder below which machine-wide application data lives, created when
  // missing and `create` (a reader leaves the disk as it is). False when it
  // cannot be had, or is missing and not created; `*folder` is then the path
  // tried (empty when there is none).
  virtual bool CommonAppDataFolder(std::string* folder, bool create) = 0;

  // The folders below which machine-wide programs are installed, in the
  // order to look for a program there; empty when none can be had.
  virtual std::vector<std::string> CommonFilesFolders() = 0;

  // The command line of this process, as text.
  virtual std::u16string ProcessCommandLine() = 0;

  // The time now.
  virtual std::chrono::system_clock::time_point CurrentTime() = 0;

  // The folder of the program this process runs (its executable, not the
  // current folder), ending in the path separator; empty when it cannot be
  // had.
  virtual std::string ProgramFolder() = 0;

  // --- Services ------------------------------------------------------------

  // A new MD5 digest, or null when the hashing service is not available.
  virtual std::unique_ptr<Md5Hash> NewMd5() = 0;

  // Looks the monitor up, waiting kMonitorTimeoutMs at most; null when none
  // is listening or it did not answer in time.
  virtual std::unique_ptr<MonitorConnection> ConnectToMonitor() = 0;

  // Starts `program` with the single argument `argument` in the host's
  // environment and current folder, and waits for it to end.
  virtual ProgramOutcome RunProgram(const std::string& program, std::u16string_view argument) = 0;

  // --- The host's character set ----------------------------------------------

  // Converts text in the host's character set to UTF-16. False when the text
  // is not valid in that character set.
  virtual bool AnsiToWide(std::string_view ansi, std::u16string* wide) = 0;

  // Converts UTF-16 text to the host's character set, writing at most
  // `max_bytes` bytes and never part of a character. Characters the set
  // cannot represent become '?'.
  virtual std::string WideToAnsi(std::u16string_view wide, size_t max_bytes) = 0;
};

}  // namespace zelvo
