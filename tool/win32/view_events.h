// What the view of the main window tells the window around it: the one
// small interface through which the view reaches its owner, so that the view
// knows nothing of the frame.
#pragma once

#include <string_view>

namespace zelvo {

class ViewEvents {
 public:
  virtual ~ViewEvents() = default;

  // The page's title.
  virtual void TitleChanged(std::u16string_view title) = 0;
  // What the page says of the link under the pointer and the like; empty
  // when it has nothing to say.
  virtual void StatusTextChanged(std::u16string_view text) = 0;
  // Whether the view can go back or forward may have changed.
  virtual void HistoryChanged() = 0;
  // The window is to close, once the event at hand has been handled.
  virtual void CloseRequested() = 0;
  // The page is to be printed, once the event at hand has been handled.
  virtual void PrintRequested() = 0;
};

}  // namespace zelvo
