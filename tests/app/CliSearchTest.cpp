// ortelan-cli search as a user runs it: a separate process against stand-ins of the shops,
// with its exit status, its offers on standard output and its status lines on standard error.

#include "support/PluginTestKit.h"
#include "support/StandInShops.h"
#include "support/TestEnvironment.h"
#include "support/TestProcess.h"

#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace ortelan::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string Host = "www.ck-modelcars.de";
const std::string List = "/en/eur/l/t-suche/k-alle/a-10008/";
const std::string Site = "https://" + Host;

std::vector<std::string> SearchCommand(std::vector<std::string> arguments) {
    std::vector<std::string> command{ORTELAN_CLI_PATH, "search"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

class CliSearch : public ::testing::Test {
protected:
    CliSearch() {
        Shops.SetPageFromFile(Host, List + "?s=porsche+911",
                              FixturePath("ckmodelcars", "search-page1.html"));
        Shops.SetPageFromFile(Host, List + "s-2/?s=porsche+911",
                              FixturePath("ckmodelcars", "search-page2.html"));
        Shops.SetPageFromFile(Host, List + "s-3/?s=porsche+911",
                              FixturePath("ckmodelcars", "search-page3.html"));
    }

    // Only the stand-ins' address and certificate authority: no proxy of the machine applies.
    std::vector<std::string> Environment() const {
        return EnvironmentLines(Shops.EnvironmentTable());
    }

    TProcessResult Search(std::vector<std::string> arguments) const {
        return RunProcess(SearchCommand(std::move(arguments)), Environment());
    }

    TStandInShops Shops{{Host}};
};

TEST_F(CliSearch, PrintsEveryOfferAsJsonAndTheStatusLinesOnStandardError) {
    const TProcessResult result = Search({"--shop", "CKModelcars", "--json", "porsche 911"});
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    const std::vector<std::string> offers = OutputLines(result.Out);
    ASSERT_EQ(offers.size(), 5U) << result.Out;
    EXPECT_THAT(offers[0], HasSubstr(R"("ShopNumber":"400061")"));
    EXPECT_THAT(offers[0], HasSubstr(R"("ShopName":"CK-MODELCARS.DE")"));
    EXPECT_THAT(offers[1], HasSubstr("Weiß/Grün"));
    EXPECT_THAT(offers[4], HasSubstr(R"("ShopNumber":"40062")"));
    EXPECT_EQ(OutputLines(result.Err).front(), "Поиск моделей по строке 'porsche 911'...");
    EXPECT_EQ(OutputLines(result.Err).back(), "Поиск завершён. Всего найдено моделей: 5");
    EXPECT_EQ(Shops.RequestedURLs().size(), 3U);
}

TEST_F(CliSearch, AFailingPageIsReportedAndTheExitStatusSaysSo) {
    Shops.SetFailure(Host, List + "s-2/?s=porsche+911", TFailure::Status500);
    const TProcessResult result = Search({"--shop", "CK-MODELCARS.DE", "--json", "porsche 911"});
    EXPECT_EQ(result.ExitStatus, 2);
    // The first page's offers are kept; the failure is named in the final status and below it.
    EXPECT_EQ(OutputLines(result.Out).size(), 3U);
    EXPECT_THAT(result.Err, HasSubstr("Поиск завершён. Всего найдено моделей: 3; ошибки: "
                                      "CK-MODELCARS.DE"));
    EXPECT_THAT(result.Err, HasSubstr("ortelan-cli: CK-MODELCARS.DE: "));
}

TEST_F(CliSearch, InterruptCancelsTheSearchMidway) {
    TGate secondPageAsked;
    TGate release;
    TStandInPage held;
    held.Body = FixtureBytes("ckmodelcars", "search-page2.html");
    held.BeforeAnswer = [&] {
        secondPageAsked.Open();
        release.WaitFor(std::chrono::seconds(20));
    };
    Shops.SetPage(Host, List + "s-2/?s=porsche+911", std::move(held));

    TChildProcess child(SearchCommand({"--shop", "CKModelcars", "porsche 911"}), Environment());
    ASSERT_TRUE(secondPageAsked.WaitFor(std::chrono::seconds(20)));
    child.Signal(SIGINT);
    // The interrupt stops the page being loaded: the command ends while the server still holds
    // the page (for 20 s), well within the 5 s it is given here.
    const TProcessResult result = child.Wait(std::chrono::seconds(5));
    release.Open();

    EXPECT_EQ(result.ExitStatus, 130);
    EXPECT_THAT(result.Err, HasSubstr("Поиск прерван"));
    EXPECT_THAT(result.Err, Not(HasSubstr("ortelan-cli: CK-MODELCARS.DE"))) << "not a failure";
    // The offers of the first page are shown, the abandoned second page gives none, and the
    // third page was never asked.
    EXPECT_THAT(result.Out, HasSubstr("400061"));
    EXPECT_THAT(result.Out, Not(HasSubstr("430065")));
    EXPECT_THAT(Shops.RequestedURLs(),
                Not(::testing::Contains(Site + List + "s-3/?s=porsche+911")));
}

TEST_F(CliSearch, UsageErrorsExitWithStatus1) {
    const std::vector<std::vector<std::string>> cases{
        {},
        {"   "},
        {"--shop", "NoSuchShop", "porsche"},
        {"--colour", "porsche"},
        {"porsche", "911"},
    };
    for (const auto& arguments : cases) {
        const TProcessResult result = Search(arguments);
        EXPECT_EQ(result.ExitStatus, 1) << ::testing::PrintToString(arguments);
        EXPECT_EQ(result.Out, "");
        EXPECT_NE(result.Err, "");
    }
    EXPECT_TRUE(Shops.Requests().empty());
}

} // namespace
} // namespace ortelan::test
