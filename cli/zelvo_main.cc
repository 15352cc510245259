// zelvo: runs Zelvo commands from the command line or from a script, through
// the real library loaded at run time (dlopen; on Windows only the Zelvo.dll
// beside this program).
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h.
#include <shellapi.h>

#include "engine/platform/win32/library_search.h"
#include "engine/platform/win32/scoped_handle.h"
#include "engine/platform/win32/win32_platform.h"
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/verbs/text_line.h"
#include "cli/verbs/verb_table.h"
#include "engine/command_table.h"
#include "engine/platform/platform.h"
#include "engine/result_code.h"
#include "engine/text.h"
#include "engine/tool_places.h"
#include "zelvo.h"

namespace {

constexpr char kUsage[] =
    "Usage: zelvo [--ansi] [--] COMMAND [PARAMETERS]\n"
    "       zelvo [--ansi] [--stop-on-error] -\n"
    "       zelvo VERB [OPTIONS] [OPERANDS]\n"
    "       zelvo help [VERB] | --help | -h | --version\n"
    "\n"
    "Runs Zelvo commands through libzelvo.so and prints their answers, or\n"
    "administers the stores with a verb.\n"
    "\n"
    "  COMMAND      UPDATEUSER, GETVALUE, DELUSER, ADDDATA, DELDATA, GETDATA,\n"
    "               REBUILD, LINK, INFODISPLAY or DEBUGDISPLAY (any letter case)\n"
    "  PARAMETERS   name=\"value\" pairs separated by commas, for example\n"
    "               datakey=\"Recent\",datastring=\"a.prj\"\n"
    "  -            read one command a line from standard input, written as\n"
    "               COMMAND,PARAMETERS (the desktop tool's form), and print one\n"
    "               line per command: the result code, a tab, the answer;\n"
    "               blank lines and lines that begin with # run nothing, and\n"
    "               a code other than 0 is told with its line's number\n"
    "  --stop-on-error  with -, end at the first command that gives a code\n"
    "               other than 0\n"
    "  --ansi       call ZelvoCommandA, in the locale's character set, instead\n"
    "               of ZelvoCommandW (UTF-16)\n"
    "  --           end of the options: what follows is the command\n"
    "  --help, -h   show this text (zelvo help VERB: the verb's)\n"
    "  --version    show the version\n"
    "\n"
    "With one command, the answer goes to standard output, the result code and\n"
    "its text to standard error when the code is not 0, and the exit status is\n"
    "the result code. With -, the exit status is 0 when every command gave 0,\n"
    "and 1 when any gave another code. An answer of 255 characters fills the\n"
    "library's buffer and may have been cut; zelvo says so on standard error.\n"
    "On a terminal, answers are printed with the escapes of the verbs (see\n"
    "zelvo help get), so that no stored text can steer the terminal; into a\n"
    "pipe or a file they go unchanged, byte for byte.\n"
    "Exit status 2: a usage error. "
#ifdef _WIN32
    "Zelvo.dll is loaded from the folder of this\n"
    "program and from nowhere else.\n"
#else
    "The library is looked for next to this\n"
    "program first, then on the normal library path.\n"
#endif
    "\n"
    "Verbs work on the store files themselves, without the library and\n"
    "without its 255-character limit; each takes --help. Their exit status:\n"
    "0 done, 1 nothing there, 2 a usage error, 3 a store that is damaged or\n"
    "cannot be read or written, or a document that is not valid.\n"
    "\n"
    "Verbs:\n";

constexpr char kEnvironment[] =
    "\n"
    "Environment: ZELVO_COMMON_APPDATA (base of the data folder, default\n"
    "/var/lib), ZELVO_COMMON_FILES (base of the installed tool),\n"
    "XDG_RUNTIME_DIR (where zelvo-monitor listens).\n";

std::string Usage() { return kUsage + zelvo::verbs::VerbSummaries() + kEnvironment; }

using WideEntry = int32_t(ZELVO_CALL*)(const zelvo_char16*, const zelvo_char16*, zelvo_char16*);
using AnsiEntry = int32_t(ZELVO_CALL*)(const char*, const char*, char*);

struct Library {
  WideEntry wide = nullptr;
  AnsiEntry ansi = nullptr;
};

#ifdef _WIN32

constexpr char kLibraryName[] = "Zelvo.dll";

// The arguments as the system has them, in UTF-16, as UTF-8.
std::vector<std::string> Arguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  const zelvo::LocalMemory<wchar_t*> wide(::CommandLineToArgvW(::GetCommandLineW(), &count));
  for (int i = 0; wide && i < count; ++i) {
    const std::wstring_view argument(wide.get()[i]);
    arguments.push_back(zelvo::Utf16ToUtf8(std::u16string(argument.begin(), argument.end())));
  }
  // The same bytes on both platforms: no line-end translation.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  return arguments;
}

