#include <windows.h>

#include <atomic>

#include "cli/verbs/stop_request.h"

namespace zelvo::verbs {
namespace {

std::atomic<bool> stop_requested{false};

BOOL WINAPI OnConsoleControl(DWORD) {
  stop_requested = true;
  // Handled: the process ends on its own, soon, with its own exit status.
  return TRUE;
}

}  // namespace

void CatchStopRequests() { ::SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

bool StopRequested() { return stop_requested; }

}  // namespace zelvo::verbs
