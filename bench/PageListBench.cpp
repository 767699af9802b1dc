// The page-list pass over a hostile first page: Tacot's page-number drop-down with tens of
// thousands of options. Every option is a further page, so collecting them must stay linear in
// the page's size: double the options, double the time.

#include "engine/plugin/PageParsers.h"
#include "plugins/ShopRegistry.h"
#include "util/PageText.h"
#include "util/Utf16Text.h"

#include <benchmark/benchmark.h>
#include <string>

namespace ortelan {
namespace {

// Tacot's listing page with a drop-down of `options` pages, the first one selected.
std::string TacotPageWithOptions(int options) {
    std::string page = "<html><body><form>\n<select class=\"liste-n-pages\" name=\"page\">\n";
    page += "<option value=\"0\" selected=\"selected\">1</option>\n";
    for (int value = 1; value < options; ++value) {
        page += "<option value=\"" + std::to_string(value) + "\">" + std::to_string(value + 1) +
                "</option>\n";
    }
    return page + "</select></form></body></html>\n";
}

void BM_TacotPageList(benchmark::State& state) {
    const int options = static_cast<int>(state.range(0));
    const TStringList lines = BytesToLines(TacotPageWithOptions(options));
    std::vector<TShopPlugin> shops = CreateShopPlugins();
    TPlugin& tacot = *FindShop(shops, u"Tacot")->Plugin;
    TPageListParser parser;
    for (auto _ : state) {
        parser.Execute(tacot, lines);
        benchmark::DoNotOptimize(parser.Items().Count());
    }
    if (parser.Items().Count() != options - 1) {
        state.SkipWithError("the drop-down's pages were not all collected");
    }
    state.SetComplexityN(options);
    state.counters["pages"] = parser.Items().Count();
}
BENCHMARK(BM_TacotPageList)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
} // namespace ortelan
