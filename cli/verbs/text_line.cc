#include "cli/verbs/text_line.h"

#include <cstdio>

#include "engine/text.h"

namespace zelvo::verbs {
namespace {

void AppendEscape(char16_t unit, std::string* line) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
  line->append(escape);
}

}  // namespace

std::string TextLine(std::u16string_view text) {
  std::string line;
  line.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      line += Utf16ToUtf8(text.substr(i, 2));
      ++i;
    } else if (unit == u'\\') {
      line += "\\\\";
    } else if (unit == u'\n') {
      line += "\\n";
    } else if (unit == u'\r') {
      line += "\\r";
    } else if (unit == u'\t') {
      line += "\\t";
    } else if (unit < 0x20 || unit == 0x7F || IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendEscape(unit, &line);
    } else if (unit < 0x80) {
      line.push_back(static_cast<char>(unit));
    } else {
      line += Utf16ToUtf8(text.substr(i, 1));
    }
  }
  return line;
}

}  // namespace zelvo::verbs
