// Reading the stores of the data folder for the verbs, and telling what a
// read found: a store file that is sound, missing, damaged or unreadable.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/verbs/verb.h"
#include "engine/data_folder.h"
#include "engine/data_store.h"
#include "engine/store_file.h"
#include "engine/store_state.h"
#include "engine/user_profile.h"

namespace zelvo::verbs {

// The stores as one verb reads them.
class StoreReader {
 public:
  StoreReader(VerbContext& context, std::string_view verb);

  DataFolder& folder() { return folder_; }
  // The start of a message on standard error: "zelvo VERB: ".
  std::ostream& Complain();

  // The data folder, held open; null, after a message, when it cannot be
  // used.
  const Folder* Open();
  // Reads the data store or the profile and tells what the read found
  // (the folder must be open).
  StoreState LoadData(DataStore* store);
  StoreState LoadProfile(UserProfile* profile);

  // Reads the data store: false, after a message naming the file and why,
  // when the file is damaged or cannot be read. A missing file is an empty
  // store.
  bool ReadData(DataStore* store);
  // Reads the profile; `*present` tells whether there is one. False, after
  // a message, when the file is damaged or cannot be read.
  bool ReadProfile(UserProfile* profile, bool* present);

  // Tells what is wrong with the store file `file`; false.
  bool Report(std::string_view file, const StoreState& state);
  // Tells that a change of the store file `file` could not be saved, and
  // why; false.
  bool SaveFailed(std::string_view file, FileStatus status);

 private:
  VerbContext& context_;
  const std::string verb_;
  DataFolder folder_;
};

}  // namespace zelvo::verbs
