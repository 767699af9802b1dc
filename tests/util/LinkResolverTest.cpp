// The link resolver: what every address taken from a shop's page becomes.

#include "util/LinkResolver.h"

#include "util/Utf16Text.h"

#include <gtest/gtest.h>

namespace ortelan {
namespace {

struct TLinkCase {
    std::u16string_view Href;
    std::u16string_view Address;
};

void ExpectResolved(std::u16string_view site, std::initializer_list<TLinkCase> cases) {
    for (const TLinkCase& c : cases) {
        EXPECT_EQ(ToUtf8(ResolveLink(site, c.Href)), ToUtf8(c.Address)) << ToUtf8(c.Href);
    }
}

constexpr std::u16string_view Site = u"http://www.shop.ru";

TEST(LinkResolver, RelativeLinksAreTakenFromTheSiteRoot) {
    ExpectResolved(Site, {
                             {u"/catalog/p1.html", u"http://www.shop.ru/catalog/p1.html"},
                             {u"/?keyword=a+b&page=2", u"http://www.shop.ru/?keyword=a+b&page=2"},
                             {u"/", u"http://www.shop.ru/"},
                             // A bare path, a query or a fragment alone: from the root as well.
                             {u"index.php?page=2", u"http://www.shop.ru/index.php?page=2"},
                             {u"?keyword=a&page=2", u"http://www.shop.ru/?keyword=a&page=2"},
                             {u"#top", u"http://www.shop.ru/#top"},
                             // A colon after a slash or after a digit names no scheme.
                             {u"a/b:c", u"http://www.shop.ru/a/b:c"},
                             {u"1:43/x", u"http://www.shop.ru/1:43/x"},
                             // Dot segments are the server's business, not rewritten here.
                             {u"/../f.php?a=1", u"http://www.shop.ru/../f.php?a=1"},
                             {u"../f.php", u"http://www.shop.ru/../f.php"},
                         });
    ExpectResolved(u"https://www.shop.de", {{u"p2", u"https://www.shop.de/p2"}});
}

TEST(LinkResolver, AProtocolRelativeLinkTakesTheSiteScheme) {
    ExpectResolved(Site, {{u"//cdn.shop.ru/p2", u"http://cdn.shop.ru/p2"}});
    ExpectResolved(u"https://www.shop.de", {{u"//cdn.shop.de/p2", u"https://cdn.shop.de/p2"}});
}

TEST(LinkResolver, TextAfterTheSiteNeverBecomesAUserNameOrAnotherHost) {
    ExpectResolved(
        Site, {
                  // User names: glued to the host, "@" would make the site a user of evil.example.
                  {u"@evil.example/p", u"http://www.shop.ru/@evil.example/p"},
                  {u":secret@evil.example/p", u"http://www.shop.ru/:secret@evil.example/p"},
                  {u"&#64;evil.example/p", u"http://www.shop.ru/@evil.example/p"},
                  {u" \t@evil.example/p", u"http://www.shop.ru/@evil.example/p"},
                  // Host extensions and ports.
                  {u".attacker.example/d", u"http://www.shop.ru/.attacker.example/d"},
                  {u"-attacker.example", u"http://www.shop.ru/-attacker.example"},
                  {u":8080/x", u"http://www.shop.ru/:8080/x"},
                  // "\" is "/" to a browser: it is written as one, but only after the site's own
                  // "/", so "/\host" and "\\host" stay paths of the site.
                  {u"\\evil.example", u"http://www.shop.ru/evil.example"},
                  {u"/\\evil.example", u"http://www.shop.ru//evil.example"},
                  {u"\\\\evil.example/p", u"http://www.shop.ru//evil.example/p"},
                  {u"\\/evil.example", u"http://www.shop.ru//evil.example"},
                  {u"/a\\b?q=c\\d#e\\f", u"http://www.shop.ru/a/b?q=c\\d#e\\f"},
              });
}

TEST(LinkResolver, CharacterReferencesAreDecodedAsInAnAttribute) {
    ExpectResolved(
        Site, {
                  {u"/p?a=1&amp;b=2", u"http://www.shop.ru/p?a=1&b=2"},
                  // Once: what a reference produced is not read again.
                  {u"/p?a=1&amp;amp;b=2", u"http://www.shop.ru/p?a=1&amp;b=2"},
                  {u"/p?a=&#38;&#x26;&#X26&#0038;x", u"http://www.shop.ru/p?a=&&&&x"},
                  // A name needs no ";" unless "=" or a letter or digit follows: query parameters
                  // that begin like a name stay.
                  {u"/p?a=1&copy=2", u"http://www.shop.ru/p?a=1&copy=2"},
                  {u"/p?a=1&notify=2&lt2", u"http://www.shop.ru/p?a=1&notify=2&lt2"},
                  {u"/p?a=1&amp", u"http://www.shop.ru/p?a=1&"},
                  {u"/p?a=&lt b&gt;&quot;", u"http://www.shop.ru/p?a=< b>\""},
                  // Latin-1 names give what their byte gives on a page read in the ANSI code page.
                  {u"/p?c=&copy;&copy-", u"http://www.shop.ru/p?c=\u00A9\u00A9-"},
                  // Unknown names and "&#" without digits stay as written.
                  {u"/p?a=&hellip;&#;&#x;&#xg&", u"http://www.shop.ru/p?a=&hellip;&#;&#x;&#xg&"},
                  // No character: U+FFFD. Past the Basic Multilingual Plane: a surrogate pair.
                  {u"/&#0;&#xD800;&#x110000;&#99999999999999999999;",
                   u"http://www.shop.ru/\uFFFD\uFFFD\uFFFD\uFFFD"},
                  {u"/&#x1F697;", u"http://www.shop.ru/\U0001F697"},
              });
}

TEST(LinkResolver, BlanksAroundAndBreaksInsideAreDropped) {
    ExpectResolved(Site, {
                             {u"  /a.html \r\n", u"http://www.shop.ru/a.html"},
                             {u"/a\tb\r\nc.html", u"http://www.shop.ru/abc.html"},
                             {u"&#32;/a&#10;b&#9;", u"http://www.shop.ru/ab"},
                             {u" http://www.shop.ru/x.html ", u"http://www.shop.ru/x.html"},
                             // Inner spaces stay: adding a page encodes them.
                             {u"/p?q=a b", u"http://www.shop.ru/p?q=a b"},
                             // Nothing left: no address.
                             {u"", u""},
                             {u" \t\r\n", u""},
                             {u"&#32;", u""},
                         });
}

TEST(LinkResolver, AbsoluteWebLinksStayExactly) {
    ExpectResolved(Site,
                   {
                       {u"http://www.shop.ru/?page=2", u"http://www.shop.ru/?page=2"},
                       {u"HTTPS://other.example/x", u"HTTPS://other.example/x"},
                       {u"hTtP://other.example/a%20b/../c?d=%zz#e",
                        u"hTtP://other.example/a%20b/../c?d=%zz#e"},
                       {u"https://other.example/p?a=1&amp;b=2", u"https://other.example/p?a=1&b=2"},
                   });
}

TEST(LinkResolver, OtherSchemesNameNothing) {
    ExpectResolved(Site, {
                             {u"javascript:alert(1)", u""},
                             {u"JavaScript:void(0)", u""},
                             {u"java\nscript:alert(1)", u""},
                             {u" \x01javascript:alert(1)", u""},
                             {u"javascript&#58;alert(1)", u""},
                             {u"&#106;avascript:alert(1)", u""},
                             {u"mailto:shop@shop.ru", u""},
                             {u"data:text/html,<b>x</b>", u""},
                             {u"file:///etc/passwd", u""},
                             {u"ftp://ftp.shop.ru/x", u""},
                             {u"tel:+7123", u""},
                             {u"x-app+1.2:y", u""},
                             {u"httpx://www.shop.ru/", u""},
                             // A web scheme without a host names nothing either.
                             {u"https:/", u""},
                             {u"http:", u""},
                             {u"http:page.html", u""},
                             {u"http:///page.html", u""},
                             {u"https://?q=1", u""},
                             {u"http:\\\\evil.example", u""},
                         });
}

TEST(LinkResolver, PlaceholdersAndPercentEscapesStay) {
    ExpectResolved(
        Site, {
                  {u"/search.php?page=2&q=%s", u"http://www.shop.ru/search.php?page=2&q=%s"},
                  {u"http://www.tacot.com/l.php?n=1&q=%s", u"http://www.tacot.com/l.php?n=1&q=%s"},
                  {u"/p?s=%9Akoda&t=%", u"http://www.shop.ru/p?s=%9Akoda&t=%"},
                  {u"main1.asp?Context=%\u043C%403%",
                   u"http://www.shop.ru/main1.asp?Context=%\u043C%403%"},
              });
}

} // namespace
} // namespace ortelan
