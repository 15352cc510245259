// Where the desktop tool is installed: below each common program files
// folder, in the company's and the product's folder.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace zelvo {

// The paths of the installed tool, in the order to look for it.
std::vector<std::string> InstalledToolPaths(Platform* platform);

}  // namespace zelvo
