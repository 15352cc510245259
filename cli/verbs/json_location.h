// Where things are in a JSON text, for messages: the line and column of a
// byte, and the byte where the value at a path begins.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::verbs {

struct TextPosition {
  size_t line = 1;    // from 1
  size_t column = 1;  // from 1, in characters
};

// The position of the byte at `offset` in UTF-8 `text`.
TextPosition PositionOf(std::string_view text, size_t offset);

// The offset of the first byte of the value at `path` (member names and
// array indexes in decimal, from the top), when the text holds it.
std::optional<size_t> ValueOffset(std::string_view text, const std::vector<std::string>& path);

}  // namespace zelvo::verbs
