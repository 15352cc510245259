// How zelvo prints a text that others chose (a stored text, a file name, a
// command's answer, an echo) on a line a person reads: UTF-8, with every
// character that would break the line, hide itself or steer the terminal
// written as an escape, so that each line is exactly one text, shows what
// is there, and can be given back to the verbs as it was printed.
//   \\  a backslash          \n  a line feed
//   \t  a tab                \r  a carriage return
//   \uXXXX  a code unit of any other control character (C0, DEL and the C1
//           controls U+0080 to U+009F, among them CSI and OSC), of a format
//           character (Unicode's Cf: bidirectional controls such as U+202E,
//           zero-width characters, the byte order mark), of a line or
//           paragraph separator, and a surrogate that is not one of a pair
//           (the stores may hold one); a character beyond U+FFFF as its
//           two surrogates
//   \xNN    a byte of a file name that is not UTF-8 (file names only)
#pragma once

#include <string>
#include <string_view>

namespace zelvo::verbs {

std::string TextLine(std::u16string_view text);

// Whether the character must be written as an escape.
bool MustEscape(char32_t c);

// The text that a TextLine of it printed: the escapes above read back (but
// \xNN, which no stored text holds); a backslash before anything else is
// taken as it is. So an operand may be given as a verb printed it.
std::u16string TextOfLine(std::string_view line);

// A file name or a path, which may be any bytes, as TextLine writes a text:
// each sequence that is well-formed UTF-8 as that character, every other
// byte as \xNN; but a backslash stays itself (a path is shown, never read
// back, and Windows separates its folders so).
std::string FileNameLine(std::string_view name);

// A command's answer (UTF-8, or the locale's bytes) as TextLine writes a
// text, every byte that is not UTF-8 as \xNN.
std::string AnswerLine(std::string_view answer);

}  // namespace zelvo::verbs
