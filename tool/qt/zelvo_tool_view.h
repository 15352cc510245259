// The view of the main window on Linux: a web view that shows the page of
// the command (a web link or the information report). It carries out what
// the view controller asks of its host, hands the web view's events to the
// controller, and tells the window what it shows through its signals.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>

#include "tool/core/view_controller.h"
#include "tool/core/view_host.h"

class QPrinter;
class QWebEngineView;
class ZelvoToolPage;

class ZelvoToolView : public QWidget, public zelvo::ViewHost {
  Q_OBJECT

 public:
  ZelvoToolView(zelvo::ToolRun* run, QWidget* parent);
  ~ZelvoToolView() override;

  // Once the window is placed: the page of the command.
  void InitialUpdate() { controller_.InitialUpdate(); }
  void OpenMenuTarget(zelvo::MenuTarget target) { controller_.OpenMenuTarget(target); }
  bool CanGoBack() const { return controller_.can_go_back(); }
  bool CanGoForward() const { return controller_.can_go_forward(); }
  void GoBack();
  void GoForward();

  // ViewHost
  void Navigate(const zelvo::WebRequest& request) override;
  bool NavigateToOwnPage(const std::string& name) override;
  void NavigateToFile(const std::string& path) override;
  void Print() override;
  void HandToSystem(std::u16string_view address) override;
  void PostClose() override;
  void StartCloseTimer(int milliseconds) override;
  void DebugOutput(std::string_view line) override;

 signals:
  void TitleChanged(const QString& title);
  void StatusTextChanged(const QString& text);
  void HistoryChanged();
  void CloseRequested();

 private:
  zelvo::ViewController controller_;
  QWebEngineView* web_view_;
  ZelvoToolPage* page_;
  QTimer close_timer_;
  std::unique_ptr<QPrinter> printer_;
};
