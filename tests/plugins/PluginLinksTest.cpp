// Every shop's real page parsers, fed a hostile link where the shop writes an offer's link or a
// further result page's: the address stays on the shop's host, and a link of another scheme
// names no page.

#include "plugins/CKModelcarsPlugin.h"
#include "plugins/CarmodelItNewPlugin.h"
#include "plugins/FoxtoysPlugin.h"
#include "plugins/MiniKolesoPlugin.h"
#include "plugins/ModelCarWorldPlugin.h"
#include "plugins/ModelCarsHeritagePlugin.h"
#include "plugins/ModelissimoPlugin.h"
#include "plugins/RecogniserHelpers.h"
#include "plugins/RitmonexxPlugin.h"
#include "plugins/SattlerCollectingPlugin.h"
#include "plugins/TacotPlugin.h"
#include "support/PluginTestKit.h"
#include "util/Utf16Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace ortelan::test {
namespace {

// One shop: a page with a single offer and a page with a single page-list link, each with
// "{href}" where the link goes. A shop whose address is not taken from a link there has none:
// ModelCarWorld and Modelissimo make the offer's address from its number, Tacot its further
// pages from the numbers of a drop-down.
struct TShopPages {
    const char* Shop;
    std::u16string_view Site;
    std::function<std::unique_ptr<TPlugin>()> Make;
    std::u16string_view OfferPage;
    std::u16string_view PageListPage;
};

template <typename TShop> std::unique_ptr<TPlugin> Make() {
    return std::make_unique<TShop>();
}

const TShopPages Shops[] = {
    {"CKModelcars", TCKModelcarsPlugin::SiteAddress, Make<TCKModelcarsPlugin>,
     u"<div class=div_liste><div class=div_liste_punkt><a href=\"{href}\">x</a><h2>T</h2></div>",
     u"<div class=div_seitenzahlen_seite><a href=\"{href}\">2</a>"},
    {"CarmodelItNew", TCarmodelItNewPlugin::SiteAddress, Make<TCarmodelItNewPlugin>,
     u"<div class=product><a href=\"{href}\">x</a></div>",
     u"<td><a class=pageNavigationLink href=\"{href}\">2</a></td>"},
    {"Foxtoys", TFoxtoysPlugin::SiteAddress, Make<TFoxtoysPlugin>,
     u"<form name=Form1><h2><a href=\"{href}\">T</a></h2>",
     u"<div class=paging><a class=pageSel href=\"{href}\">2</a></div>"},
    {"MiniKoleso", TMiniKolesoPlugin::SiteAddress, Make<TMiniKolesoPlugin>,
     u"<table class=productListing><tr><td class=productListing-data>"
     u"<a class=image-preview href=\"{href}\"><img src=i.jpg></a></td></tr></table>",
     u"<a class=list_page href=\"{href}\">2</a>"},
    {"ModelCarWorld", TModelCarWorldPlugin::SiteAddress, Make<TModelCarWorldPlugin>, u"",
     u"<table class=searchmenubox><a href=\"{href}\">2</a>"},
    {"ModelCarsHeritage", TModelCarsHeritagePlugin::SiteAddress, Make<TModelCarsHeritagePlugin>,
     u"", u"<br><a href=p1>1</a><a href=\"{href}\">2</a><table>"},
    {"Modelissimo", TModelissimoPlugin::SiteAddress, Make<TModelissimoPlugin>, u"",
     u"<span class=h4>Weitere Modelle finden</span><a href=\"{href}\">2</a>"},
    {"Ritmonexx", TRitmonexxPlugin::SiteAddress, Make<TRitmonexxPlugin>,
     u"<table class=productListing><tr><td><table><tr><td><a href=p1><img src=i.jpg></a>"
     u"<a href=\"{href}\">Model</a></td></tr></table></td></tr></table>",
     u"<td><a class=pageResults title=\"Страница 2\" "
     u"href=\"{href}\">2</a></td>"},
    {"SattlerCollecting", TSattlerCollectingPlugin::SiteAddress, Make<TSattlerCollectingPlugin>,
     u"<table><tr><td><font class=maintext_bold>T</font><a href=\"{href}\">x</a></td></tr>"
     u"</table>",
     u"<a class=maintext_u href=first>1</a><a class=maintext_u href=\"{href}\">2</a>"},
    {"Tacot", TTacotPlugin::SiteAddress, Make<TTacotPlugin>,
     u"<table><tbody><tr><td class=marque><a class=lien-article href=\"{href}\">A</a></td>"
     u"<td class=designation>C</td></tr></tbody></table>",
     u""},
};

// Links that, glued to the shop's address, would name a user of another host, extend the
// host's name, or leave it the way a browser reads "\".
constexpr std::u16string_view HostileLinks[] = {
    u"@evil.example/p",   u":x@evil.example/p",  u".attacker.example/d", u"\\evil.example/p",
    u"/\\evil.example/p", u"\\\\evil.example/p", u"&#64;evil.example/p", u" \t@evil.example/p",
};

constexpr std::u16string_view OtherSchemes[] = {u"javascript:alert(1)", u"JavaScript:void(0)",
                                                u"mailto:shop@example.com", u"data:text/html,x"};

TStringList Page(std::u16string_view APage, std::u16string_view AHref) {
    return TStringList{plugin::ReplaceAll(APage, u"{href}", AHref)};
}

bool OnTheShopsHost(std::u16string_view AAddress, std::u16string_view ASite) {
    return AAddress.starts_with(std::u16string(ASite) + u"/");
}

TEST(PluginLinks, AnOffersLinkStaysOnTheShopsHost) {
    for (const TShopPages& shop : Shops) {
        if (shop.OfferPage.empty()) {
            continue;
        }
        for (const std::u16string_view href : HostileLinks) {
            SCOPED_TRACE(std::string(shop.Shop) + " " + ToUtf8(href));
            const std::unique_ptr<TPlugin> plugin = shop.Make();
            const auto items = ParseContent(*plugin, Page(shop.OfferPage, href));
            ASSERT_EQ(items.size(), 1u);
            EXPECT_TRUE(OnTheShopsHost(items[0].URL, shop.Site)) << ToUtf8(items[0].URL);
        }
    }
}

TEST(PluginLinks, APageListLinkStaysOnTheShopsHost) {
    for (const TShopPages& shop : Shops) {
        if (shop.PageListPage.empty()) {
            continue;
        }
        for (const std::u16string_view href : HostileLinks) {
            SCOPED_TRACE(std::string(shop.Shop) + " " + ToUtf8(href));
            const std::unique_ptr<TPlugin> plugin = shop.Make();
            const TStringList pages = ParsePageList(*plugin, Page(shop.PageListPage, href));
            ASSERT_EQ(pages.Count(), 1);
            EXPECT_TRUE(OnTheShopsHost(pages[0], shop.Site)) << ToUtf8(pages[0]);
        }
    }
}

TEST(PluginLinks, ALinkOfAnotherSchemeNamesNoPage) {
    for (const TShopPages& shop : Shops) {
        if (shop.PageListPage.empty()) {
            continue;
        }
        for (const std::u16string_view href : OtherSchemes) {
            SCOPED_TRACE(std::string(shop.Shop) + " " + ToUtf8(href));
            const std::unique_ptr<TPlugin> plugin = shop.Make();
            EXPECT_EQ(ParsePageList(*plugin, Page(shop.PageListPage, href)).Count(), 0);
        }
    }
}

// The offer keeps its row, without an address. Sattler's offer address is assembled from the
// link's parameters, whatever its scheme, so it is no case here.
TEST(PluginLinks, AnOfferLinkOfAnotherSchemeGivesNoAddress) {
    for (const TShopPages& shop : Shops) {
        if (shop.OfferPage.empty() || std::string_view(shop.Shop) == "SattlerCollecting") {
            continue;
        }
        for (const std::u16string_view href : OtherSchemes) {
            SCOPED_TRACE(std::string(shop.Shop) + " " + ToUtf8(href));
            const std::unique_ptr<TPlugin> plugin = shop.Make();
            const auto items = ParseContent(*plugin, Page(shop.OfferPage, href));
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].URL, u"");
        }
    }
}

} // namespace
} // namespace ortelan::test
