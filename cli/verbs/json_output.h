// How the verbs print JSON: indented by two, UTF-8 as it is, one value
// ending in a line end.
#pragma once

#include <ostream>

#include "cli/verbs/json_text.h"

namespace zelvo::verbs {

void PrintJson(const Json& value, std::ostream& out);

}  // namespace zelvo::verbs
