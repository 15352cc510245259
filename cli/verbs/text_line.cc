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

// The length of the well-formed UTF-8 sequence at the front of `bytes`,
// and its character in `*c`; 0 when there is none.
size_t TakeUtf8(std::string_view bytes, char32_t* c) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    *c = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80, *c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, *c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, *c = lead & 0x07;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    *c = *c << 6 | (byte(i) & 0x3F);
  }
  const bool surrogate = *c >= 0xD800 && *c <= 0xDFFF;
  return *c < least || *c > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

std::string FileNameLine(std::string_view name) {
  std::string line;
  std::u16string run;
  for (size_t i = 0; i < name.size();) {
    char32_t c = 0;
    const size_t length = TakeUtf8(name.substr(i), &c);
    if (length == 0) {
      line += TextLine(run);
      run.clear();
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(name[i]));
      line += escape;
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      run.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      run.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      run.push_back(static_cast<char16_t>(c));
    }
    i += length;
  }
  return line + TextLine(run);
}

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
