// The stores of the data folder as one verb reaches them, with the verb's
// messages: a folder that cannot be used, a store file that is damaged or
// cannot be read, a change that could not be saved.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/verbs/verb.h"
#include "engine/stores.h"

namespace zelvo::verbs {

class VerbStores {
 public:
  // A verb that only reads (`FolderUse::kReadOnly`) makes nothing on the
  // disk: no folder, no marker.
  VerbStores(VerbContext& context, std::string_view verb, FolderUse use);

  Stores& stores() { return stores_; }
  DataFolder& folder() { return stores_.folder(); }
  // The start of a message on standard error: "zelvo VERB: ".
  std::ostream& Complain();

  // Whether the data folder can be used: held open, or for a verb that only
  // reads, not made yet (its stores are then missing). False after a
  // message naming the folder that failed and why.
  bool Open();

  // Reads the data store into stores().data(): false, after a message
  // naming the file and why, when the file is damaged or cannot be read. A
  // missing file is an empty store.
  bool ReadData();
  // Reads the profile; `*present` tells whether there is one. False, after
  // a message, when the file is damaged or cannot be read.
  bool ReadProfile(UserProfile* profile, bool* present);

  // Reads the whole file `path` that the user named, of at most
  // `max_bytes`: false after a message naming it, what failed and why.
  bool ReadNamedFile(const std::string& path, uint64_t max_bytes, std::string* bytes);
  // Tells that the file `path` that the user named could not be read or
  // written, and why; false.
  bool NamedFileFailed(const std::string& path, const FileProblem& problem);

  // Tells what is wrong with the store file `file`; false.
  bool Report(std::string_view file, const StoreState& state);
  // Tells that a change of the store file `file` could not be saved, and
  // why; false.
  bool SaveFailed(std::string_view file, FileStatus status);
  // The exit status of a change of the store file `file` that ended with
  // `status`, the file found as `before`, after a message when it failed.
  int Outcome(std::string_view file, FileStatus status, const StoreState& before);

 private:
  VerbContext& context_;
  const std::string verb_;
  Stores stores_;
};

}  // namespace zelvo::verbs
