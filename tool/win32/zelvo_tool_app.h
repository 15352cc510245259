// The desktop tool's application object on Windows: start-up, the message
// loop while the window is open, and the exit sequence, over the tool core;
// and the services the core asks of Windows (message boxes, the satellite
// resource library, the registry, the Internet check, the caller's window).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "engine/platform/win32/scoped_handle.h"
#include "tool/core/tool_run.h"
#include "tool/core/tool_services.h"
#include "tool/win32/resource_text.h"

class CMainFrame;

namespace zelvo {

class ZelvoToolApp final : public ToolServices {
 public:
  explicit ZelvoToolApp(HINSTANCE instance);
  ZelvoToolApp(const ZelvoToolApp&) = delete;
  ZelvoToolApp& operator=(const ZelvoToolApp&) = delete;
  ~ZelvoToolApp() override;

  // Runs the command of the process's command line; returns the exit code.
  int Run();

  void ShowMessage(std::u16string_view text, std::u16string_view caption) override;
  std::u16string Translate(const ToolText& text) override;
  void LoadTranslation(std::u16string_view language_id) override;
  bool ReadHttpGetMode() override;
  bool ReadWindowWasMaximized() override;
  ResultWriteFailure WriteRunResult(std::u16string_view text, int32_t code) override;
  std::optional<ToolVersion> ReadToolVersion() override;
  bool IsOnline() override;
  void RegisterUrlScheme() override;
  void AttachParentWindow(int32_t handle) override;
  std::string WriteReportFile(std::u16string_view page) override;
  void RemoveReportFile(const std::string& path) override;

 private:
  void RunMessageLoop();
  ToolModules modules() const { return {instance_, satellite_ ? satellite_.get() : instance_}; }

  const HINSTANCE instance_;
  const std::wstring program_path_;
  ScopedLibrary satellite_;
  ScopedLibrary rich_edit_;
  HWND parent_window_ = nullptr;
  ToolRun run_;
  std::unique_ptr<CMainFrame> main_frame_;
};

}  // namespace zelvo
