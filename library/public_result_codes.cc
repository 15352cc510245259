// zelvo.h gives C callers the engine's result codes and buffer size as
// macros; these keep the two the same.
#include "engine/command_engine.h"
#include "engine/result_code.h"
#include "zelvo.h"

namespace zelvo {

static_assert(ZELVO_OUTPUT_CAPACITY == kOutputCapacity);
static_assert(ZELVO_OK == result::kSuccess);
// Every row of the list against the header's macro of that name.
#define ZELVO_RESULT(name, macro, number, text) \
  static_assert(macro == result::name, #macro " differs from the engine's " #name);
#include "engine/result_codes.inc"
#undef ZELVO_RESULT

}  // namespace zelvo
