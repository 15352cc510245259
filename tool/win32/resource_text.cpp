#include "tool/win32/resource_text.h"

namespace zelvo {

std::wstring ToolModules::LoadText(UINT id) const {
  for (HINSTANCE module : {resources, instance}) {
    const wchar_t* text = nullptr;
    // With no buffer, the string in the module's resources itself.
    const int length = ::LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length > 0) return std::wstring(text, static_cast<size_t>(length));
  }
  return {};
}

}  // namespace zelvo
