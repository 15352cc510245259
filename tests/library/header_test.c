/* The public header compiles alone, as C, without warnings, and its entry
 * point types match the entry points. */
#include "zelvo.h"

int zelvo_header_test(void) {
  const ZelvoCommandWProc wide = ZelvoCommandW;
  const ZelvoCommandAProc ansi = ZelvoCommandA;
  zelvo_char16 output[ZELVO_OUTPUT_CAPACITY];
  char ansi_output[ZELVO_OUTPUT_CAPACITY];
  return wide(ZELVO_TEXT("GETDATA"), ZELVO_TEXT("datakey=k"), output) +
         ansi("GETDATA", "datakey=k", ansi_output);
}
