#pragma once
// The one way an address taken from a shop's page (an offer's link, a further result page, an
// address a plugin assembles from a page's parts) becomes one that page loading may request and
// the window may open. Stateless; any thread may call it, and none fails.

#include <string>
#include <string_view>

namespace ortelan {

// The address AHref, a link on one of the site's pages, names; empty when it names nothing that
// may be loaded or opened. ASiteAddress is the site's scheme and host without a trailing slash
// ("http://www.shop.ru"); the shops' result pages live at its root, which is therefore the base
// of every relative link. The link is read as a browser reads an attribute value: character
// references decoded, surrounding blanks and inner tabs and line breaks dropped. An absolute
// http or https link stays as the page wrote it; any other scheme names nothing; whatever else
// the page wrote follows the site's address after a "/", so it can never become part of the
// site's host or user name. "%" is left alone, percent escapes and "%s" placeholders alike.
std::u16string ResolveLink(std::u16string_view ASiteAddress, std::u16string_view AHref);

} // namespace ortelan
