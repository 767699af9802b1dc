// What a search does with a result page, measured on real plugins: the page's bytes loaded as
// page loading loads them (BytesToLines), then the content pass of the shop's own plugin through
// the content parser, with every event bound to the plugin's hooks as a search binds them. The
// scanner benchmark's no-op handlers show what the scanner costs; this shows whether that
// saving reaches a search, where the plugins listen and copy what they need.
//
// Each page is made from the shop's fixture page: its offer blocks are repeated until the page
// is about 1 MiB, between the fixture's own head and foot, so the plugin reads a large page of
// its shop's layout and encoding (CK-Modelcars: div blocks, UTF-8 without a byte-order mark;
// Ritmonexx: table cells, Windows-1251). The pass must find every repeated offer, or the
// benchmark reports an error.

#include "engine/plugin/PageParsers.h"
#include "plugins/ShopRegistry.h"
#include "util/PageText.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ortelan {
namespace {

// A shop's fixture page and where its offer blocks lie: from the first Begin up to the first
// End after it.
struct TShopPage {
    std::u16string_view Shop;
    const char* Fixture;
    std::string_view Begin;
    std::string_view End;
};

constexpr TShopPage CKModelcarsPage{u"CKModelcars", "ckmodelcars/search-page1.html",
                                    "  <div class=\"div_liste_punkt\">",
                                    "</div>\n<div class=\"div_seitenzahlen\">"};
constexpr TShopPage RitmonexxPage{u"Ritmonexx", "ritmonexx/search-page1.html",
                                  "        <tr>\n          <td class=\"productListing-data\"",
                                  "      </table></td></tr>"};

constexpr std::size_t PageSize = 1 << 20;

std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(ORTELAN_FIXTURES_DIR) + "/" + name, std::ios::binary);
    if (!in) {
        throw std::runtime_error(std::string("cannot read fixture ") + name);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixture with its offer blocks repeated until the page is about PageSize bytes.
struct TLargePage {
    std::string Bytes;
    int Repeats = 0;
};

TLargePage MakeLargePage(const TShopPage& shop) {
    const std::string fixture = ReadFixture(shop.Fixture);
    const std::size_t begin = fixture.find(shop.Begin);
    const std::size_t end = fixture.find(shop.End, begin);
    if (begin == std::string::npos || end == std::string::npos) {
        throw std::runtime_error(std::string("no offer blocks in ") + shop.Fixture);
    }
    const std::string_view blocks = std::string_view(fixture).substr(begin, end - begin);
    TLargePage page;
    page.Bytes.assign(fixture, 0, begin);
    while (page.Bytes.size() + blocks.size() + (fixture.size() - end) <= PageSize) {
        page.Bytes += blocks;
        ++page.Repeats;
    }
    page.Bytes.append(fixture, end);
    return page;
}

// The offers one content pass finds in page.
int CountOffers(TPlugin& plugin, std::string_view page) {
    TContentParser parser;
    parser.Execute(plugin, BytesToLines(page));
    return parser.Items().Count();
}

// What a search does with a loaded page: the page's lines, its content pass, the lines freed.
int ContentPass(TContentParser& parser, TPlugin& plugin, std::string_view page) {
    const TStringList lines = BytesToLines(page);
    parser.Execute(plugin, lines);
    return parser.Items().Count();
}

// The timed body, out of line under a name of its own for bench/callgrind-scanner.sh.
[[gnu::noinline]] int TimedContentPass(TContentParser& parser, TPlugin& plugin,
                                       std::string_view page) {
    return ContentPass(parser, plugin, page);
}

void BM_ContentPass(benchmark::State& state, const TShopPage& shop) {
    const TLargePage page = MakeLargePage(shop);
    const std::vector<TShopPlugin> shops = CreateShopPlugins();
    TPlugin& plugin = *FindShop(shops, shop.Shop)->Plugin;
    // Every offer of the fixture lies in its blocks, so the large page holds them Repeats times.
    const int expected = CountOffers(plugin, ReadFixture(shop.Fixture)) * page.Repeats;
    // A search's content parser goes through page after page: the figure is that of a parser
    // that has read a page before, not of its first.
    TContentParser parser;
    ContentPass(parser, plugin, page.Bytes);
    int offers = 0;
    for (auto _ : state) {
        offers = TimedContentPass(parser, plugin, page.Bytes);
    }
    if (offers != expected) {
        state.SkipWithError("the content pass did not find every offer of the page");
    }
    state.counters["offers"] = offers;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.Bytes.size()));
}

BENCHMARK_CAPTURE(BM_ContentPass, CKModelcars, CKModelcarsPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContentPass, Ritmonexx, RitmonexxPage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ortelan
