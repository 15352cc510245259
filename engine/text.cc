/*
 * Text helpers for the engine's UTF-16 strings. Case changes and comparisons touch only A to Z and
 * a to z. Letter and digit tests beyond ASCII search sorted range tables through InRanges. The two
 * converters build their output one code point at a time with AppendUtf8 and AppendUtf16, and put
 * U+FFFD in place of any sequence they reject. DecimalValue reads a signed number and clamps it to
 * the 32-bit range.
 */
#include "engine/text.h"

#include <algorithm>
#include <limits>
#include <span>

#include "engine/letter_table.h"

namespace zelvo {
namespace {

// Needs the ranges sorted by first unit and not overlapping. upper_bound finds the first range
// starting above c, so only the range before it can hold c. With ranges 0x100-0x17F and
// 0x180-0x24F, c = 0x150 lands on the second range, the first is checked, and 0x150 <= 0x17F
// holds. A c below every range yields begin and false.
bool InRanges(std::span<const CodeUnitRange> ranges, char16_t c) {
  auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                             [](char16_t v, const CodeUnitRange& r) { return v < r.first; });
  return it != ranges.begin() && c <= std::prev(it)->last;
}

constexpr char16_t kReplacement = 0xFFFD;

// Picks one to four bytes by the size of cp and spreads its bits across them. U+00E9 gives 0xC3
// 0xA9, since 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29.
void AppendUtf8(uint32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void AppendUtf16(uint32_t cp, std::u16string* out) {
  if (cp < 0x10000) {
    out->push_back(static_cast<char16_t>(cp));
  } else {
    // A code point past the first plane becomes a surrogate pair. U+1F600 less 0x10000 is 0xF600,
    // whose high ten bits 0x3D and low ten bits 0x200 give 0xD83D 0xDE00.
    cp -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

std::u16string AsciiUpper(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = AsciiUpper(c);
  return out;
}

std::u16string AsciiLower(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = AsciiLower(c);
  return out;
}

bool AsciiEqualIgnoreCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return AsciiLower(x) == AsciiLower(y); });
}

bool HasAsciiLower(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; });
}

bool IsLetterBeyondAscii(char16_t c) { return InRanges(LetterRanges(), c); }
bool IsDigitBeyondAscii(char16_t c) { return InRanges(DigitRanges(), c); }

bool IsWhiteSpace(char16_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::u16string FromAscii(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const uint8_t lead = static_cast<uint8_t>(utf8[i]);
    // A continuation byte gets length 0 and is rejected as a lead, as do 0xC0 and 0xC1 (which
    // could only start overlong forms) and 0xF5 and above.
    size_t length = lead < 0x80                   ? 1
                    : lead >= 0xC2 && lead < 0xE0 ? 2
                    : lead >= 0xE0 && lead < 0xF0 ? 3
                    : lead >= 0xF0 && lead < 0xF5 ? 4
                                                  : 0;
    uint32_t cp = length == 1   ? lead
                  : length == 2 ? lead & 0x1F
                  : length == 3 ? lead & 0x0F
                                : lead & 0x07;
    bool valid = length != 0 && i + length <= utf8.size();
    // Stops at the first byte that is not a continuation. A sequence cut off by the end of input
    // fails the bound test before any byte past the end is read.
    for (size_t k = 1; valid && k < length; ++k) {
      const uint8_t next = static_cast<uint8_t>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Reject overlong forms, surrogates and values beyond U+10FFFF.
    if (valid && ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                  (cp >= 0xD800 && cp <= 0xDFFF))) {
      valid = false;
    }
    if (valid) {
      AppendUtf16(cp, &out);
      i += length;
    } else {
      // Only the lead byte is skipped, so the bytes after it are tried as leads again. A lone 0xE2
      // 0x82 at the end of input gives two U+FFFD.
      out.push_back(kReplacement);
      ++i;
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t c = utf16[i];
    if (IsHighSurrogate(c) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      // 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200, that is U+1F600.
      AppendUtf8(0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00), &out);
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      AppendUtf8(kReplacement, &out);
    } else {
      AppendUtf8(c, &out);
    }
  }
  return out;
}

std::u16string DecimalText(int64_t value) { return FromAscii(std::to_string(value)); }

int HexDigitValue(char16_t digit) {
  if (digit >= u'0' && digit <= u'9') return digit - u'0';
  if (digit >= u'a' && digit <= u'f') return digit - u'a' + 10;
  if (digit >= u'A' && digit <= u'F') return digit - u'A' + 10;
  return -1;
}

int32_t DecimalValue(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  // The magnitude stops growing just past the 32-bit range; the sign and the
  // clamp then give the nearest limit.
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - u'0');
    // Capping at kMax + 1 keeps the 64-bit magnitude from overflowing on any run of digits.
    if (magnitude > kMax + 1) magnitude = kMax + 1;
  }
  const int64_t number = negative ? -magnitude : magnitude;
  // For "-2147483649" the magnitude caps at 2147483648, and the sign makes it -2147483648, which
  // is kMin. "99999999999" caps the same way and clamps to 2147483647. Text with no digits, such
  // as "-", gives 0.
  return static_cast<int32_t>(number < kMin ? kMin : number > kMax ? kMax : number);
}

}  // namespace zelvo
