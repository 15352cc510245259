// Where Windows looks for the libraries a program of ours loads.
#pragma once

namespace zelvo {

// Lets the system load libraries for this process only from System32 and
// the program's own folder, never from the current folder or PATH, where
// anyone may have put a library of a wanted name. Called first by each of
// our programs.
void RestrictLibrarySearch();

}  // namespace zelvo
