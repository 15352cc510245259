#include "tool/core/view_controller.h"

#include "engine/result_code.h"
#include "tool/core/navigation.h"

namespace zelvo {

void ViewController::InitialUpdate() {
  if (run_->window() == CommandWindow::kWebPage) {
    Show(run_->LinkDestination());
  } else {
    ShowReport();
  }
}

void ViewController::OpenMenuTarget(MenuTarget target) { Show(run_->MenuDestination(target)); }

void ViewController::Show(const Destination& destination) {
  switch (destination.kind) {
    case Destination::Kind::kWeb:
      // An address that carries the fields shows on the debug channel.
      if (destination.with_form && run_->fields_in_query()) {
        host_->DebugOutput(destination.request.address);
      }
      host_->Navigate(destination.request);
      return;
    case Destination::Kind::kLocalPage:
      if (host_->NavigateToOwnPage(destination.local_page)) return;
      break;  // no such page: nothing to show
    case Destination::Kind::kClose:
      break;
  }
  host_->PostClose();
}

void ViewController::ShowReport() {
  try {
    // A file that cannot be written leaves the window empty; the result
    // stays what it is.
    if (const std::optional<std::string> path = run_->WriteReport()) host_->NavigateToFile(*path);
  } catch (...) {
    // The window keeps what it shows.
  }
}

bool ViewController::BeforeNavigate(std::u16string_view address, bool main_frame) {
  using Step = NavigationDecision::Step;
  try {
    const NavigationDecision decision = DecideNavigation(address, main_frame);
    if (decision.navigating) run_->set_navigating(*decision.navigating);
    switch (decision.step) {
      case Step::kClose:
        host_->PostClose();
        return true;
      case Step::kPrint:
        host_->Print();
        return true;
      case Step::kHandToSystem:
        host_->HandToSystem(address);
        return true;
      case Step::kGoAhead:
        return false;
    }
  } catch (...) {
  }
  run_->set_result(result::kUnknownError);
  host_->PostClose();
  return true;
}

void ViewController::NavigateComplete(bool document_ready) {
  if (document_ready) PageLoaded();
  run_->set_navigating(false);
}

void ViewController::DownloadComplete(bool document_ready) {
  if (document_ready) PageLoaded();
}

void ViewController::NavigateError() { run_->set_navigating(false); }

void ViewController::HistoryStateChanged(History command, bool enabled) {
  (command == History::kBack ? can_go_back_ : can_go_forward_) = enabled;
}

void ViewController::PageLoaded() {
  if (run_->PageLoaded() == ToolRun::AfterLoad::kCloseLater) {
    host_->StartCloseTimer(ToolRun::kSilentCloseMilliseconds);
  }
}

}  // namespace zelvo
