// ortelan-cli search over all ten shops at once, against the stand-in sites the offline demo
// serves: every offer checked against what the real parsers read from the pages the search
// asked for, and the search surviving shops that fail or stall, and an interrupt.

#include "app/cli/ItemJson.h"
#include "engine/plugin/PageParsers.h"
#include "plugins/ShopRegistry.h"
#include "support/PluginTestKit.h"
#include "support/StandInSites.h"
#include "support/TestEnvironment.h"
#include "support/TestProcess.h"
#include "util/Utf16Text.h"

#include <algorithm>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace ortelan::test {
namespace {

using ::testing::HasSubstr;

class AllShops : public ::testing::Test {
protected:
    AllShops() : Sites(ReadStandInSites(StandInSitesPath())), Shops(StandInHosts(Sites)) {
        ServeStandInSites(Shops, Sites);
    }

    std::vector<std::string> Environment(std::string readTimeout = "") const {
        TEnvironmentTable table = Shops.EnvironmentTable();
        if (!readTimeout.empty()) {
            table["ORTELAN_READ_TIMEOUT"] = readTimeout;
        }
        return EnvironmentLines(table);
    }

    std::vector<std::string> Command(const std::string& phrase, bool sequential = false) const {
        if (sequential) {
            return {ORTELAN_CLI_PATH, "search", "--json", "--sequential", phrase};
        }
        return {ORTELAN_CLI_PATH, "search", "--json", phrase};
    }

    // The expected offers as the command prints them.
    std::vector<std::string> ExpectedJsonLines() const {
        std::vector<TShopPlugin> plugins = CreateShopPlugins();
        const auto pluginFor = [&plugins](std::string_view shop) -> TPlugin* {
            const TShopPlugin* found = FindShop(plugins, FromAscii(shop));
            return found == nullptr ? nullptr : found->Plugin.get();
        };
        std::vector<std::string> lines;
        for (const TShopItem& item : ExpectedStandInItems(Shops.Requests(), Sites, pluginFor)) {
            lines.push_back(cli::ItemJson(item).Str());
        }
        return lines;
    }

    // Offers per shop name, from the JSON lines the command printed.
    static std::map<std::string, int> CountPerShop(const std::vector<std::string>& lines) {
        std::map<std::string, int> counts;
        for (const std::string& line : lines) {
            const std::size_t at = line.find(R"("ShopName":")");
            if (at != std::string::npos) {
                const std::size_t start = at + 12;
                ++counts[line.substr(start, line.find('"', start) - start)];
            }
        }
        return counts;
    }
    // Foxtoys' first result page opens AReached when asked and answers once ARelease opens (or
    // after 20 s), so an interrupt can be sent while it is held.
    void HoldFoxtoysFirstPage(TGate& AReached, TGate& ARelease) {
        TStandInPage held;
        held.Body = FixtureBytes("foxtoys", "search-page1.html");
        held.Source = FixturePath("foxtoys", "search-page1.html");
        held.BeforeAnswer = [&AReached, &ARelease] {
            AReached.Open();
            ARelease.WaitFor(std::chrono::seconds(20));
        };
        Shops.SetPage("www.foxtoys.cz", "/inshop/scripts/price_list.asp?Page=1&Search=porsche",
                      held);
    }

