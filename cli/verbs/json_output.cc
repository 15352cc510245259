#include "cli/verbs/json_output.h"

namespace zelvo::verbs {

void PrintJson(const Json& value, std::ostream& out) { out << value.dump(2) << '\n'; }

}  // namespace zelvo::verbs
