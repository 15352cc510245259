#include "cli/verbs/json_text.h"

#include "engine/text.h"

namespace zelvo::verbs {

void PrintJson(const Json& value, std::ostream& out) { out << value.dump(2) << '\n'; }

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool IsWellFormed(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
      return false;
    }
  }
  return true;
}

// A text as a store can hold it: no U+0000, which ends a stored text.
std::optional<std::u16string> Storable(std::u16string text, std::string* problem) {
  if (text.find(u'\0') == std::u16string::npos) return text;
  *problem = "a text cannot hold U+0000";
  return std::nullopt;
}

}  // namespace

Json TextToJson(std::u16string_view text) {
  if (IsWellFormed(text)) return Utf16ToUtf8(text);
  std::string hex;
  for (char16_t unit : text) {
    for (unsigned shift : {4u, 0u, 12u, 8u}) hex.push_back(kHexDigits[(unit >> shift) & 0xF]);
  }
  Json form = Json::object();
  form[kUtf16Member] = hex;
  return form;
}

Json ProfileValueToJson(const ProfileValue& value) {
  if (const auto* text = std::get_if<std::u16string>(&value)) return TextToJson(*text);
  if (const auto* number = std::get_if<int32_t>(&value)) return *number;
  return std::get<bool>(value);
}

std::optional<std::u16string> TextFromString(std::string_view utf8, std::string* problem) {
  return Storable(Utf8ToUtf16(utf8), problem);
}

std::optional<std::u16string> TextFromHex(std::string_view hex, std::string* problem) {
  std::u16string text;
  bool digits_sound = hex.size() % 4 == 0;
  for (size_t i = 0; digits_sound && i < hex.size(); i += 4) {
    int digits[4] = {};
    for (int d = 0; d < 4; ++d)
      digits_sound =
          digits_sound && (digits[d] = HexDigitValue(static_cast<unsigned char>(hex[i + d]))) >= 0;
    // Little-endian: the low byte's two digits come first.
    if (digits_sound) {
      text.push_back(
          static_cast<char16_t>(digits[0] << 4 | digits[1] | digits[2] << 12 | digits[3] << 8));
    }
  }
  if (!digits_sound) {
    *problem = "\"utf16le\" must hold four hexadecimal digits for each UTF-16 code unit";
    return std::nullopt;
  }
  return Storable(std::move(text), problem);
}

}  // namespace zelvo::verbs
