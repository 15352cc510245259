// The verbs' JSON: how it is printed, and stored texts in it. A text of
// well-formed UTF-16 is a JSON string. A text that is not (a surrogate that is not one of a pair,
// which the stores can hold but a JSON string cannot carry) is the object
// {"utf16le": "<its UTF-16LE bytes in hexadecimal>"}, so that it comes back
// exactly.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/stores.h"

namespace zelvo::verbs {

// JSON values with their members in the order written.
using Json = nlohmann::ordered_json;

// Prints `value` indented by two, UTF-8 as it is, ending in a line end.
void PrintJson(const Json& value, std::ostream& out);

Json TextToJson(std::u16string_view text);
// A profile field's value: a text as above, a number, true or false.
Json ProfileValueToJson(const ProfileValue& value);

// The member of the object form.
inline constexpr char kUtf16Member[] = "utf16le";

// The text of a JSON string's UTF-8, and of the object form's hexadecimal;
// nullopt with why in `*problem` when the hexadecimal is not four digits a
// code unit, or the text holds U+0000, which no stored text can hold.
std::optional<std::u16string> TextFromString(std::string_view utf8, std::string* problem);
std::optional<std::u16string> TextFromHex(std::string_view hex, std::string* problem);

}  // namespace zelvo::verbs
