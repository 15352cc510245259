// Web links: the pages of the maker's web site that LINK and the Go To menu
// open, as requests with the form fields: a multipart POST, or in get mode a
// query.
#pragma once

#include <optional>
#include <string>

#include "engine/platform/platform.h"
#include "tool/core/form_fields.h"

namespace zelvo {

// What the view is to load: an address, and for a POST the extra header and
// the body bytes.
struct WebRequest {
  std::string address;
  std::string extra_header;  // "Name: value" lines, each ending in CR LF
  std::string body;          // empty: a plain GET
  bool operator==(const WebRequest&) const = default;
};

enum class MenuTarget { kProductInfo, kSupport, kWebboard, kHomePage };

// "http://" and the maker's host: $ZELVO_WEB_HOST (host and optional port)
// when set, else the host the tool was built with.
std::string WebSiteBase();

// What the `url` of a LINK opens.
struct LinkTarget {
  enum class Kind { kWebWithForm, kWebPlain, kLocalPage };
  Kind kind = Kind::kLocalPage;
  std::string address;  // the web address, for kWebWithForm and kWebPlain
  bool operator==(const LinkTarget&) const = default;
};

// The target of a LINK's `url`: a named page of the maker's site, or the
// value itself when it holds "http", opened with the form fields; anything
// else names a local page. A command that a web page passed (a "zvm:"
// link, `from_web_page`) may name any address, so it must not send the
// user's details anywhere: an address of its own opens only when it begins
// with "http://" or "https://", and with the form fields only on the maker's
// host or a name below it (any port); any other value names a local page.
LinkTarget ChooseLinkTarget(std::u16string_view url, bool alternative_links, bool from_web_page);

// Whether an "http://" or "https://" address is on the maker's host or a
// name below it, by its host as a URL parser reads it: what comes before an
// "@" is user information, and the path, query and fragment do not count.
bool IsMakersAddress(std::string_view address);

// The address of a Go To item, in the standard or the alternative link set.
std::string MenuTargetAddress(MenuTarget target, bool alternative_links);

// The name of the tool's own page that a `url` naming no web target asks
// for ("start" when empty, lower-cased); nothing when it cannot name a page.
std::optional<std::string> LocalPageName(std::u16string_view url);

// The request that opens `address` with the fields: `in_query` (the
// "ZelvoHttpGet" switch) a GET of the query address, else a multipart POST whose body is in the
// host's character set (as every other text of Zelvo).
WebRequest FormRequest(const std::string& address, const FormFields& fields, bool in_query,
                       Platform* platform);

}  // namespace zelvo
