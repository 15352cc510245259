// How a verb prints a list of texts (keys, values): as a JSON array with
// --json, each as it is and ended by a NUL byte with -0, else one a line
// with the escapes of text_line.h.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/verbs/verb.h"

namespace zelvo::verbs {

void PrintTexts(const std::vector<std::u16string>& texts, const VerbArguments& arguments,
                std::ostream& out);

}  // namespace zelvo::verbs
