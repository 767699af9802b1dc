// ModelCarsHeritage searched through the real search control and page loader, against a
// stand-in of the shop reached under its real address.

#include "plugins/ModelCarsHeritagePlugin.h"
#include "support/PluginTestKit.h"
#include "support/SearchHarness.h"
#include "support/StandInShops.h"
#include "util/Utf16Text.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

std::string ResultPage(std::string_view context, int page) {
    return "/main1.asp?Context=" + std::string(context) +
           "&CarProducerID=0&Scale=0&ProducerID=0&CarTypeID=0&db=models_mb&lang=RU&PageNo=" +
           std::to_string(page) + "&ModelCode=&PageSize=20&isAvailableOnly=on";
}

TEST(ModelCarsHeritageEndToEnd, SearchReadsEveryResultPage) {
    const std::string host = "www.modelcarsheritage.ru";
    // The phrase as the search sends it, and as the pager links hold it once encoded again.
    const std::string sent = "%%EC%EE%F1%EA%E2%E8%F7%25403%25";
    const std::string again = "%25%EC%EE%F1%EA%E2%E8%F7%25403%25";
    TStandInShops shops({host});
    shops.SetPageFromFile(host, ResultPage(sent, 1),
                          FixturePath("modelcarsheritage", "search-page1.html"));
    shops.SetPageFromFile(host, ResultPage(again, 2),
                          FixturePath("modelcarsheritage", "search-page2.html"));
    shops.SetPageFromFile(host, ResultPage(again, 3),
                          FixturePath("modelcarsheritage", "search-page3.html"));

    TModelCarsHeritagePlugin plugin;
    TSearchSettings settings;
    settings.Loader.Environment = shops.Environment();
    TSearchHarness harness({&plugin}, settings);
    ASSERT_TRUE(harness.Search(u"москвич 403"));

    const std::string site = "http://" + host;
    EXPECT_EQ(shops.RequestedURLs(),
              (std::vector<std::string>{site + ResultPage(sent, 1), site + ResultPage(again, 2),
                                        site + ResultPage(again, 3)}));
    // Offers carry the address of the page they came from.
    const std::u16string page1 = FromUtf8(site + ResultPage(sent, 1));
    const std::u16string page2 = FromUtf8(site + ResultPage(again, 2));
    const std::u16string page3 = FromUtf8(site + ResultPage(again, 3));
    ExpectItems(
        harness.View().Items,
        {
            {u"AG-403-1", u"Москвич-403 седан \"Такси\"", u"Агат", u"1:43", "1234.5", "", page1},
            {u"IST-403", u"Moskvitch 403 & прицеп", u"IST Models", u"1:43", "2990", "", page1},
            {u"AA-73001", u"Москвич-403 1:18 «Экспорт»", u"Auto Art", u"1:18", "12490", "", page1},
            {u"DIP-140301", u"Москвич-403Э \"Экспериментальный\"", u"DIP Models", u"1:43", "3450",
             "", page2},
            {u"NAP-403-K", u"Москвич-403 кабриолет", u"Наш Автопром", u"1:43", "", "", page2},
            {u"MB-403-P", u"Москвич-403 пикап", u"Minichamps", u"1:24", "5100.9", "", page3},
        },
        plugin);
    EXPECT_EQ(harness.View().Batches, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(harness.Control().FailedShops().empty());
}

} // namespace
} // namespace ortelan::test
