// A platform that remembers what a real disk would keep if the power went:
// a file's content only up to its last flush, and names (creates, renames,
// deletions) only up to the last flush of their folder. After `steps_left`
// more write steps the power goes: every further step fails and changes
// nothing. LosePower() then lays the folder out as it would be found.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "tests/support/test_platform.h"

namespace zelvo::testing {

class PowerLossPlatform : public PlatformWrapper {
 public:
  // Files already in `folder` count as on disk. Every call goes on to
  // `target`.
  explicit PowerLossPlatform(const std::string& folder, Platform* target = Platform::Default());

  int steps_left = 1 << 30;

  std::unique_ptr<WritableFile> CreateUniqueFile(const Folder& folder, std::string_view prefix,
                                                 std::string* created) override;
  bool RenameFile(const Folder& folder, std::string_view from, std::string_view to,
                  bool replace) override;
  bool SyncFolder(const Folder& folder) override;
  bool RemoveFile(const Folder& folder, std::string_view name) override;

  void LosePower();

  struct Node {
    std::string written;
    std::string flushed;
  };
  bool Step() { return steps_left-- > 0; }

 private:
  std::string folder_;
  std::map<std::string, std::shared_ptr<Node>> names_;
  std::map<std::string, std::shared_ptr<Node>> durable_names_;
};

}  // namespace zelvo::testing
