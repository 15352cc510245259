// The flags of the ANSI conversions for each kind of code page: code pages
// that refuse the usual flags (UTF-8 among them, which a host may choose
// for itself) must get none they refuse, or every conversion fails.
#include <windows.h>

#include <gtest/gtest.h>

#include "engine/platform/win32/win32_platform.h"

namespace zelvo {
namespace {

TEST(CodePageFlagsTest, EachCodePageGetsOnlyFlagsItTakes) {
  const CodePageFlags usual = {MB_PRECOMPOSED | MB_ERR_INVALID_CHARS, WC_NO_BEST_FIT_CHARS, true};
  const CodePageFlags checked = {MB_ERR_INVALID_CHARS, WC_ERR_INVALID_CHARS, false};
  const CodePageFlags none = {0, 0, false};
  const std::pair<unsigned, CodePageFlags> rows[] = {
      {1252, usual},    {932, usual},  {936, usual},  {65001, checked},
      {54936, checked}, {50220, none}, {50229, none}, {52936, none},
      {57002, none},    {57011, none}, {65000, none}, {42, none},
  };
  for (const auto& [code_page, flags] : rows) {
    EXPECT_EQ(ConversionFlags(code_page), flags) << code_page;
    // The system takes what was chosen: a conversion with these flags works.
    if (!::IsValidCodePage(code_page)) continue;
    wchar_t wide[4] = {};
    EXPECT_GT(::MultiByteToWideChar(code_page, flags.to_wide, "ab", 2, wide, 4), 0) << code_page;
    char narrow[16] = {};
    BOOL lacking = FALSE;
    EXPECT_GT(::WideCharToMultiByte(code_page, flags.from_wide, L"ab", 2, narrow, sizeof narrow,
                                    nullptr, flags.tells_lacking_characters ? &lacking : nullptr),
              0)
        << code_page;
  }
}

}  // namespace
}  // namespace zelvo
