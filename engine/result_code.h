// The result codes of every command and the texts under which they are
// reported. The numbers are part of the public interface and never change.
#pragma once

#include <cstdint>

namespace zelvo {

namespace result {
constexpr int32_t kSuccess = 0;
constexpr int32_t kEndOfFile = 10;  // internal status of the file reader only
#define ZELVO_RESULT(name, macro, number, text) constexpr int32_t name = number;
#include "engine/result_codes.inc"
#undef ZELVO_RESULT
}  // namespace result

// The English text of a result code, or "" for a code that has none (0, 10
// and every code outside the table). The desktop tool translates these texts.
const char* ResultText(int32_t code);

}  // namespace zelvo
