// Keys chosen by a pattern, as a shell chooses file names: * any run of
// characters, ? any one, [abc], [a-z] and [!a-z] one of a set or not; every
// other character itself, a to z matching either case (as keys are found).
#pragma once

#include <string_view>

namespace zelvo::verbs {

bool KeyMatches(std::u16string_view pattern, std::u16string_view key);

}  // namespace zelvo::verbs
