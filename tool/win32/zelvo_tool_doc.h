// The document of the single window: it holds only the title of the page
// shown, and is never loaded or saved.
#pragma once

#include <string>
#include <string_view>

class ZelvoToolDoc {
 public:
  const std::u16string& title() const { return title_; }
  void SetTitle(std::u16string_view title) { title_ = title; }

 private:
  std::u16string title_;
};
