#include "cli/verbs/json_text.h"

#include "engine/text.h"

namespace zelvo::verbs {
namespace {

constexpr char kUtf16Member[] = "utf16le";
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

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

std::optional<std::u16string> FromHex(const std::string& hex) {
  if (hex.size() % 4 != 0) return std::nullopt;
  std::u16string text;
  for (size_t i = 0; i < hex.size(); i += 4) {
    int digits[4];
    for (int d = 0; d < 4; ++d) {
      if ((digits[d] = HexValue(hex[i + d])) < 0) return std::nullopt;
    }
    // Little-endian: the low byte's two digits come first.
    text.push_back(
        static_cast<char16_t>(digits[0] << 4 | digits[1] | digits[2] << 12 | digits[3] << 8));
  }
  return text;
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

std::optional<std::u16string> TextFromJson(const Json& value, std::string* problem) {
  std::optional<std::u16string> text;
  if (value.is_string()) {
    text = Utf8ToUtf16(value.get_ref<const std::string&>());
  } else if (value.is_object() && value.size() == 1 && value.contains(kUtf16Member) &&
             value[kUtf16Member].is_string()) {
    text = FromHex(value[kUtf16Member].get_ref<const std::string&>());
    if (!text) {
      *problem = "\"utf16le\" must hold four hexadecimal digits for each UTF-16 code unit";
      return std::nullopt;
    }
  } else {
    *problem = "a text must be a string or {\"utf16le\": \"<hexadecimal>\"}";
    return std::nullopt;
  }
  if (text->find(u'\0') != std::u16string::npos) {
    *problem = "a text cannot hold U+0000";
    return std::nullopt;
  }
  return text;
}

}  // namespace zelvo::verbs
