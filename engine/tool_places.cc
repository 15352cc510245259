/*
 * Lists where the desktop tool may be, in search order: one path per common files folder, then,
 * when the host's program folder is known, two paths beside it.
 */
#include "engine/tool_places.h"

#include "engine/names.h"

namespace zelvo {

std::vector<std::string> InstalledToolPaths(Platform* platform) {
  const char separator = platform->PathSeparator();
  const std::string tool = platform->ProgramFileName(kToolName.narrow);
  std::vector<std::string> paths;
  for (std::string path : platform->CommonFilesFolders()) {
    for (const std::string& part :
         {std::string(kCompanyName.narrow), std::string(kProductName.narrow), tool}) {
      path.append(1, separator).append(part);
    }
    paths.push_back(std::move(path));
  }
  return paths;
}

std::vector<std::string> ToolPaths(Platform* platform) {
  std::vector<std::string> paths = InstalledToolPaths(platform);
  // With no program folder, only the installed paths are returned.
  if (const std::string folder = platform->ProgramFolder(); !folder.empty()) {
    const std::string tool = platform->ProgramFileName(kToolName.narrow);
    // The tool's own folder comes before the program folder itself.
    paths.push_back(folder + kToolName.narrow + platform->PathSeparator() + tool);
    paths.push_back(folder + tool);
  }
  return paths;
}

}  // namespace zelvo
