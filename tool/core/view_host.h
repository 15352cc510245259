// What the view controller asks of the view that hosts it, whatever toolkit
// provides it: navigating the view's web control, and the window duties
// around it (printing, closing, the close timer, handing links on). A front
// end implements it over its web view and window.
#pragma once

#include <string>
#include <string_view>

#include "tool/core/web_links.h"

namespace zelvo {

class ViewHost {
 public:
  virtual ~ViewHost() = default;

  // Navigates to the request's address: with a body, as a POST of exactly
  // those bytes with the extra header; without, as a plain GET.
  virtual void Navigate(const WebRequest& request) = 0;
  // Navigates to one of the tool's own pages; false when it has none of
  // that name.
  virtual bool NavigateToOwnPage(const std::string& name) = 0;
  // Navigates to a file on this machine.
  virtual void NavigateToFile(const std::string& path) = 0;

  virtual void Print() = 0;
  // Hands a "zvm:" address to the system, which starts a new tool for it.
  virtual void HandToSystem(std::u16string_view address) = 0;
  // Asks the frame to close once the event at hand has been handled.
  virtual void PostClose() = 0;
  // Starts the close timer: the controller's CloseTimerFired runs after
  // `milliseconds`.
  virtual void StartCloseTimer(int milliseconds) = 0;
  // A line on the system's debug channel.
  virtual void DebugOutput(std::string_view line) = 0;
};

}  // namespace zelvo
