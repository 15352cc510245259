#include "cli/verbs/user_file.h"

namespace zelvo::verbs {

std::string TooLargeReason(uint64_t max_bytes) {
  return "it is larger than " + std::to_string(max_bytes >> 20) + " MiB, more than it can hold";
}

}  // namespace zelvo::verbs
