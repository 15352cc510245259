// The view of the main window on Windows: a child window that hosts the
// WebBrowser control. It carries out what the view controller asks of its
// host, hands the control's events to the controller, and tells its owner
// what it shows through ViewEvents.
#pragma once

#include <windows.h>
// After windows.h.
#include <docobj.h>

#include <string>

#include "tool/core/tool_run.h"
#include "tool/core/view_controller.h"
#include "tool/core/view_host.h"
#include "tool/win32/view_events.h"
#include "tool/win32/web_browser_host.h"

class ZelvoToolView final : public zelvo::ViewHost, public zelvo::BrowserEvents {
 public:
  // A view of `run`, whose pages come from the module `instance`, telling
  // `events` what it shows.
  ZelvoToolView(zelvo::ToolRun* run, HINSTANCE instance, zelvo::ViewEvents* events);
  ZelvoToolView(const ZelvoToolView&) = delete;
  ZelvoToolView& operator=(const ZelvoToolView&) = delete;
  ~ZelvoToolView() override;

  // Creates the view's window in the frame and the control in it.
  bool Create(HWND frame);
  // Releases the control and destroys the window.
  void Destroy();

  HWND hwnd() const { return hwnd_; }

  // Once the window is placed: the page of the command.
  void InitialUpdate() { controller_.InitialUpdate(); }
  void OpenMenuTarget(zelvo::MenuTarget target) { controller_.OpenMenuTarget(target); }
  bool CanGoBack() const { return controller_.can_go_back(); }
  bool CanGoForward() const { return controller_.can_go_forward(); }
  void Move(const RECT& area);
  // Back and forward, when the control can go there.
  void GoBack();
  void GoForward();
  // A command of the control for the page: print, copy, paste...
  void Exec(OLECMDID command);
  bool TranslateAccelerator(MSG* message);

  // ViewHost
  void Navigate(const zelvo::WebRequest& request) override;
  bool NavigateToOwnPage(const std::string& name) override;
  void NavigateToFile(const std::string& path) override;
  void Print() override;
  void HandToSystem(std::u16string_view address) override;
  void PostClose() override;
  void StartCloseTimer(int milliseconds) override;
  void DebugOutput(std::string_view line) override;

  // BrowserEvents
  bool BeforeNavigate(std::u16string_view address, bool top_level) override;
  void NavigateComplete(bool top_level) override;
  void DownloadComplete() override;
  void NavigateError(bool top_level) override;
  void TitleChanged(std::u16string_view title) override;
  void StatusTextChanged(std::u16string_view text) override;
  void CommandStateChanged(long command, bool enabled) override;
  void WindowClosing() override;

 private:
  static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM w, LPARAM l);
  // Navigates the control; a failure of the control's call is an exception
  // of the navigation.
  void NavigateTo(const std::wstring& address, const std::string& extra_header = {},
                  const std::string& body = {});
  // Navigates; an exception gives result 26 (unknown error) and closes the
  // window.
  void NavigateOrClose(const std::wstring& address, const std::string& extra_header = {},
                       const std::string& body = {});

  zelvo::ToolRun* const run_;
  const HINSTANCE instance_;
  zelvo::ViewEvents* const events_;
  zelvo::ViewController controller_;
  HWND hwnd_ = nullptr;
  zelvo::WebBrowserHost* browser_ = nullptr;
};