bool IsTerminal(int fd) { return _isatty(fd) != 0; }

// The Zelvo.dll beside this program and no other: one in the current folder
// or on PATH may be anyone's.
bool LoadZelvo(Library* library) {
  const std::string folder = zelvo::Platform::Default()->ProgramFolder();
  const std::string path = folder + kLibraryName;
  HMODULE module = folder.empty() ? nullptr : ::LoadLibraryW(zelvo::WidePath(path).c_str());
  if (module == nullptr) {
    const DWORD error = ::GetLastError();
    std::cerr << "zelvo: cannot load " << path << " (only the " << kLibraryName
              << " beside zelvo.exe is used): error " << error << "\n";
    return false;
  }
  // Through the generic function type, which any function type converts from.
  using Generic = void (*)();
  library->wide = reinterpret_cast<WideEntry>(
      reinterpret_cast<Generic>(::GetProcAddress(module, "ZelvoCommandW")));
  library->ansi = reinterpret_cast<AnsiEntry>(
      reinterpret_cast<Generic>(::GetProcAddress(module, "ZelvoCommandA")));
  return true;
}

#else

constexpr char kLibraryName[] = "libzelvo.so";

std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

bool IsTerminal(int fd) { return ::isatty(fd) != 0; }

bool LoadZelvo(Library* library) {
  void* handle = nullptr;
  const std::string folder = zelvo::Platform::Default()->ProgramFolder();
  for (const std::string& name :
       {folder + "libzelvo.so", folder + ZELVO_LIBDIR_FROM_BINDIR "/libzelvo.so.5",
        std::string("libzelvo.so.5"), std::string("libzelvo.so")}) {
    if ((handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
  }
  if (handle == nullptr) {
    std::cerr << "zelvo: cannot load libzelvo.so: " << ::dlerror() << "\n";
    return false;
  }
  library->wide = reinterpret_cast<WideEntry>(::dlsym(handle, "ZelvoCommandW"));
  library->ansi = reinterpret_cast<AnsiEntry>(::dlsym(handle, "ZelvoCommandA"));
  return true;
}

#endif

bool LoadLibraryEntries(Library* library) {
  if (!LoadZelvo(library)) return false;
  if (library->wide == nullptr || library->ansi == nullptr) {
    std::cerr << "zelvo: " << kLibraryName << " lacks its entry points\n";
    return false;
  }
  return true;
}

// Runs one command; the answer comes back as UTF-8 (wide entry) or in the
// locale's character set (ANSI entry), as the entry gave it.
int32_t Run(const Library& library, bool ansi, const std::string& command,
            const std::string& parameters, std::string* answer) {
  if (ansi) {
    char output[ZELVO_OUTPUT_CAPACITY] = {};
    const int32_t result = library.ansi(command.c_str(), parameters.c_str(), output);
    *answer = output;
    return result;
  }
  zelvo_char16 output[ZELVO_OUTPUT_CAPACITY] = {};
  const std::u16string wide_command = zelvo::Utf8ToUtf16(command);
  const std::u16string wide_parameters = zelvo::Utf8ToUtf16(parameters);
  const int32_t result =
      library.wide(reinterpret_cast<const zelvo_char16*>(wide_command.c_str()),
                   reinterpret_cast<const zelvo_char16*>(wide_parameters.c_str()), output);
  *answer = zelvo::Utf16ToUtf8(reinterpret_cast<const char16_t*>(output));
  return result;
}

// The library's buffer holds 255 units; an answer that fills it (within the
// largest character of the entry's encoding) may have been cut.
void WarnWhenFull(const std::string& answer, bool ansi, const std::string& where) {
  const size_t units = ansi ? answer.size() : zelvo::Utf8ToUtf16(answer).size();
  const size_t widest = ansi ? 4 : 2;
  if (units + widest > ZELVO_OUTPUT_CAPACITY) {
    std::cerr << "zelvo: " << where
              << ": the answer fills the 255-character buffer and may be cut\n";
  }
}

// Tells on standard error that `where` gave a result other than 0; for a
// tool that was not found, where it was looked for.
void TellResult(const std::string& where, int32_t result) {
  std::cerr << "zelvo: " << where << ": result " << result;
  if (*zelvo::ResultText(result) != '\0') std::cerr << " (" << zelvo::ResultText(result) << ")";
  if (result == zelvo::result::kToolNotFound) {
    std::cerr << ": ZelvoTool is not in";
    const char* separator = " ";
    for (const std::string& path : zelvo::ToolPaths(zelvo::Platform::Default())) {
      std::cerr << separator << zelvo::verbs::FileNameLine(path);
      separator = ", nor in ";
    }
  }
  std::cerr << "\n";
}

// What a person reads on a terminal of what others chose (a stored text, a
// command word from a script): escaped. A script reading a pipe gets the
// bytes unchanged.
std::string Shown(const std::string& text, bool terminal) {
  return terminal ? zelvo::verbs::AnswerLine(text) : text;
}

int RunScript(const Library& library, bool ansi, bool stop_on_error) {
  std::string line;
  bool any_failed = false;
  const bool terminal = IsTerminal(1);
  for (int number = 1; std::getline(std::cin, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines and comments, as in a shell script, run nothing.
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const size_t comma = line.find(',');
    const std::string command = line.substr(0, comma);
    const std::string parameters = comma == std::string::npos ? "" : line.substr(comma + 1);
    std::string answer;
    const int32_t result = Run(library, ansi, command, parameters, &answer);
    std::cout << result << '\t' << Shown(answer, terminal) << '\n' << std::flush;
    const std::string where = "line " + std::to_string(number);
    WarnWhenFull(answer, ansi, where);
    if (result != 0) TellResult(where + ": " + zelvo::verbs::AnswerLine(command), result);
    any_failed = any_failed || result != 0;
    if (any_failed && stop_on_error) break;
  }
  return any_failed ? 1 : 0;
}

// Whether `word` is written as a verb (small letters only) and is no
// command word of the library in any letter case.
bool IsVerbShaped(const std::string& word) {
  return !word.empty() &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
         zelvo::FindCommandWord(zelvo::AsciiUpper(zelvo::Utf8ToUtf16(word))) == nullptr;
}

std::string UnknownVerb(const std::string& word) {
  const std::string similar = zelvo::verbs::SimilarVerb(word);
  return "unknown verb " + zelvo::verbs::FileNameLine(word) +
         (similar.empty() ? "" : "; did you mean " + similar + "?");
}

int UsageError(const std::string& problem) {
  std::cerr << "zelvo: " << problem << "\n" << Usage();
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  zelvo::RestrictLibrarySearch();
#endif
  const std::vector<std::string> arguments = Arguments(argc, argv);
  const size_t count = arguments.size();
  zelvo::verbs::VerbContext context{zelvo::Platform::Default(), std::cin, std::cout, std::cerr,
                                    IsTerminal(2)};
  // "zelvo help" is "zelvo --help", "zelvo help VERB" is "zelvo VERB --help".
  if (count > 1 && arguments[1] == "help") {
    if (count == 2) {
      std::cout << Usage();
      return 0;
    }
    if (count == 3 && zelvo::verbs::IsVerb(arguments[2])) {
      const std::string help[] = {"--help"};
      return zelvo::verbs::RunVerb(arguments[2], help, context);
    }
    return UsageError(count == 3 ? UnknownVerb(arguments[2]) : "help takes one verb");
  }
  if (count > 1 && zelvo::verbs::IsVerb(arguments[1])) {
    const int status = zelvo::verbs::RunVerb(
        arguments[1], std::span<const std::string>(arguments).subspan(2), context);
    std::cout.flush();
    return status;
  }
  // A word of small letters that is no command either is a verb mistyped:
  // it never reaches the library, which would answer "Unknown command".
  if (count > 1 && IsVerbShaped(arguments[1])) {
    return UsageError(UnknownVerb(arguments[1]));
  }
  size_t first = 1;
  bool ansi = false;
  bool stop_on_error = false;
  // Options come first; "-" alone is the script, "--" ends them.
  for (; first < count && arguments[first].size() > 1 && arguments[first][0] == '-'; ++first) {
    const std::string& option = arguments[first];
    if (option == "--") {
      ++first;
      break;
    }
    if (option == "--help" || option == "-h") {
      std::cout << Usage();
      return 0;
    }
    if (option == "--version") {
      std::cout << "zelvo " ZELVO_VERSION "\n";
      return 0;
    }
    if (option == "--stop-on-error") {
      stop_on_error = true;
    } else if (option == "--ansi") {
      ansi = true;
    } else {
      return UsageError("unknown option " + zelvo::verbs::FileNameLine(option));
    }
  }
  if (first >= count) return UsageError("no command given");
  if (count - first > 2) return UsageError("too many arguments");
  Library library;
  if (!LoadLibraryEntries(&library)) return 1;
  if (arguments[first] == "-" && count - first == 1) {
    return RunScript(library, ansi, stop_on_error);
  }

  std::string answer;
  const int32_t result =
      Run(library, ansi, arguments[first], first + 1 < count ? arguments[first + 1] : "", &answer);
  if (!answer.empty()) std::cout << Shown(answer, IsTerminal(1)) << '\n';
  const std::string command = zelvo::verbs::AnswerLine(arguments[first]);
  WarnWhenFull(answer, ansi, command);
  if (result != 0) TellResult(command, result);
  return result & 0xFF;
}
