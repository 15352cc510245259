// The host's character set is the system ANSI code page.
#include <windows.h>

#include "engine/platform/win32/win32_platform.h"
#include "engine/text.h"

namespace zelvo {

CodePageFlags ConversionFlags(unsigned code_page) {
  // UTF-8 and GB 18030 check what they convert, but take no other flag.
  if (code_page == CP_UTF8 || code_page == 54936) {
    return {MB_ERR_INVALID_CHARS, WC_ERR_INVALID_CHARS, false};
  }
  // The ISO 2022 and ISCII families, UTF-7 and symbols take none at all.
  const bool takes_none = (code_page >= 50220 && code_page <= 50229) || code_page == 52936 ||
                          (code_page >= 57002 && code_page <= 57011) || code_page == CP_UTF7 ||
                          code_page == CP_SYMBOL;
  if (takes_none) return {0, 0, false};
  return {MB_PRECOMPOSED | MB_ERR_INVALID_CHARS, WC_NO_BEST_FIT_CHARS, true};
}

bool Win32Platform::AnsiToWide(std::string_view ansi, std::u16string* wide) {
  wide->clear();
  if (ansi.empty()) return true;
  const DWORD flags = ConversionFlags(::GetACP()).to_wide;
  const int size = static_cast<int>(ansi.size());
  const int units = ::MultiByteToWideChar(CP_ACP, flags, ansi.data(), size, nullptr, 0);
  if (units <= 0) return false;
  std::wstring buffer(static_cast<size_t>(units), L'\0');
  if (::MultiByteToWideChar(CP_ACP, flags, ansi.data(), size, buffer.data(), units) != units)
    return false;
  wide->assign(buffer.begin(), buffer.end());
  return true;
}

AnsiCharacter ToAnsiCharacter(std::u16string_view text, size_t at) {
  const size_t units =
      at + 1 < text.size() && IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1]) ? 2 : 1;
  const wchar_t character[2] = {static_cast<wchar_t>(text[at]),
                                static_cast<wchar_t>(units == 2 ? text[at + 1] : 0)};
  char bytes[8];
  BOOL lacking = FALSE;
  const CodePageFlags flags = ConversionFlags(::GetACP());
  const int length = ::WideCharToMultiByte(CP_ACP, flags.from_wide, character,
                                           static_cast<int>(units), bytes, sizeof bytes, nullptr,
                                           flags.tells_lacking_characters ? &lacking : nullptr);
  if (length <= 0 || lacking) return {{}, units};
  return {std::string(bytes, static_cast<size_t>(length)), units};
}

std::string Win32Platform::WideToAnsi(std::u16string_view wide, size_t max_bytes) {
  std::string ansi;
  // One character at a time, so that the text is cut only between characters
  // and a character the code page lacks becomes '?' on its own.
  for (size_t i = 0; i < wide.size();) {
    const AnsiCharacter character = ToAnsiCharacter(wide, i);
    const std::string_view bytes =
        character.bytes.empty() ? std::string_view("?") : std::string_view(character.bytes);
    if (ansi.size() + bytes.size() > max_bytes) break;
    ansi += bytes;
    i += character.units;
  }
  return ansi;
}

}  // namespace zelvo