    std::vector<TStandInSite> Sites;
    TStandInShops Shops;
};

TEST_F(AllShops, EveryShopFindsItsOffersOnSeveralPages) {
    const TProcessResult result = RunProcess(Command("porsche"), Environment());
    ASSERT_EQ(result.ExitStatus, 0) << result.Err;
    const std::vector<std::string> printed = OutputLines(result.Out);
    EXPECT_EQ(printed, ExpectedJsonLines());

    const std::map<std::string, int> counts = CountPerShop(printed);
    EXPECT_EQ(counts.size(), 10U);
    for (const auto& [shop, count] : counts) {
        EXPECT_GE(count, 2) << shop;
    }
    // Every shop was asked for more than its first page.
    std::map<std::string, int> requestsPerHost;
    for (const TReceivedRequest& request : Shops.Requests()) {
        ++requestsPerHost[request.Host];
    }
    EXPECT_EQ(requestsPerHost.size(), 10U);
    for (const auto& [host, count] : requestsPerHost) {
        EXPECT_GE(count, 2) << host;
    }
    EXPECT_EQ(OutputLines(result.Err).back(),
              "Поиск завершён. Всего найдено моделей: " + std::to_string(printed.size()));
}

TEST_F(AllShops, FailingAndStallingShopsAreReportedAndTheOthersStillFound) {
    // CK-Modelcars answers its second page with an error; Tacot never answers its second page,
    // and the injected read time-out gives up on it.
    const std::string ckPage2 = "/en/eur/l/t-suche/k-alle/a-10008/s-2/?s=porsche+911";
    const std::string tacotPage2 = "/listings/recherche-mot-cle.php?nb_articles_par_page_listing="
                                   "50&n_page_listing=1&recherche_mot_cle=porsche";
    Shops.SetFailure("www.ck-modelcars.de", ckPage2, TFailure::Status500);
    Shops.SetFailure("www.tacot.com", tacotPage2, TFailure::Stall);
    const TProcessResult result = RunProcess(Command("porsche"), Environment("1"));

    EXPECT_EQ(result.ExitStatus, 2);
    EXPECT_THAT(result.Err, HasSubstr("; ошибки: CK-MODELCARS.DE, TACOT.COM"));
    EXPECT_THAT(result.Err, HasSubstr("ortelan-cli: CK-MODELCARS.DE: "));
    EXPECT_THAT(result.Err, HasSubstr("ortelan-cli: TACOT.COM: "));
    // The failed pages gave nothing, everything else arrived exactly.
    const std::vector<std::string> printed = OutputLines(result.Out);
    EXPECT_EQ(printed, ExpectedJsonLines());
    EXPECT_EQ(CountPerShop(printed).size(), 10U);
}

// Side by side, Ctrl-C stops every shop at once: what was printed is what the shops had handed
// over, in the one-after-another order, and the page held back gives nothing.
TEST_F(AllShops, InterruptStopsEveryShopAtOnce) {
    TGate reached;
    TGate release;
    HoldFoxtoysFirstPage(reached, release);

    TChildProcess child(Command("porsche"), Environment());
    ASSERT_TRUE(reached.WaitFor(std::chrono::seconds(30)));
    child.Signal(SIGINT);
    const TProcessResult result = child.Wait(std::chrono::seconds(5));
    release.Open();

    EXPECT_EQ(result.ExitStatus, 130);
    EXPECT_THAT(OutputLines(result.Err).back(), HasSubstr("Поиск прерван"));
    EXPECT_THAT(result.Err, ::testing::Not(HasSubstr("ortelan-cli: "))) << "no shop failed";
    const std::vector<std::string> printed = OutputLines(result.Out);
    EXPECT_FALSE(CountPerShop(printed).contains("FOXTOYS.CZ"));
    // Every printed offer is one the pages asked for hold, in their order: nothing invented,
    // nothing out of place.
    const std::vector<std::string> possible = ExpectedJsonLines();
    auto next = possible.begin();
    for (const std::string& line : printed) {
        next = std::find(next, possible.end(), line);
        ASSERT_NE(next, possible.end()) << line;
        ++next;
    }
}

// One after another (--sequential), Ctrl-C leaves every shop after the one being searched unasked.
TEST_F(AllShops, InterruptStopsTheSearchAndNoLaterShopIsAsked) {
    TGate reached;
    TGate release;
    HoldFoxtoysFirstPage(reached, release);

    TChildProcess child(Command("porsche", true), Environment());
    ASSERT_TRUE(reached.WaitFor(std::chrono::seconds(30)));
    child.Signal(SIGINT);
    // The interrupt stops the page being loaded: the command ends while the server still holds
    // the page (for 20 s), well within the 5 s it is given here.
    const TProcessResult result = child.Wait(std::chrono::seconds(5));
    release.Open();

    EXPECT_EQ(result.ExitStatus, 130);
    EXPECT_THAT(OutputLines(result.Err).back(), HasSubstr("Поиск прерван"));
    EXPECT_THAT(result.Err, ::testing::Not(HasSubstr("FOXTOYS.CZ:")))
        << "a cancel is not a failure";
    const std::map<std::string, int> counts = CountPerShop(OutputLines(result.Out));
    EXPECT_TRUE(counts.contains("CK-MODELCARS.DE"));
    EXPECT_FALSE(counts.contains("FOXTOYS.CZ")) << "the abandoned page gives no offers";
    // Neither Foxtoys' second page nor any shop after it in the list was asked.
    EXPECT_THAT(Shops.RequestedURLs(),
                ::testing::Not(::testing::Contains(
                    "http://www.foxtoys.cz/inshop/scripts/price_list.asp?Page=2&Search=porsche")));
    const std::vector<std::string> asked{"www.carmodel.it", "www.ck-modelcars.de",
                                         "www.foxtoys.cz"};
    for (const TReceivedRequest& request : Shops.Requests()) {
        EXPECT_THAT(asked, ::testing::Contains(request.Host));
    }
}

} // namespace
} // namespace ortelan::test
