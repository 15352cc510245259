// A folder opened by the machine's platform, for tests that hand the engine
// a folder of their own.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/platform.h"

namespace zelvo::testing {

// The folder at `path`, held open; null when it cannot be opened.
inline std::unique_ptr<Folder> OpenedFolder(const std::string& path) {
  FileError error;
  return Platform::Default()->OpenFolder(path, &error);
}

}  // namespace zelvo::testing
