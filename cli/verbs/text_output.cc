#include "cli/verbs/text_output.h"

#include "cli/verbs/json_text.h"
#include "cli/verbs/text_line.h"
#include "engine/text.h"

namespace zelvo::verbs {

void PrintTexts(const std::vector<std::u16string>& texts, const VerbArguments& arguments,
                std::ostream& out) {
  if (arguments.Has("--json")) {
    Json array = Json::array();
    for (const std::u16string& text : texts) array.push_back(TextToJson(text));
    PrintJson(array, out);
  } else if (arguments.Has("-0")) {
    for (const std::u16string& text : texts) out << Utf16ToUtf8(text) << '\0';
  } else {
    for (const std::u16string& text : texts) out << TextLine(text) << '\n';
  }
}

}  // namespace zelvo::verbs
