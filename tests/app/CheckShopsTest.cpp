// ortelan-cli check-shops and fetch --raw as whoever keeps the plugins uses them: against the
// stand-ins of all ten shops, one of which has changed its pages and one of which fails.

#include "support/PluginTestKit.h"
#include "support/StandInShops.h"
#include "support/StandInSites.h"
#include "support/TestEnvironment.h"
#include "support/TestProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

namespace ortelan::test {
namespace {

using ::testing::HasSubstr;
using namespace std::string_literals;

// Tacot's first result page as if the shop had renamed every class of its markup: the page
// still answers normally, but the recogniser finds no offer on it.
std::string RenamedClasses(std::string page) {
    for (std::size_t at = page.find("class=\""); at != std::string::npos;
         at = page.find("class=\"", at + 1)) {
        page.insert(at + 7, "renamed-");
    }
    return page;
}

const std::string TacotFirstPage = "/listings/recherche-mot-cle.php?nb_articles_par_page_listing="
                                   "50&n_page_listing=0&recherche_mot_cle=porsche";

class CheckShops : public ::testing::Test {
protected:
    CheckShops() : Sites(ReadStandInSites(StandInSitesPath())), Shops(StandInHosts(Sites)) {
        ServeStandInSites(Shops, Sites);
    }

    TProcessResult Run(std::vector<std::string> arguments) const {
        std::vector<std::string> command{ORTELAN_CLI_PATH};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunProcess(command, EnvironmentLines(Shops.EnvironmentTable()));
    }

    // The JSON line of each shop, by its ID.
    static std::map<std::string, std::string> LinesByShop(const std::string& out) {
        std::map<std::string, std::string> lines;
        for (const std::string& line : OutputLines(out)) {
            const std::size_t start = line.find(R"("ID":")") + 6;
            lines[line.substr(start, line.find('"', start) - start)] = line;
        }
        return lines;
    }

    std::vector<TStandInSite> Sites;
    TStandInShops Shops;
};

TEST_F(CheckShops, EveryShopOkGivesExitStatus0) {
    const TProcessResult result = Run({"check-shops", "--json"});
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    const std::map<std::string, std::string> lines = LinesByShop(result.Out);
    ASSERT_EQ(lines.size(), 10U) << result.Out;
    for (const auto& [shop, line] : lines) {
        EXPECT_THAT(line, HasSubstr(R"("Verdict":"ok")")) << shop;
    }
    EXPECT_THAT(lines.at("CKModelcars"), HasSubstr(R"("Pages":3,"Offers":5,"WithoutTitle":0)"));
}

// A shop whose pages changed gives "no offers", a failing shop its failure; the others stay ok,
// and the exit status says that not all is well.
TEST_F(CheckShops, AChangedShopAndAFailingShopAreNamed) {
    Shops.SetPage("www.tacot.com", TacotFirstPage,
                  RenamedClasses(FixtureBytes("tacot", "search-page1.html")));
    Shops.SetFailure("www.ck-modelcars.de", "/en/eur/l/t-suche/k-alle/a-10008/?s=porsche",
                     TFailure::Status500);

    const TProcessResult json = Run({"check-shops", "--json"});
    EXPECT_EQ(json.ExitStatus, 2);
    const std::map<std::string, std::string> lines = LinesByShop(json.Out);
    ASSERT_EQ(lines.size(), 10U) << json.Out;
    EXPECT_THAT(
        lines.at("Tacot"),
        HasSubstr(R"("Pages":1,"Offers":0,"WithoutTitle":0,"WithoutPrice":0,)"
                  R"("WithoutLink":0,"Verdict":"no offers: the recogniser may be out of date")"));
    EXPECT_THAT(lines.at("CKModelcars"), HasSubstr(R"("Verdict":"failed","Error":"Cannot load )"));
    EXPECT_THAT(lines.at("CKModelcars"), HasSubstr("HTTP status 500"));
    for (const auto& [shop, line] : lines) {
        if (shop != "Tacot" && shop != "CKModelcars") {
            EXPECT_THAT(line, HasSubstr(R"("Verdict":"ok")")) << shop;
        }
    }

    const TProcessResult table =
        Run({"check-shops", "--shop", "tacot", "--shop", "CK-MODELCARS.DE"});
    EXPECT_EQ(table.ExitStatus, 2);
    EXPECT_THAT(table.Out, HasSubstr("no offers: the recogniser may be out of date"));
    EXPECT_THAT(table.Out, HasSubstr("failed: Cannot load"));
    EXPECT_EQ(OutputLines(table.Out).size(), 3U) << table.Out; // the header and two shops
}

TEST_F(CheckShops, UsageErrorsExitWithStatus1) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"check-shops", "--shop", "NoSuchShop"},
          std::vector<std::string>{"check-shops", "--phrase", "  "},
          std::vector<std::string>{"check-shops", "porsche"},
          std::vector<std::string>{"fetch", "--raw"},
          std::vector<std::string>{"fetch", "--raw", "--json", "http://x/"}}) {
        const TProcessResult result = Run(arguments);
        EXPECT_EQ(result.ExitStatus, 1) << ::testing::PrintToString(arguments);
        EXPECT_NE(result.Err, "");
    }
    EXPECT_TRUE(Shops.Requests().empty());
}

// The page's bytes exactly as served: a Windows-1251 page with a NUL and CR LF line ends, which
// the decoded lines would not give back.
TEST_F(CheckShops, FetchRawGivesThePagesBytesAsSent) {
    const std::string page = "<html>\r\n<p>\xCC\xEE\xE4\xE5\xEB\xFC 1:43</p>\r\n\0after NUL\r\n"s;
    Shops.SetPage("www.ritmonexx.ru", "/raw.html", page);
    const TProcessResult result = Run({"fetch", "--raw", "http://www.ritmonexx.ru/raw.html"});
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    EXPECT_EQ(result.Out, page);
    EXPECT_EQ(result.Err, "");

    const TProcessResult lines = Run({"fetch", "http://www.ritmonexx.ru/raw.html"});
    EXPECT_EQ(lines.Out, "<html>\n<p>Модель 1:43</p>\n");
}

} // namespace
} // namespace ortelan::test
