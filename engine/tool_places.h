// Where the desktop tool is looked for: installed below each common program
// files folder, in the company's and the product's folder; then beside the
// host program (in the tool's own folder, or next to it), never in the
// current folder: a host opened through a downloaded document has the
// downloads as its current folder, where anyone may have put a program of
// that name.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace zelvo {

// The paths of the installed tool, in the order to look for it.
std::vector<std::string> InstalledToolPaths(Platform* platform);

// Those, then the paths beside the host program: every place the tool may
// be, in the order to look for it.
std::vector<std::string> ToolPaths(Platform* platform);

}  // namespace zelvo
