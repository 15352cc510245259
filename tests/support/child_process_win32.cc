#include <windows.h>

#include <thread>

#include "engine/platform/win32/win32_platform.h"
#include "tests/support/child_process.h"

namespace zelvo::testing {
namespace {

// One argument as CommandLineToArgvW splits it back: quoted, with the
// backslashes before a quote doubled and the quote itself escaped.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t unit : argument) {
    if (unit == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(unit == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(unit);
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

// This process's environment with `additions` (NAME=value) set on top, as a
// block for CreateProcessW.
std::wstring EnvironmentBlock(const std::vector<std::string>& additions) {
  std::vector<std::wstring> variables;
  wchar_t* own = ::GetEnvironmentStringsW();
  for (const wchar_t* at = own; *at != L'\0'; at += wcslen(at) + 1) variables.push_back(at);
  ::FreeEnvironmentStringsW(own);
  for (const std::string& addition : additions) {
    const std::wstring wide = WidePath(addition);
    const std::wstring name = wide.substr(0, wide.find(L'=') + 1);
    std::erase_if(variables, [&](const std::wstring& v) {
      return _wcsnicmp(v.c_str(), name.c_str(), name.size()) == 0;
    });
    variables.push_back(wide);
  }
  std::wstring block;
  for (const std::wstring& variable : variables) block.append(variable).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

// The read end of a new pipe whose write end the child inherits.
bool ChildWritesTo(HANDLE* ours, HANDLE* childs) {
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  if (!::CreatePipe(ours, childs, &inheritable, 0)) return false;
  ::SetHandleInformation(*ours, HANDLE_FLAG_INHERIT, 0);
  return true;
}

// Ctrl+C on the shared console, taken by this process itself.
BOOL WINAPI TakeConsoleControl(DWORD) { return TRUE; }

// A console that this process and the children started after shares, on
// which this process takes Ctrl+C itself (its children do not inherit
// that), so that a Ctrl+C event asks only them to end.
void ShareAConsole() {
  static const bool shared = [] {
    ::FreeConsole();
    ::AllocConsole();
    return ::SetConsoleCtrlHandler(TakeConsoleControl, TRUE) != 0;
  }();
  (void)shared;
}

// Starts the program with pipes for its standard input and output (and its
// standard error, when `*from_child_errors` is to be had); false when it
// cannot be started.
bool Start(const std::vector<std::string>& argv, const ChildOptions& options, HANDLE* process,
           HANDLE* to_child, HANDLE* from_child, HANDLE* from_child_errors) {
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  HANDLE child_in = nullptr, child_out = nullptr, child_err = nullptr;
  if (!::CreatePipe(&child_in, to_child, &inheritable, 0)) return false;
  // Only the child's ends are inherited.
  ::SetHandleInformation(*to_child, HANDLE_FLAG_INHERIT, 0);
  if (!ChildWritesTo(from_child, &child_out)) {
    ::CloseHandle(child_in);
    ::CloseHandle(*to_child);
    return false;
  }
  if (from_child_errors != nullptr && !ChildWritesTo(from_child_errors, &child_err)) {
    ::CloseHandle(child_in);
    ::CloseHandle(*to_child);
    ::CloseHandle(child_out);
    ::CloseHandle(*from_child);
    return false;
  }
  if (options.stoppable) ShareAConsole();
  std::wstring line;
  for (const std::string& argument : argv) {
    if (!line.empty()) line.push_back(L' ');
    line += line.empty() || !options.arguments_as_they_are ? Quoted(WidePath(argument))
                                                           : WidePath(argument);
  }
  std::wstring block = EnvironmentBlock(options.environment);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_in;
  startup.hStdOutput = child_out;
  startup.hStdError = child_err != nullptr ? child_err
                      : options.errors_too ? child_out
                                           : ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started = {};
  const BOOL ok = ::CreateProcessW(
      nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, block.data(),
      options.folder.empty() ? nullptr : WidePath(options.folder).c_str(), &startup, &started);
  ::CloseHandle(child_in);
  ::CloseHandle(child_out);
  if (child_err != nullptr) ::CloseHandle(child_err);
  if (!ok) {
    ::CloseHandle(*to_child);
    ::CloseHandle(*from_child);
    if (from_child_errors != nullptr) ::CloseHandle(*from_child_errors);
    return false;
  }
  ::CloseHandle(started.hThread);
  *process = started.hProcess;
  return true;
}

// Reads the pipe to its end.
std::string ReadToEnd(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD n = 0;
  while (::ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  ::CloseHandle(pipe);
  return text;
}

int WaitForExit(HANDLE process) {
  DWORD code = 0;
  ::WaitForSingleObject(process, INFINITE);
  ::GetExitCodeProcess(process, &code);
  return static_cast<int>(code);
}

}  // namespace

ChildOutcome RunChild(const std::vector<std::string>& argv, const ChildOptions& options) {
  HANDLE process = nullptr, to_child = nullptr, from_child = nullptr, from_child_errors = nullptr;
  if (!Start(argv, options, &process, &to_child, &from_child, &from_child_errors)) return {};
  std::thread writer([&] {
    DWORD written = 0;
    for (size_t done = 0; done < options.input.size(); done += written) {
      if (!::WriteFile(to_child, options.input.data() + done,
                       static_cast<DWORD>(options.input.size() - done), &written, nullptr) ||
          written == 0) {
        break;
      }
    }
    ::CloseHandle(to_child);
  });
  ChildOutcome outcome;
  std::thread error_reader([&] { outcome.errors = ReadToEnd(from_child_errors); });
  outcome.output = ReadToEnd(from_child);
  error_reader.join();
  writer.join();
  outcome.exit_code = WaitForExit(process);
  ::CloseHandle(process);
  return outcome;
}

LiveChild::LiveChild(const std::vector<std::string>& argv, const ChildOptions& options) {
  HANDLE process = nullptr, to_child = nullptr, from_child = nullptr;
  if (!Start(argv, options, &process, &to_child, &from_child, nullptr)) return;
  process_ = process;
  to_child_ = to_child;
  from_child_ = from_child;
}

LiveChild::~LiveChild() {
  if (to_child_ != nullptr) ::CloseHandle(to_child_);
  if (process_ != nullptr) {
    if (!waited_) {
      Kill();
      Wait();
    }
    ::CloseHandle(process_);
  }
  if (from_child_ != nullptr) ::CloseHandle(from_child_);
}

bool LiveChild::WriteLine(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  return ::WriteFile(to_child_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

size_t LiveChild::ReadSome(char* buffer, size_t size, int timeout_ms) {
  const DWORD start = ::GetTickCount();
  DWORD available = 0;
  while (timeout_ms >= 0 &&
         ::PeekNamedPipe(from_child_, nullptr, 0, nullptr, &available, nullptr) && available == 0) {
    if (::GetTickCount() - start >= static_cast<DWORD>(timeout_ms)) return 0;
    ::Sleep(10);
  }
  DWORD n = 0;
  if (!::ReadFile(from_child_, buffer, static_cast<DWORD>(size), &n, nullptr)) return 0;
  return n;
}

// The exit code a killed process reports, as 128 + SIGKILL on Linux.
void LiveChild::Kill() { ::TerminateProcess(process_, 137); }

// Every process on the shared console gets it; this one takes it itself.
void LiveChild::Stop() { ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0); }

int LiveChild::Wait() {
  if (!waited_) {
    exit_code_ = static_cast<unsigned long>(WaitForExit(process_));
    waited_ = true;
  }
  return static_cast<int>(exit_code_);
}

}  // namespace zelvo::testing
