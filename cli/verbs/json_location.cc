#include "cli/verbs/json_location.h"

#include <algorithm>

namespace zelvo::verbs {

TextPosition PositionOf(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  TextPosition position;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++position.line;
      position.column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++position.column;  // the first byte of a character
    }
  }
  return position;
}

}  // namespace zelvo::verbs
