#include "engine/result_code.h"

namespace zelvo {
namespace {

struct ResultTextRow {
  int32_t code;
  const char* text;
};

constexpr ResultTextRow kResultTexts[] = {
#define ZELVO_RESULT(name, macro, number, text) {number, text},
#include "engine/result_codes.inc"
#undef ZELVO_RESULT
};

}  // namespace

const char* ResultText(int32_t code) {
  for (const ResultTextRow& row : kResultTexts) {
    if (row.code == code) return row.text;
  }
  return "";
}

}  // namespace zelvo
