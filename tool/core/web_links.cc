#include "tool/core/web_links.h"

#include <cstdint>
#include <cstdlib>

#include "engine/text.h"

namespace zelvo {
namespace {

struct LinkRow {
  std::u16string_view url;
  const char* standard_path;
  const char* alternative_path;
};

// `url` values, compared ignoring case, in this order.
constexpr LinkRow kLinkRows[] = {
    {u"support", "/MenuSupport.asp", "/support"},
    {u"webboard", "/webboard", "/forums"},
    {u"product", "/ProductPage.asp", "/products"},
};

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The maker's host and optional port, as configured.
std::string_view WebHostSetting() {
  const char* host = std::getenv("ZELVO_WEB_HOST");
  return host != nullptr && *host != '\0' ? host : ZELVO_WEB_HOST;
}

// The host of a "host[:port]" text, lower-cased; an IPv6 host keeps its
// brackets.
std::string HostWithoutPort(std::string_view host_and_port) {
  const size_t end =
      host_and_port.starts_with('[') ? host_and_port.find(']') + 1 : host_and_port.find(':');
  return LowerAscii(host_and_port.substr(0, end));
}

// The rest of `address` after "http://" or "https://" (any letter case);
// nothing for another scheme.
std::optional<std::string_view> AfterWebScheme(std::string_view address) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (address.size() >= scheme.size() && LowerAscii(address.substr(0, scheme.size())) == scheme) {
      return address.substr(scheme.size());
    }
  }
  return std::nullopt;
}

}  // namespace

std::string WebSiteBase() { return std::string("http://") + std::string(WebHostSetting()); }

bool IsMakersAddress(std::string_view address) {
  const std::optional<std::string_view> rest = AfterWebScheme(address);
  if (!rest) return false;
  // The authority ends where the path, the query or the fragment begins; a
  // backslash begins a path for the browsers too.
  const std::string_view authority = rest->substr(0, rest->find_first_of("/?#\\"));
  // Blanks and controls, which browsers drop or stop at, make the host
  // uncertain: such an address is no one's.
  for (const char c : authority) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  }
  const size_t at = authority.rfind('@');
  const std::string host =
      HostWithoutPort(at == std::string_view::npos ? authority : authority.substr(at + 1));
  const std::string maker = HostWithoutPort(WebHostSetting());
  return !maker.empty() &&
         (host == maker || (host.size() > maker.size() && host.ends_with("." + maker)));
}

LinkTarget ChooseLinkTarget(std::u16string_view url, bool alternative_links, bool from_web_page) {
  using Kind = LinkTarget::Kind;
  for (const LinkRow& row : kLinkRows) {
    if (AsciiEqualIgnoreCase(url, row.url)) {
      return {Kind::kWebWithForm,
              WebSiteBase() + (alternative_links ? row.alternative_path : row.standard_path)};
    }
  }
  if (url.find(u"http") == std::u16string_view::npos) return {};
  std::string address = Utf16ToUtf8(url);
  if (!from_web_page) return {Kind::kWebWithForm, std::move(address)};
  if (!AfterWebScheme(address)) return {};
  const Kind kind = IsMakersAddress(address) ? Kind::kWebWithForm : Kind::kWebPlain;
  return {kind, std::move(address)};
}

std::string MenuTargetAddress(MenuTarget target, bool alternative_links) {
  const char* path = "/default.aspx";
  switch (target) {
    case MenuTarget::kProductInfo:
      path = "/products.aspx";
      break;
    case MenuTarget::kSupport:
      path = "/support.aspx";
      break;
    case MenuTarget::kWebboard:
      path = alternative_links ? "/forums" : "/support.aspx";
      break;
    case MenuTarget::kHomePage:
      break;
  }
  return WebSiteBase() + path;
}

std::optional<std::string> LocalPageName(std::u16string_view url) {
  if (url.empty()) return "start";
  for (char16_t c : AsciiLower(url)) {
    // Letters and digits of any script, as a file name of a page may hold.
    if (!IsLetter(c) && !IsDigit(c) && c != u'-' && c != u'_') return std::nullopt;
  }
  return Utf16ToUtf8(AsciiLower(url));
}

WebRequest FormRequest(const std::string& address, const FormFields& fields, bool in_query,
                       Platform* platform) {
  if (in_query) return {QueryAddress(address, fields), {}, {}};
  return {address, kMultipartHeader, platform->WideToAnsi(MultipartBody(fields), SIZE_MAX)};
}

}  // namespace zelvo
