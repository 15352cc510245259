// The tool's modules on Windows: the program itself, and the satellite
// library of the language, whose menus, dialogs and strings come first.
#pragma once

#include <windows.h>

#include <string>

namespace zelvo {

struct ToolModules {
  // The program's own module: its icon, toolbar bitmap, pages and version.
  HINSTANCE instance;
  // Where menus, dialogs and strings come from: the satellite library when
  // one is loaded, else the program.
  HINSTANCE resources;

  // A string of the tool by its number, from the resources, else from the
  // program; empty when neither has it.
  std::wstring LoadText(UINT id) const;
};

}  // namespace zelvo
