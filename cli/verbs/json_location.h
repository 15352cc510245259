// Where a byte is in a text, for messages about a JSON document.
#pragma once

#include <cstddef>
#include <string_view>

namespace zelvo::verbs {

struct TextPosition {
  size_t line = 1;    // from 1
  size_t column = 1;  // from 1, in characters
};

// The position of the byte at `offset` in UTF-8 `text`.
TextPosition PositionOf(std::string_view text, size_t offset);

}  // namespace zelvo::verbs
