#include "cli/verbs/text_line.h"

#include <cstdio>
#include <utility>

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

namespace {

// Bytes as TextLine writes a text, each byte that is not part of a
// well-formed UTF-8 sequence as \xNN; a backslash itself or escaped.
std::string BytesLine(std::string_view name, bool escape_backslash) {
  std::string line;
  std::u16string run;
  for (size_t i = 0; i < name.size();) {
    char32_t c = 0;
    const size_t length = TakeUtf8(name.substr(i), &c);
    if (c == '\\' && length == 1 && !escape_backslash) {
      line += TextLine(run) + '\\';
      run.clear();
      ++i;
      continue;
    }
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

}  // namespace

std::string FileNameLine(std::string_view name) { return BytesLine(name, false); }

std::string AnswerLine(std::string_view answer) { return BytesLine(answer, true); }

namespace {

// Unicode's format characters (general category Cf), as ranges.
constexpr std::pair<char32_t, char32_t> kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

}  // namespace

bool MustEscape(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) return true;
  if (c >= 0xD800 && c <= 0xDFFF) return true;
  for (const auto& [first, last] : kFormatCharacters) {
    if (c >= first && c <= last) return true;
  }
  return false;
}

std::string TextLine(std::u16string_view text) {
  std::string line;
  line.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool pair = IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
    const char32_t c =
        pair ? 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00) : unit;
    if (unit == u'\\') {
      line += "\\\\";
    } else if (unit == u'\n') {
      line += "\\n";
    } else if (unit == u'\r') {
      line += "\\r";
    } else if (unit == u'\t') {
      line += "\\t";
    } else if (MustEscape(c)) {
      AppendEscape(unit, &line);
      if (pair) AppendEscape(text[i + 1], &line);
    } else if (unit < 0x80) {
      line.push_back(static_cast<char>(unit));
    } else {
      line += Utf16ToUtf8(text.substr(i, pair ? 2 : 1));
    }
    if (pair) ++i;
  }
  return line;
}

std::u16string TextOfLine(std::string_view line) {
  const std::u16string text = Utf8ToUtf16(line);
  std::u16string result;
  result.reserve(text.size());
  // The code unit of the four hexadecimal digits at `at`, or -1.
  const auto unit_at = [&](size_t at) {
    if (at + 4 > text.size()) return -1;
    int unit = 0;
    for (size_t i = at; i < at + 4; ++i) {
      const int digit = HexDigitValue(text[i]);
      if (digit < 0) return -1;
      unit = unit << 4 | digit;
    }
    return unit;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
    if (c != u'\\') {
      result.push_back(c);
    } else if (next == u'\\' || next == u'n' || next == u'r' || next == u't') {
      result.push_back(next == u'n' ? u'\n' : next == u'r' ? u'\r' : next == u't' ? u'\t' : u'\\');
      ++i;
    } else if (const int unit = next == u'u' ? unit_at(i + 2) : -1; unit >= 0) {
      result.push_back(static_cast<char16_t>(unit));
      i += 5;
    } else {
      result.push_back(c);
    }
  }
  return result;
}

}  // namespace zelvo::verbs
