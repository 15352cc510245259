#include "tool/win32/zelvo_tool_app.h"

#include <commctrl.h>
#include <ole2.h>
#include <wininet.h>

#include <vector>

#include "engine/names.h"
#include "engine/platform/win32/win32_platform.h"
#include "engine/text.h"
#include "engine/tool_places.h"
#include "tool/win32/main_frame.h"
#include "tool/win32/report_file.h"
#include "tool/win32/resource.h"
#include "tool/win32/tool_registry.h"
#include "tool/win32/wide_text.h"

namespace zelvo {
namespace {

// The process's command line after the program's path: taken as it is, so
// that the quotes of its parameters stay.
std::u16string CommandLineTail() {
  const wchar_t* line = ::GetCommandLineW();
  if (*line == L'"') {
    for (++line; *line != L'\0' && *line != L'"'; ++line) {
    }
    if (*line == L'"') ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return FromWide(line);
}

}  // namespace

ZelvoToolApp::ZelvoToolApp(HINSTANCE instance)
    : instance_(instance), program_path_(ModulePath(nullptr)), run_(Platform::Default(), this) {}

// The window goes before the libraries its texts and controls come from.
ZelvoToolApp::~ZelvoToolApp() { main_frame_.reset(); }

int ZelvoToolApp::Run() {
  const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  rich_edit_.reset(::LoadLibraryExW(L"riched20.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  if (FAILED(::OleInitialize(nullptr))) {
    // Before any command is read: the exit sequence reports 37 (unknown
    // command).
    ShowMessage(FromWide(modules().LoadText(IDS_OLE_FAILED)), u"");
    return run_.Finish();
  }
  if (run_.Start(CommandLineTail())) {
    main_frame_ = std::make_unique<CMainFrame>(FrameContext{&run_, parent_window_, modules()});
    if (main_frame_->ShowAtStart(run_.maximized_start())) RunMessageLoop();
    main_frame_.reset();
  }
  const int code = run_.Finish();
  // The caller's window is only let go of; it is not ours to destroy.
  parent_window_ = nullptr;
  ::OleUninitialize();
  return code;
}

void ZelvoToolApp::RunMessageLoop() {
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (main_frame_->PreTranslateMessage(&message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

void ZelvoToolApp::ShowMessage(std::u16string_view text, std::u16string_view caption) {
  HWND owner = main_frame_ != nullptr && main_frame_->hwnd() != nullptr ? main_frame_->hwnd()
                                                                        : parent_window_;
  ::MessageBoxW(owner, ToWide(text).c_str(), ToWide(caption).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

std::u16string ZelvoToolApp::Translate(const ToolText& text) {
  const std::wstring loaded = modules().LoadText(static_cast<UINT>(text.string_id));
  return loaded.empty() ? Utf8ToUtf16(text.english) : FromWide(loaded);
}

void ZelvoToolApp::LoadTranslation(std::u16string_view language_id) {
  // "ZelvoTool-DEU.dll" and the like, beside the program and nowhere else;
  // resources only, no code runs.
  const std::wstring path = program_path_.substr(0, program_path_.rfind(L'\\') + 1) +
                            kToolName.windows + L"-" + ToWide(language_id) + L".dll";
  satellite_.reset(::LoadLibraryExW(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

bool ZelvoToolApp::ReadHttpGetMode() { return ReadHttpGetSwitch(); }

bool ZelvoToolApp::ReadWindowWasMaximized() {
  return ReadPlacement(PlacementEntryNames(std::nullopt)).maximized == 1;
}

ResultWriteFailure ZelvoToolApp::WriteRunResult(std::u16string_view text, int32_t code) {
  return zelvo::WriteRunResult(text, code);
}

std::optional<ToolVersion> ZelvoToolApp::ReadToolVersion() {
  const wchar_t* path = program_path_.c_str();
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) return std::nullopt;
  std::vector<BYTE> block(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT info_size = 0;
  if (!::GetFileVersionInfoW(path, 0, size, block.data()) ||
      !::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &info_size) ||
      info_size < sizeof *info) {
    return std::nullopt;
  }
  return ToolVersion{HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS)};
}

bool ZelvoToolApp::IsOnline() {
  DWORD flags = 0;
  if (::InternetGetConnectedState(&flags, 0)) return true;
  // A configured connection over a modem counts as well.
  return (flags & INTERNET_CONNECTION_CONFIGURED) != 0 && (flags & INTERNET_CONNECTION_MODEM) != 0;
}

void ZelvoToolApp::RegisterUrlScheme() {
  // Whether this program is the installed tool, where the library looks
  // for it first.
  bool installed = false;
  for (const std::string& path : InstalledToolPaths(Platform::Default())) {
    installed = installed || ::CompareStringOrdinal(WidePath(path).c_str(), -1,
                                                    program_path_.c_str(), -1, TRUE) == CSTR_EQUAL;
  }
  zelvo::RegisterUrlScheme(program_path_, installed);
}

void ZelvoToolApp::AttachParentWindow(int32_t handle) {
  // Window handles are 32-bit values on every Windows.
  HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(handle));
  if (::IsWindow(window)) parent_window_ = window;
}

std::string ZelvoToolApp::WriteReportFile(std::u16string_view page) {
  return zelvo::WriteReportFile(page);
}

void ZelvoToolApp::RemoveReportFile(const std::string& path) { zelvo::RemoveReportFile(path); }

}  // namespace zelvo
