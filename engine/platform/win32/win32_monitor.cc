// The monitor channel: a top-level window found by its title, sent one
// WM_COPYDATA message per message, waiting until the monitor has handled it
// for a limited time: any program may open a window of that title, and one
// that never reads its messages must not hold up the commands.
#include <windows.h>

#include <vector>

#include "engine/names.h"
#include "engine/platform/win32/scoped_handle.h"
#include "engine/platform/win32/win32_platform.h"

namespace zelvo {
namespace {

class WindowMonitorConnection final : public MonitorConnection {
 public:
  explicit WindowMonitorConnection(HWND window) : window_(window) {}

  bool Send(uint32_t data_word, std::u16string_view text) override {
    COPYDATASTRUCT message = {};
    message.dwData = data_word;
    message.cbData = static_cast<DWORD>(2 * text.size());
    message.lpData = const_cast<char16_t*>(text.data());
    DWORD_PTR ignored = 0;
    return ::SendMessageTimeoutW(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&message),
                                 SMTO_ABORTIFHUNG | SMTO_BLOCK, kMonitorTimeoutMs, &ignored) != 0;
  }

 private:
  const HWND window_;
};

// The user and the logon session of a process's token; false when the
// system does not tell.
bool UserAndLogonOf(HANDLE process, std::vector<BYTE>* user, LUID* logon) {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &raw)) return false;
  const ScopedHandle token(raw);
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  if (size == 0) return false;
  user->assign(size, 0);
  TOKEN_STATISTICS statistics = {};
  DWORD statistics_size = 0;
  if (!::GetTokenInformation(token.get(), TokenUser, user->data(), size, &size) ||
      !::GetTokenInformation(token.get(), TokenStatistics, &statistics, sizeof statistics,
                             &statistics_size)) {
    return false;
  }
  *logon = statistics.AuthenticationId;
  return true;
}

// Whether the window belongs to a process of this process's user and logon
// session: the echo carries the commands' parameters, profile fields among
// them, and any program may open a window of the monitor's title.
bool OwnedBySameLogon(HWND window) {
  DWORD process_id = 0;
  ::GetWindowThreadProcessId(window, &process_id);
  const ScopedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  std::vector<BYTE> own_user, their_user;
  LUID own_logon = {}, their_logon = {};
  return process.valid() && UserAndLogonOf(::GetCurrentProcess(), &own_user, &own_logon) &&
         UserAndLogonOf(process.get(), &their_user, &their_logon) &&
         ::EqualSid(reinterpret_cast<TOKEN_USER*>(own_user.data())->User.Sid,
                    reinterpret_cast<TOKEN_USER*>(their_user.data())->User.Sid) &&
         own_logon.LowPart == their_logon.LowPart && own_logon.HighPart == their_logon.HighPart;
}

}  // namespace

std::unique_ptr<MonitorConnection> Win32Platform::ConnectToMonitor() {
  const HWND window = ::FindWindowW(nullptr, kMonitorName.windows);
  if (window == nullptr || !OwnedBySameLogon(window)) return nullptr;
  return std::make_unique<WindowMonitorConnection>(window);
}

}  // namespace zelvo
