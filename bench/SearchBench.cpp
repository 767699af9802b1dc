// The whole search against the stand-in shops: how much the program adds to the time the design
// itself imposes (the 100 ms pause after each further page), and how long a page takes from its
// last byte to its rows in a result view.

#include "core/MainThreadDispatcher.h"
#include "core/SearchControl.h"
#include "engine/plugin/PageParsers.h"
#include "plugins/ShopRegistry.h"
#include "support/PluginTestKit.h"
#include "support/SearchHarness.h"
#include "support/StandInSites.h"
#include "util/PageText.h"
#include "util/Utf16Text.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string_view>
#include <thread>

namespace ortelan::test {
namespace {

using Clock = std::chrono::steady_clock;

// Result pages after the first: each is followed by one pause.
int FurtherPages(const std::vector<TReceivedRequest>& requests,
                 const std::vector<TStandInSite>& sites) {
    int pages = 0;
    for (const TReceivedRequest& request : requests) {
        const TStandInSite* site = ServedStandInSite(sites, request);
        if (site != nullptr && site->File != "search-page1.html" &&
            site->File != "language-page.html") {
            ++pages;
        }
    }
    return pages;
}

// One search of the ticked shops (every shop, or the one named) and its wall time.
double SearchSeconds(TStandInShops& shops, std::chrono::milliseconds pause, int shopsAtOnce,
                     std::string_view onlyShop = {}) {
    std::vector<TShopPlugin> plugins = CreateShopPluginsInListOrder();
    std::vector<TPlugin*> rows;
    for (TShopPlugin& shop : plugins) {
        shop.Plugin->SetEnabled(onlyShop.empty() || shop.ID == onlyShop);
        rows.push_back(shop.Plugin.get());
    }
    TSearchSettings settings;
    settings.Loader.Environment = shops.Environment();
    settings.PagePause = pause;
    settings.ShopsAtOnce = shopsAtOnce;
    TSearchHarness harness(rows, settings);
    const auto started = Clock::now();
    harness.Search(u"porsche", std::chrono::minutes(2));
    return std::chrono::duration<double>(Clock::now() - started).count();
}

constexpr int SideBySide = 0;
constexpr int OneAfterAnother = 1;

// A ten-shop search with the designed pause, and the same without it: the difference is what
// the pauses cost, the rest is the program (loopback shops answer at once). Argument: how many
// shops at once (0: all side by side; 1: one after another).
void BM_TenShopSearch(benchmark::State& state) {
    const int shopsAtOnce = static_cast<int>(state.range(0));
    const std::vector<TStandInSite> sites = ReadStandInSites(StandInSitesPath());
    TStandInShops shops(StandInHosts(sites));
    ServeStandInSites(shops, sites);
    double withPause = 0;
    double withoutPause = 0;
    int further = 0;
    for (auto _ : state) {
        shops.ClearRequests();
        withPause = SearchSeconds(shops, std::chrono::milliseconds(100), shopsAtOnce);
        further = FurtherPages(shops.Requests(), sites);
        withoutPause = SearchSeconds(shops, std::chrono::milliseconds(0), shopsAtOnce);
        state.SetIterationTime(withPause);
    }
    // The pause is skipped after a page that ends a shop's search early, so the pauses' cost is
    // measured (with minus without) rather than counted.
    const double pauses = withPause - withoutPause;
    state.counters["further_pages"] = further;
    state.counters["wall_s"] = withPause;
    state.counters["pauses_s"] = pauses;
    state.counters["own_s"] = withoutPause;
    state.counters["own_pct_of_pauses"] = 100.0 * withoutPause / pauses;
}
BENCHMARK(BM_TenShopSearch)
    ->Arg(OneAfterAnother)
    ->Arg(SideBySide)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Shops far away: every answer of the stand-ins waits the argument's milliseconds. The whole
// search side by side against its slowest shop searched alone, and against the same search one
// shop after another.
void BM_ShopsFarAway(benchmark::State& state) {
    const std::chrono::milliseconds latency(state.range(0));
    const std::vector<TStandInSite> sites = ReadStandInSites(StandInSitesPath());
    TStandInShops shops(StandInHosts(sites));
    ServeStandInSites(shops, sites);
    shops.SetLatency(latency);
    const std::chrono::milliseconds pause(100);
    double whole = 0;
    double slowest = 0;
    double sequential = 0;
    for (auto _ : state) {
        whole = SearchSeconds(shops, pause, SideBySide);
        slowest = 0;
        for (const TShopPlugin& shop : CreateShopPluginsInListOrder()) {
            slowest = std::max(slowest, SearchSeconds(shops, pause, SideBySide, shop.ID));
        }
        sequential = SearchSeconds(shops, pause, OneAfterAnother);
        state.SetIterationTime(whole);
    }
    state.counters["whole_s"] = whole;
    state.counters["slowest_shop_s"] = slowest;
    state.counters["whole_per_slowest"] = whole / slowest;
    state.counters["one_after_another_s"] = sequential;
}
BENCHMARK(BM_ShopsFarAway)
    ->Arg(300)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// From a page's last byte to its rows: decoding into lines, the content pass, the hop to the
// main thread and the batch into a view.
void BM_PageToRows(benchmark::State& state) {
    struct TPage {
        std::string Bytes;
        TPlugin* Plugin;
    };
    std::vector<TShopPlugin> plugins = CreateShopPlugins();
    std::vector<TPage> pages;
    for (const TStandInSite& site : ReadStandInSites(StandInSitesPath())) {
        if (site.File != "language-page.html") {
            pages.push_back({FixtureBytes(site.Shop, site.File),
                             FindShop(plugins, FromAscii(site.Shop))->Plugin.get()});
        }
    }
    TQueueDispatcher dispatcher;
    TRecordingView view;
    TShopItemsViews views;
    views.Add(&view);
    for (auto _ : state) {
        for (const TPage& page : pages) {
            bool delivered = false; // written and read on this (the main) thread only
            std::thread worker([&] {
                TContentParser parser;
                parser.Execute(*page.Plugin, BytesToLines(page.Bytes));
                dispatcher.Synchronize([&] {
                    TSearchControl::ProcessResults(parser.Items(), views, u"http://x/");
                    delivered = true;
                });
            });
            while (!delivered) {
                dispatcher.WaitAndProcess(std::chrono::milliseconds(1));
            }
            worker.join();
        }
        view.ClearView();
        view.Batches.clear();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pages.size()));
    state.counters["per_page_us"] = benchmark::Counter(
        static_cast<double>(state.iterations() * static_cast<std::int64_t>(pages.size())),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageToRows)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ortelan::test
