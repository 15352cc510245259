// How the verbs print a stored text on a line of its own: UTF-8, with
// every character that would break the line or hide itself written as an
// escape, so that each line is exactly one text and can be read back.
//   \\  a backslash          \n  a line feed
//   \t  a tab                \r  a carriage return
//   \uXXXX  any other control character (U+0000 to U+001F, U+007F) and a
//           surrogate that is not one of a pair (the stores may hold one)
#pragma once

#include <string>
#include <string_view>

namespace zelvo::verbs {

std::string TextLine(std::u16string_view text);

// A file name, which may be any bytes, as TextLine writes a text: each
// sequence that is well-formed UTF-8 as that character, every other byte as
// \xNN.
std::string FileNameLine(std::string_view name);

}  // namespace zelvo::verbs
