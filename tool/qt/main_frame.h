// The tool's one window: menus, toolbar and status bar around the view. It
// opens where it was last closed (kept per calling application) or centred,
// takes its title from the page, and ignores close requests while a page is
// being navigated to.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QWindow>
#include <optional>

#include "tool/core/tool_run.h"
#include "tool/core/window_placement.h"

class QAction;
class QLabel;
class ZelvoToolDoc;
class ZelvoToolView;

// What the frame needs of the application: the run it shows, and the
// caller's window it belongs to (null when none, or once it is gone).
struct FrameContext {
  zelvo::ToolRun* run;
  QPointer<QWindow> parent_window;
};

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(FrameContext context);

  // Places and shows the window, then lets the view show its page.
  void ShowAtStart(bool maximized);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  void UpdateTitle();
  void UpdateHistoryActions();
  void UpdateLockIndicators();
  zelvo::PlacementNames EntryNames() const;
  void SavePlacement();

  const FrameContext context_;
  ZelvoToolDoc* doc_;
  ZelvoToolView* view_;
  std::optional<zelvo::ParentWindowInfo> parent_;
  QToolBar* tool_bar_ = nullptr;
  QAction* print_action_ = nullptr;
  QAction* exit_action_ = nullptr;
  QAction* go_to_actions_[4] = {};
  QAction* back_action_ = nullptr;
  QAction* forward_action_ = nullptr;
  QAction* about_action_ = nullptr;
  QLabel* lock_indicators_[3] = {};
};
