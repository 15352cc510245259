// The tool's one window: menus, toolbar and status bar around the view. It
// opens where it was last closed (kept per calling application) or centred,
// takes its title from the page, and ignores close requests while a page is
// being navigated to.
#pragma once

#include <windows.h>
// After windows.h.
#include <commctrl.h>

#include <memory>
#include <optional>

#include "tool/core/tool_run.h"
#include "tool/core/window_placement.h"
#include "tool/win32/resource_text.h"
#include "tool/win32/view_events.h"
#include "tool/win32/zelvo_tool_doc.h"

class ZelvoToolView;

// What the frame needs of the application: the run it shows, the caller's
// window it belongs to, and where its icon, menus and texts come from.
struct FrameContext {
  zelvo::ToolRun* run;
  HWND parent_window;  // null when none
  zelvo::ToolModules modules;
};

class CMainFrame final : public zelvo::ViewEvents {
 public:
  explicit CMainFrame(FrameContext context);
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;
  ~CMainFrame() override;

  // Creates the window with its bars and view where it was last closed (or
  // at the default place), shows it, maximised when asked or when it was
  // closed so, and lets the view show its page. False when it could not be
  // created.
  bool ShowAtStart(bool maximized);

  HWND hwnd() const { return hwnd_; }

  // The keys of the menu's accelerators and of the view's control, before
  // the message loop dispatches a message. True when handled.
  bool PreTranslateMessage(MSG* message);

  // ViewEvents
  void TitleChanged(std::u16string_view title) override;
  void StatusTextChanged(std::u16string_view text) override;
  void HistoryChanged() override;
  void CloseRequested() override;
  void PrintRequested() override;

 private:
  static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM w, LPARAM l);
  LRESULT HandleMessage(UINT message, WPARAM w, LPARAM l);
  bool OnCreate();
  void OnCommand(UINT id);
  void OnInitMenuPopup(HMENU menu);
  void OnMenuSelect(UINT item, UINT flags, HMENU menu);
  LRESULT OnNotify(NMHDR* header);
  void Layout();
  // Back and Forward follow what the view's control last reported.
  void UpdateHistoryActions();
  void SetStatusText(const std::wstring& text);
  // Saves the placement, then destroys the window.
  void DestroyWindow();
  void UpdateTitle();
  void UpdateLockIndicators();
  void ToggleBar(HWND bar);
  zelvo::PlacementNames EntryNames() const;

  const FrameContext context_;
  ZelvoToolDoc doc_;
  std::unique_ptr<ZelvoToolView> view_;
  std::optional<zelvo::ParentWindowInfo> parent_;
  HWND hwnd_ = nullptr;
  HWND tool_bar_ = nullptr;
  HWND status_bar_ = nullptr;
  HIMAGELIST tool_bar_images_ = nullptr;
  HACCEL accelerators_ = nullptr;
  std::wstring tip_;  // the text of the tooltip shown
};
