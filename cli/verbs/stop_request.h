// An end asked for from outside while a verb runs until it is stopped:
// Ctrl+C, SIGINT or SIGTERM on Linux; Ctrl+C, Ctrl+Break or the console
// closing on Windows.
#pragma once

namespace zelvo::verbs {

// From now on, such a request ends nothing but sets the flag that
// StopRequested reads. A wait of the process may end early on it (it is
// not restarted).
void CatchStopRequests();

bool StopRequested();

}  // namespace zelvo::verbs
