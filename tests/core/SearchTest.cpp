// A whole search through the real search control, search threads and page loader against
// stand-in shops on loopback.

#include "core/TestShopPlugin.h"
#include "support/SearchHarness.h"
#include "support/StandInShops.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>

namespace ortelan::test {
namespace {

using namespace std::chrono_literals;

const std::string HostA = "shop-a.example";
const std::string HostB = "shop-b.example";
const std::string HostC = "shop-c.example";

// Keeps the items' order, so a single vector comparison checks both which offers reached the view
// and the order they came in.
std::vector<std::u16string> Names(const std::vector<TShopItem>& items) {
    std::vector<std::u16string> names;
    for (const TShopItem& item : items) {
        names.push_back(item.Name);
    }
    return names;
}

class TSearchTest : public ::testing::Test {
protected:
    TSearchTest() : Shops({HostA, HostB, HostC}) {}

    // Shops side by side, as the window searches them.
    TSearchSettings Settings() const {
        TSearchSettings settings;
        settings.Loader.Environment = Shops.Environment();
        // The stall tests raise this to 60 s, so that within their 5 s bound only the cancel can
        // end the page.
        settings.Loader.ReadTimeout = 2s;
        return settings;
    }
    // Shops one after another, as `ortelan-cli search --sequential` searches them.
    TSearchSettings SequentialSettings() const {
        TSearchSettings settings = Settings();
        // One shop at a time is what makes the later shops wait, which the tests with a cancel and
        // a second start rely on.
        settings.ShopsAtOnce = 1;
        return settings;
    }

    TStandInShops Shops;
};

TEST_F(TSearchTest, AuxiliaryPageGivesItsCookieAndIsNeverParsed) {
    TTestShop shop;
    shop.AuxPages = {u"http://shop-a.example/lang?set=en"};
    TTestShopPlugin plugin(shop);
    TStandInPage aux;
    aux.Body = TestPage({{"Offer on the language page"}});
    aux.SetCookies = {"lang=en; Path=/"};
    Shops.SetPage(HostA, "/lang?set=en", aux);
    Shops.SetPage(HostA, "/search?q=porsche", TestPage({{"Porsche 911"}}));

    TSearchHarness harness({&plugin}, Settings());
    ASSERT_TRUE(harness.Search(u"porsche"));

    const auto requests = Shops.Requests();
    // Two requests: the auxiliary page first, then the search page.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Target, "/lang?set=en");
    EXPECT_EQ(requests[1].Target, "/search?q=porsche");
    // Only the name and value come back; the Path attribute of the Set-Cookie is not sent.
    EXPECT_EQ(requests[1].Cookie, "lang=en");
    EXPECT_EQ(Names(harness.View().Items), std::vector<std::u16string>{u"Porsche 911"});
}

TEST_F(TSearchTest, FurtherPagesAreDeliveredInOrderAndTheLastClosesTheSession) {
    TTestShopPlugin plugin({});
    Shops.SetPage(HostA, "/search?q=ferrari",
                  TestPage({{"F1"}}, {"http://shop-a.example/p2", "http://shop-a.example/p3",
                                      "http://shop-a.example/p4"}));
    Shops.SetPage(HostA, "/p2", TestPage({{"F2"}}));
    Shops.SetPage(HostA, "/p3", TestPage({{"F3"}}));
    Shops.SetPage(HostA, "/p4", TestPage({{"F4"}}));

    TSearchHarness harness({&plugin}, Settings());
    ASSERT_TRUE(harness.Search(u"ferrari"));

    EXPECT_EQ(Shops.RequestedURLs(),
              (std::vector<std::string>{"http://shop-a.example/search?q=ferrari",
                                        "http://shop-a.example/p2", "http://shop-a.example/p3",
                                        "http://shop-a.example/p4"}));
    // Every page becomes its own batch of one offer, handed to the view in the order of the links.
    EXPECT_EQ(harness.View().Batches, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Names(harness.View().Items),
              (std::vector<std::u16string>{u"F1", u"F2", u"F3", u"F4"}));
}

// The session stays open while pages follow and closes with the last one: a cookie set on the
// first page reaches every further page, and a new search starts without it.
TEST_F(TSearchTest, OneSessionPerShopSearch) {
    TTestShopPlugin plugin({});
    TStandInPage first;
    first.Body = TestPage({{"A"}}, {"http://shop-a.example/p2", "http://shop-a.example/p3"});
    first.SetCookies = {"session=42; Path=/"};
    Shops.SetPage(HostA, "/search?q=x", first);
    Shops.SetPage(HostA, "/p2", TestPage({{"B"}}));
    Shops.SetPage(HostA, "/p3", TestPage({{"C"}}));

    TSearchHarness harness({&plugin}, Settings());
    ASSERT_TRUE(harness.Search(u"x"));
    ASSERT_TRUE(harness.Search(u"x"));

    const auto requests = Shops.Requests();
    // Two searches of three pages each make six requests; requests[3] is the second search's first
    // page.
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0].Cookie, "");
    EXPECT_EQ(requests[1].Cookie, "session=42");
    EXPECT_EQ(requests[2].Cookie, "session=42");
    // Empty because the first search's session closed with its last page.
    EXPECT_EQ(requests[3].Cookie, "");
}

TEST_F(TSearchTest, CancelWhileTheSecondOfThreeFurtherPagesLoads) {
    TTestShopPlugin plugin({});
    Shops.SetPage(HostA, "/search?q=x",
                  TestPage({{"A"}}, {"http://shop-a.example/p2", "http://shop-a.example/p3",
                                     "http://shop-a.example/p4"}));
    Shops.SetPage(HostA, "/p2", TestPage({{"B"}}));
    std::atomic<bool> loading{false};
    TStandInPage held;
    held.Body = TestPage({{"C"}});
    // Sets the flag and then holds the answer 300 ms, so the cancel arrives while /p3 is in
    // flight.
    held.BeforeAnswer = [&loading] {
        loading = true;
        std::this_thread::sleep_for(300ms);
    };
    Shops.SetPage(HostA, "/p3", held);
    Shops.SetPage(HostA, "/p4", TestPage({{"D"}}));
    // A second shop exists only so the test can show that, after the cancel, the next shop is
    // never started.
    TTestShopPlugin second({.Host = u"shop-b.example"});

    TSearchHarness harness({&plugin, &second}, SequentialSettings());
    harness.Start(u"x");
    // At most 500 pumps of 10 ms, about 5 s, until the held page is being served.
    for (int i = 0; i < 500 && !loading; ++i) {
        harness.Dispatcher().WaitAndProcess(10ms);
    }
    ASSERT_TRUE(loading);
    harness.Control().CancelSearch();

    EXPECT_FALSE(harness.Control().IsSearching());
    // The page being loaded is abandoned; neither the fourth page nor the next shop is asked.
    EXPECT_EQ(Names(harness.View().Items), (std::vector<std::u16string>{u"A", u"B"}));
    // The search page, /p2 and the abandoned /p3.
    EXPECT_EQ(Shops.RequestedURLs().size(), 3u);
    // The count is 2: A and B; the offer C of the abandoned page is not counted.
    EXPECT_EQ(harness.StatusTexts().back(), u"Поиск прерван. Всего найдено моделей: 2");
    EXPECT_TRUE(harness.Control().FailedShops().empty());
    // The cancelled search still leaves exactly once.
    EXPECT_EQ(harness.LeaveCount(), 1);
}

TEST_F(TSearchTest, NotAvailableOfferStopsAShopThatAsksForIt) {
    TTestShopPlugin stops({.BreakIfNotAvailable = true});
    // A2 is the not-available offer (second field false); because shop A asks to stop there,
    // neither A2 nor its further page /p2 reaches the view.
    Shops.SetPage(HostA, "/search?q=x",
                  TestPage({{"A1"}, {"A2", false}}, {"http://shop-a.example/p2"}));
    Shops.SetPage(HostA, "/p2", TestPage({{"A3"}}));
    TTestShopPlugin goesOn({.Host = u"shop-b.example"});
    // Shop B's first offer is not available either, but B does not ask to stop, so it skips B1 and
    // goes on to B2 and its second page.
    Shops.SetPage(HostB, "/search?q=x",
                  TestPage({{"B1", false}, {"B2"}}, {"http://shop-b.example/p2"}));
    Shops.SetPage(HostB, "/p2", TestPage({{"B3"}}));

    TSearchHarness harness({&stops, &goesOn}, Settings());
    ASSERT_TRUE(harness.Search(u"x"));

    std::vector<std::string> asked = Shops.RequestedURLs();
    // Side by side, the order in which the two shops' requests arrive is not fixed, so it is
    // sorted before comparing.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"http://shop-a.example/search?q=x",
                                               "http://shop-b.example/p2",
                                               "http://shop-b.example/search?q=x"}));
    EXPECT_EQ(Names(harness.View().Items), (std::vector<std::u16string>{u"A1", u"B2", u"B3"}));
}

TEST_F(TSearchTest, AFailingPageEndsOnlyItsShopAndIsReported) {
    TTestShopPlugin a({});
    Shops.SetPage(HostA, "/search?q=x",
                  TestPage({{"A1"}}, {"http://shop-a.example/p2", "http://shop-a.example/p3",
                                      "http://shop-a.example/p4"}));
    Shops.SetPage(HostA, "/p2", TestPage({{"A2"}}));
    Shops.SetPage(HostA, "/p3", TestPage({{"A3"}}));
    // /p3 already has a page, but the failure set on it after the page makes it answer with status
    // 500; neither A3 nor anything after it reaches the view.
    Shops.SetFailure(HostA, "/p3", TFailure::Status500);
    TTestShopPlugin b({.Host = u"shop-b.example"});
    Shops.SetPage(HostB, "/search?q=x", TestPage({{"B1"}}));

    TSearchHarness harness({&a, &b}, Settings());
    ASSERT_TRUE(harness.Search(u"x"));

    EXPECT_EQ(Names(harness.View().Items), (std::vector<std::u16string>{u"A1", u"A2", u"B1"}));
    ASSERT_EQ(harness.Control().FailedShops().size(), 1u);
    const TShopFailure& failure = harness.Control().FailedShops()[0];
    // Row is the shop's position in the plugin list, here 0 for shop A.
    EXPECT_EQ(failure.Row, 0);
    EXPECT_EQ(failure.ResourceName, u"SHOP-A.EXAMPLE");
    // The message holds both the status code and the address of the page that failed.
    EXPECT_NE(failure.ErrorMessage.find("500"), std::string::npos) << failure.ErrorMessage;
    EXPECT_NE(failure.ErrorMessage.find("http://shop-a.example/p3"), std::string::npos);
    EXPECT_EQ(harness.StatusTexts().back(),
              u"Поиск завершён. Всего найдено моделей: 3; ошибки: SHOP-A.EXAMPLE");
}

TEST_F(TSearchTest, AStartDuringASearchChangesNothing) {
    TTestShopPlugin a({.Host = u"shop-a.example"});
    TTestShopPlugin b({.Host = u"shop-b.example"});
    for (const std::string& host : {HostA, HostB}) {
        // Each offer is named after its host, so the items show which shop they came from.
        Shops.SetPage(host, "/search?q=x", TestPage({{host}}));
        Shops.SetPage(host, "/search?q=y", TestPage({{"wrong"}}));
    }

    // One after another, so that a shop is still to come when the second start arrives.
    TSearchHarness harness({&a, &b}, SequentialSettings());
    harness.Start(u"x");
    // Arrives while shop A is being searched and shop B is still to come; it changes neither the
    // phrase nor the shops' addresses.
    harness.Start(u"y");
    ASSERT_TRUE(harness.PumpUntilIdle());

    EXPECT_EQ(Shops.RequestedURLs(),
              (std::vector<std::string>{"http://shop-a.example/search?q=x",
                                        "http://shop-b.example/search?q=x"}));
    EXPECT_EQ(harness.Control().SearchText(), u"x");
    EXPECT_EQ(harness.StatusTexts().back(), u"Поиск завершён. Всего найдено моделей: 2");
    // One enter shows the second start began no search of its own.
    EXPECT_EQ(harness.EnterCount(), 1);
}

// One after another the shops are searched in row order; side by side their pages arrive in any
// order, each reported as it arrives, and either way only the ticked ones are asked.
TEST_F(TSearchTest, OnlyTickedShopsAreSearchedInRowOrder) {
    for (const bool sequential : {true, false}) {
        SCOPED_TRACE(sequential ? "one after another" : "side by side");
        Shops.ClearRequests();
        TTestShopPlugin a({.Host = u"shop-a.example"});
        TTestShopPlugin b({.Host = u"shop-b.example"});
        TTestShopPlugin c({.Host = u"shop-c.example"});
        // Shop B stays in the list, in the middle row, but unticked.
        b.SetEnabled(false);
        for (const std::string& host : {HostA, HostB, HostC}) {
            Shops.SetPage(host, "/search?q=x", TestPage({{host}}));
        }

        TSearchHarness harness({&a, &b, &c}, sequential ? SequentialSettings() : Settings());
        ASSERT_TRUE(harness.Search(u"x"));

        std::vector<std::string> asked = Shops.RequestedURLs();
        std::vector<std::u16string> texts = harness.StatusTexts();
        if (!sequential) {
            std::sort(asked.begin(), asked.end());
            // Only the middle texts are sorted: the first (the start) and the last (the total) are
            // fixed in both modes, while each shop's progress text comes when its page arrives.
            std::sort(texts.begin() + 1, texts.end() - 1);
        }
        EXPECT_EQ(asked, (std::vector<std::string>{"http://shop-a.example/search?q=x",
                                                   "http://shop-c.example/search?q=x"}));
        EXPECT_EQ(texts, (std::vector<std::u16string>{
                             u"Поиск моделей по строке 'x'...",
                             u"Поиск продолжается... Найдено моделей на SHOP-A.EXAMPLE: 1",
                             u"Поиск продолжается... Найдено моделей на SHOP-C.EXAMPLE: 1",
                             u"Поиск завершён. Всего найдено моделей: 2"}));
        EXPECT_EQ(Names(harness.View().Items),
                  (std::vector<std::u16string>{u"shop-a.example", u"shop-c.example"}));
        EXPECT_EQ(harness.EnterCount(), 1);
        EXPECT_EQ(harness.LeaveCount(), 1);
        EXPECT_FALSE(harness.Control().IsSearching());
        // Counts the two ticked shops; the unticked one is never counted as finished.
        EXPECT_EQ(harness.Control().FinishedShopCount(), 2);
    }
}

TEST_F(TSearchTest, CancelDuringTheFirstOfThreeShops) {
    std::atomic<bool> loading{false};
    TStandInPage held;
    held.Body = TestPage({{"A1"}, {"A2"}});
    held.BeforeAnswer = [&loading] {
        loading = true;
        std::this_thread::sleep_for(300ms);
    };
    Shops.SetPage(HostA, "/search?q=x", held);
    TTestShopPlugin a({.Host = u"shop-a.example"});
    TTestShopPlugin b({.Host = u"shop-b.example"});
    TTestShopPlugin c({.Host = u"shop-c.example"});

    TSearchHarness harness({&a, &b, &c}, SequentialSettings());
    harness.Start(u"x");
    for (int i = 0; i < 500 && !loading; ++i) {
        harness.Dispatcher().WaitAndProcess(10ms);
    }
    // No ASSERT on the flag here: if the page was never reached, the request count below fails
    // instead.
    harness.Control().CancelSearch();

    // Only shop A's search page; shops B and C never start.
    EXPECT_EQ(Shops.RequestedURLs().size(), 1u);
    // The held page had two offers, and neither is counted after the cancel.
    EXPECT_EQ(harness.StatusTexts().back(), u"Поиск прерван. Всего найдено моделей: 0");
    EXPECT_TRUE(harness.Control().FailedShops().empty());
}

TEST_F(TSearchTest, StatusTextsOfThreeBatches) {
    TTestShopPlugin plugin({});
    // The trimmed phrase keeps its inner space, which reaches the address as %20.
    Shops.SetPage(HostA, "/search?q=porsche%20911",
                  TestPage(NumberedOffers("M", 20),
                           {"http://shop-a.example/p2", "http://shop-a.example/p3"}));
    Shops.SetPage(HostA, "/p2", TestPage(NumberedOffers("N", 20)));
    Shops.SetPage(HostA, "/p3", TestPage(NumberedOffers("O", 7)));

    TSearchHarness harness({&plugin}, Settings());
    // Leading and trailing spaces and the tab are trimmed, as both the first status text and the
    // first address show.
    ASSERT_TRUE(harness.Search(u"  \t porsche 911  "));

    EXPECT_EQ(Shops.RequestedURLs().front(), "http://shop-a.example/search?q=porsche%20911");
    // One progress text per page with that page's own count, then the total: 20 + 20 + 7 = 47.
    EXPECT_EQ(
        harness.StatusTexts(),
        (std::vector<std::u16string>{u"Поиск моделей по строке 'porsche 911'...",
                                     u"Поиск продолжается... Найдено моделей на SHOP-A.EXAMPLE: 20",
                                     u"Поиск продолжается... Найдено моделей на SHOP-A.EXAMPLE: 20",
                                     u"Поиск продолжается... Найдено моделей на SHOP-A.EXAMPLE: 7",
                                     u"Поиск завершён. Всего найдено моделей: 47"}));
}

TEST_F(TSearchTest, OnlyAvailableOffersReachTheViewsAndEmptyAddressesAreStamped) {
    TTestShopPlugin plugin({});
    // Fields in order: name, available, address, price; offers without the later fields leave them
    // empty.
    Shops.SetPage(HostA, "/search?q=x",
                  TestPage({{"One", true, "http://shop-a.example/item/1", "12,50"},
                            {"Two", false},
                            {"Three"},
                            {"Four", false},
                            {"Five"}}));

    TSearchHarness harness({&plugin}, Settings());
    ASSERT_TRUE(harness.Search(u"x"));

    const auto& items = harness.View().Items;
    ASSERT_EQ(Names(items), (std::vector<std::u16string>{u"One", u"Three", u"Five"}));
    EXPECT_EQ(items[0].URL, u"http://shop-a.example/item/1");
    // "12,50" with a decimal comma is read as the raw value 125000.
    EXPECT_EQ(items[0].Price, TCurrency::FromRaw(125000));
    // Three had no address of its own, so it gets the address of the page it was found on.
    EXPECT_EQ(items[1].URL, u"http://shop-a.example/search?q=x");
    // Every item is stamped with the shop's name in capitals.
    EXPECT_EQ(items[2].ShopName, u"SHOP-A.EXAMPLE");
    EXPECT_EQ(harness.StatusTexts().back(), u"Поиск завершён. Всего найдено моделей: 3");
}

TEST_F(TSearchTest, FurtherPageAddressesCanHoldThePreparedPhrase) {
    TTestShopPlugin plugin({.SearchTextRequired = true});
    Shops.SetPage(HostA, "/search?q=porsche%20911",
                  TestPage({{"A"}}, {"http://shop-a.example/list.php?q=%s&p=2"}));
    Shops.SetPage(HostA, "/list.php?q=porsche%20911&p=2", TestPage({{"B"}}));

    TSearchHarness harness({&plugin}, Settings());
    ASSERT_TRUE(harness.Search(u"porsche 911"));
    EXPECT_EQ(Names(harness.View().Items), (std::vector<std::u16string>{u"A", u"B"}));
}

TEST_F(TSearchTest, AnUnknownPercentSequenceFailsTheShop) {
    // %d is no sequence the format knows, so this shop fails before it asks anything.
    TTestShopPlugin bad({.Template = u"http://shop-a.example/search?q=%s&n=%d"});
    TTestShopPlugin good({.Host = u"shop-b.example"});
    Shops.SetPage(HostB, "/search?q=x", TestPage({{"B"}}));

    TSearchHarness harness({&bad, &good}, Settings());
    ASSERT_TRUE(harness.Search(u"x"));

    EXPECT_EQ(Shops.RequestedURLs(), std::vector<std::string>{"http://shop-b.example/search?q=x"});
    ASSERT_EQ(harness.Control().FailedShops().size(), 1u);
    // The message names the bad sequence.
    EXPECT_NE(harness.Control().FailedShops()[0].ErrorMessage.find("%d"), std::string::npos);
}

TEST_F(TSearchTest, NothingStartsWithoutAPhraseOrATickedShop) {
    TTestShopPlugin plugin({});
    TSearchHarness harness({&plugin}, Settings());
    // A phrase of only spaces and a tab starts nothing: no status, no clear of the view.
    harness.Start(u" \t ");
    EXPECT_FALSE(harness.Control().IsSearching());
    EXPECT_TRUE(harness.StatusTexts().empty());
    EXPECT_EQ(harness.View().Clears, 0);

    // With a phrase but no ticked shop, the start still shows its status and clears the view once,
    // yet never enters a search.
    plugin.SetEnabled(false);
    harness.Start(u"x");
    EXPECT_FALSE(harness.Control().IsSearching());
    EXPECT_EQ(harness.StatusTexts(),
              std::vector<std::u16string>{u"Поиск моделей по строке 'x'..."});
    EXPECT_EQ(harness.View().Clears, 1);
    EXPECT_EQ(harness.EnterCount(), 0);
    harness.Control().CancelSearch(); // nothing runs: returns at once
    EXPECT_TRUE(Shops.Requests().empty());
}

// A server that never answers holds nothing up: the cancel ends the page being loaded, the
// shop is not reported as failed, and the search ends as a cancel does.
TEST_F(TSearchTest, CancelEndsAPageTheServerNeverAnswers) {
    Shops.SetFailure(HostA, "/search?q=x", TFailure::Stall);
    TTestShopPlugin a({.Host = u"shop-a.example"});
    TTestShopPlugin b({.Host = u"shop-b.example"});
    TSearchSettings settings = SequentialSettings();
    // Long enough that the read timeout cannot end the page within the 5 s bound checked below.
    settings.Loader.ReadTimeout = 60s;

    TSearchHarness harness({&a, &b}, settings);
    harness.Start(u"x");
    for (int i = 0; i < 500 && Shops.Requests().empty(); ++i) {
        harness.Dispatcher().WaitAndProcess(10ms);
    }
    ASSERT_EQ(Shops.Requests().size(), 1u);
    const auto start = std::chrono::steady_clock::now();
    harness.Control().CancelSearch();

    // The stall lasts until the stand-ins stop; the cancel must not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_FALSE(harness.Control().IsSearching());
    EXPECT_TRUE(harness.Control().FailedShops().empty());
    EXPECT_EQ(harness.StatusTexts().back(), u"Поиск прерван. Всего найдено моделей: 0");
    // Shop B is never asked after the cancel.
    EXPECT_EQ(Shops.Requests().size(), 1u);
}

// A shop that offers more further pages than are ever asked for gets the first ones, and the
// final status says so.
TEST_F(TSearchTest, OnlyTheFirstFurtherPagesUpToTheLimitAreAsked) {
    std::vector<std::string> links;
    // Five further pages, /p2 to /p6, each with one offer named after its page number.
    for (int page = 2; page <= 6; ++page) {
        const std::string target = "/p" + std::to_string(page);
        links.push_back("http://shop-a.example" + target);
        Shops.SetPage(HostA, target, TestPage({{"P" + std::to_string(page)}}));
    }
    Shops.SetPage(HostA, "/search?q=x", TestPage({{"P1"}}, links));
    TTestShopPlugin a({});
    TSearchSettings settings = Settings();
    // With a limit of 3, only /p2 to /p4 are asked: four requests with the first page, and P5 and
    // P6 never reach the view.
    settings.MaxFurtherPages = 3;

    TSearchHarness harness({&a}, settings);
    ASSERT_TRUE(harness.Search(u"x"));

    EXPECT_EQ(Names(harness.View().Items),
              (std::vector<std::u16string>{u"P1", u"P2", u"P3", u"P4"}));
    EXPECT_EQ(Shops.RequestedURLs().size(), 4u);
    EXPECT_EQ(harness.StatusTexts().back(),
              u"Поиск завершён. Всего найдено моделей: 4; загружены только первые 3 страниц: "
              u"SHOP-A.EXAMPLE");
    // The same shop is listed by the control as one whose pages were left out.
    EXPECT_EQ(harness.Control().ShopsWithPagesLeftOut(),
              std::vector<std::u16string>{u"SHOP-A.EXAMPLE"});
}

// A plugin that cannot even prepare its phrase: its thread never starts.
class TUnpreparedShopPlugin : public TTestShopPlugin {
public:
    using TTestShopPlugin::TTestShopPlugin;
    // Throws before any page is asked, so the shop's thread never starts.
    std::u16string PrepareSearchText(std::u16string_view) const override {
        throw std::runtime_error("no phrase for this shop");
    }
};

// A shop whose search cannot start fails alone and is reported like any failure, whether it is
// the first shop (started by the find button) or a later one (started when the one before
// ends); nothing of it may reach the end of the program.
TEST_F(TSearchTest, AShopThatCannotStartFailsAloneAndTheSearchGoesOn) {
    // The broken shop sits first, in the middle and last in turn, covering a failed start from the
    // find button and from the end of an earlier shop.
    for (const int brokenRow : {0, 1, 2}) {
        SCOPED_TRACE(brokenRow);
        Shops.ClearRequests();
        std::vector<std::unique_ptr<TTestShopPlugin>> plugins;
        std::vector<TPlugin*> rows;
        for (int row = 0; row < 3; ++row) {
            const std::u16string host = FromAscii(std::vector{HostA, HostB, HostC}[row]);
            // Only the broken row gets the plugin whose phrase preparation throws; the others are
            // ordinary test shops on their own host.
            plugins.push_back(row == brokenRow
                                  ? std::make_unique<TUnpreparedShopPlugin>(TTestShop{.Host = host})
                                  : std::make_unique<TTestShopPlugin>(TTestShop{.Host = host}));
            rows.push_back(plugins.back().get());
        }
        for (const std::string& host : {HostA, HostB, HostC}) {
            Shops.SetPage(host, "/search?q=x", TestPage({{host}}));
        }

        TSearchHarness harness(rows, Settings());
        ASSERT_TRUE(harness.Search(u"x"));

        EXPECT_EQ(harness.View().Items.size(), 2u);
        ASSERT_EQ(harness.Control().FailedShops().size(), 1u);
        const TShopFailure& failure = harness.Control().FailedShops()[0];
        EXPECT_EQ(failure.Row, brokenRow);
        EXPECT_NE(failure.ErrorMessage.find("no phrase for this shop"), std::string::npos);
        EXPECT_EQ(harness.StatusTexts().back(),
                  u"Поиск завершён. Всего найдено моделей: 2; ошибки: " +
                      rows[brokenRow]->ResourceName());
        // A shop that failed to start leaves no enter without its leave.
        EXPECT_EQ(harness.EnterCount(), harness.LeaveCount());
    }
}

TEST_F(TSearchTest, ASearchWhoseOnlyShopCannotStartEndsAtOnceWithTheFailure) {
    // A default test shop is searched as shop A, whose name the status line shows below.
    TUnpreparedShopPlugin broken(TTestShop{});
    TSearchHarness harness({&broken}, Settings());
    harness.Start(u"x");

    EXPECT_FALSE(harness.Control().IsSearching());
    // Nothing was entered: the search ended inside Start, with no pumping.
    EXPECT_EQ(harness.EnterCount(), 0);
    EXPECT_EQ(harness.StatusTexts().back(),
              u"Поиск завершён. Всего найдено моделей: 0; ошибки: SHOP-A.EXAMPLE");
    EXPECT_TRUE(Shops.Requests().empty());
}

// Side by side, the last shop answers first and the first shop last: the status line reports
// each page as it arrives, but the views see the one-after-another order.
TEST_F(TSearchTest, ShopsAnsweringInReverseOrderReachTheViewsInListOrder) {
    // Each shop's first page is held until the shop below it has asked for its second page, by
    // which time that shop's first page has been handed over.
    auto cSecondAsked = std::make_shared<TGate>();
    // Each gate is opened by one shop's second page and waited on by the first page of the shop
    // above it.
    auto bSecondAsked = std::make_shared<TGate>();
    // Waits up to 10 s for its gate before answering, so a gate that never opens ends in a failed
    // check rather than a hang.
    const auto held = [](std::string body, std::shared_ptr<TGate> gate) {
        TStandInPage page;
        page.Body = std::move(body);
        page.BeforeAnswer = [gate] { gate->WaitFor(10s); };
        return page;
    };
    const auto opens = [](std::string body, std::shared_ptr<TGate> gate) {
        TStandInPage page;
        page.Body = std::move(body);
        page.BeforeAnswer = [gate] { gate->Open(); };
        return page;
    };
    Shops.SetPage(HostA, "/search?q=x",
                  held(TestPage({{"A1"}}, {"http://shop-a.example/p2"}), bSecondAsked));
    Shops.SetPage(HostA, "/p2", TestPage({{"A2"}}));
    Shops.SetPage(HostB, "/search?q=x",
                  held(TestPage({{"B1"}}, {"http://shop-b.example/p2"}), cSecondAsked));
    Shops.SetPage(HostB, "/p2", opens(TestPage({{"B2"}}), bSecondAsked));
    // Shop C answers at once, and its /p2 opens the gate for B's first page; B's /p2 then opens
    // the gate for A's. So pages arrive as C1, C2, B1, B2, A1, A2.
    Shops.SetPage(HostC, "/search?q=x", TestPage({{"C1"}}, {"http://shop-c.example/p2"}));
    Shops.SetPage(HostC, "/p2", opens(TestPage({{"C2"}}), cSecondAsked));
    TTestShopPlugin a({.Host = u"shop-a.example"});
    TTestShopPlugin b({.Host = u"shop-b.example"});
    TTestShopPlugin c({.Host = u"shop-c.example"});

    TSearchHarness harness({&a, &b, &c}, Settings());
    ASSERT_TRUE(harness.Search(u"x"));

    EXPECT_EQ(Names(harness.View().Items),
              (std::vector<std::u16string>{u"A1", u"A2", u"B1", u"B2", u"C1", u"C2"}));
    // Six batches of one, in list order, although they arrived in the reverse order.
    EXPECT_EQ(harness.View().Batches, (std::vector<int>{1, 1, 1, 1, 1, 1}));
    const std::vector<std::u16string>& texts = harness.StatusTexts();
    // The start text, one text for each of the six pages, and the total.
    ASSERT_EQ(texts.size(), 8u);
    // The first progress text belongs to shop C, the first to answer.
    EXPECT_EQ(texts[1], u"Поиск продолжается... Найдено моделей на SHOP-C.EXAMPLE: 1");
    EXPECT_EQ(texts.back(), u"Поиск завершён. Всего найдено моделей: 6");
}

// A shop in the middle of the list fails on its first page; the shops around it go on, and the
// views see the others' offers in order.
TEST_F(TSearchTest, AFailingShopInTheMiddleFailsAloneSideBySide) {
    for (const std::string& host : {HostA, HostB, HostC}) {
        // host[5] is the letter after "shop-", upper-cased to name the offers A1, B1, C1 and so
        // on.
        const std::string name(1, static_cast<char>(std::toupper(host[5])));
        Shops.SetPage(host, "/search?q=x", TestPage({{name + "1"}}, {"http://" + host + "/p2"}));
        Shops.SetPage(host, "/p2", TestPage({{name + "2"}}));
    }
    // B fails on its first page, so its second page is never asked and B1 and B2 never reach the
    // view.
    Shops.SetFailure(HostB, "/search?q=x", TFailure::Status500);
    TTestShopPlugin a({.Host = u"shop-a.example"});
    TTestShopPlugin b({.Host = u"shop-b.example"});
    TTestShopPlugin c({.Host = u"shop-c.example"});

    TSearchHarness harness({&a, &b, &c}, Settings());
    ASSERT_TRUE(harness.Search(u"x"));

    EXPECT_EQ(Names(harness.View().Items),
              (std::vector<std::u16string>{u"A1", u"A2", u"C1", u"C2"}));
    ASSERT_EQ(harness.Control().FailedShops().size(), 1u);
    // Row 1 is shop B, the middle of the list.
    EXPECT_EQ(harness.Control().FailedShops()[0].Row, 1);
    EXPECT_EQ(harness.StatusTexts().back(),
              u"Поиск завершён. Всего найдено моделей: 4; ошибки: SHOP-B.EXAMPLE");
}

// Every shop stalls; a cancel ends them all at once, none of them failed.
TEST_F(TSearchTest, CancelStopsEveryStalledShopAtOnce) {
    for (const std::string& host : {HostA, HostB, HostC}) {
        // All three search pages take the request and never answer it.
        Shops.SetFailure(host, "/search?q=x", TFailure::Stall);
    }
    TTestShopPlugin a({.Host = u"shop-a.example"});
    TTestShopPlugin b({.Host = u"shop-b.example"});
    TTestShopPlugin c({.Host = u"shop-c.example"});
    TSearchSettings settings = Settings();
    settings.Loader.ReadTimeout = 60s;

    TSearchHarness harness({&a, &b, &c}, settings);
    harness.Start(u"x");
    // Waits until all three shops have sent their request, so all three are in flight at the
    // cancel.
    for (int i = 0; i < 500 && Shops.Requests().size() < 3; ++i) {
        harness.Dispatcher().WaitAndProcess(10ms);
    }
    ASSERT_EQ(Shops.Requests().size(), 3u);
    const auto start = std::chrono::steady_clock::now();
    harness.Control().CancelSearch();

    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_FALSE(harness.Control().IsSearching());
    EXPECT_TRUE(harness.Control().FailedShops().empty());
    EXPECT_EQ(harness.StatusTexts().back(), u"Поиск прерван. Всего найдено моделей: 0");
    // A single leave, although three shops were running.
    EXPECT_EQ(harness.LeaveCount(), 1);
}

// Many shops with many pages, cancelled midway, and a second search started at once: nothing of
// the first reaches the second, which finds everything. Run under ThreadSanitizer too.
TEST_F(TSearchTest, ASecondSearchRightAfterACancelOfManyShops) {
    constexpr int ShopCount = 8;
    // 8 shops with 6 pages of 3 offers each: 144 offers in a full search.
    constexpr int PageCount = 6;
    std::vector<std::string> hosts;
    std::vector<std::unique_ptr<TTestShopPlugin>> plugins;
    std::vector<TPlugin*> rows;
    for (int shop = 0; shop < ShopCount; ++shop) {
        hosts.push_back("shop-" + std::string(1, static_cast<char>('a' + shop)) + ".example");
    }
    TStandInShops shops(hosts);
    for (int shop = 0; shop < ShopCount; ++shop) {
        const std::string& host = hosts[static_cast<std::size_t>(shop)];
        std::vector<std::string> links;
        for (int page = 2; page <= PageCount; ++page) {
            links.push_back("http://" + host + "/p" + std::to_string(page));
            shops.SetPage(host, "/p" + std::to_string(page),
                          TestPage(NumberedOffers(host + "-p" + std::to_string(page) + "-", 3)));
        }
        // Both phrases get the same pages, so the second search can find everything the first
        // would have found.
        for (const std::string phrase : {"x", "y"}) {
            shops.SetPage(host, "/search?q=" + phrase,
                          TestPage(NumberedOffers(host + "-p1-", 3), links));
        }
        plugins.push_back(std::make_unique<TTestShopPlugin>(TTestShop{.Host = FromAscii(host)}));
        rows.push_back(plugins.back().get());
    }
    TSearchSettings settings;
    settings.Loader.Environment = shops.Environment();
    settings.Loader.ReadTimeout = 5s;
    settings.PagePause = 20ms;

    TSearchHarness harness(rows, settings);
    harness.Start(u"x");
    // Pumps until at least ten offers have arrived or about 2.5 s have passed, then cancels
    // midway.
    for (int i = 0; i < 500 && harness.View().Items.size() < 10; ++i) {
        harness.Dispatcher().WaitAndProcess(5ms);
    }
    harness.Control().CancelSearch();
    EXPECT_FALSE(harness.Control().IsSearching());
    // rfind at position 0 checks only that the last status starts with the cancel text, whatever
    // the count.
    EXPECT_EQ(harness.StatusTexts().back().rfind(u"Поиск прерван", 0), 0u);

    ASSERT_TRUE(harness.Search(u"y"));
    // All 144 offers and no more: nothing of the cancelled search reached the second one.
    EXPECT_EQ(harness.View().Items.size(), static_cast<std::size_t>(ShopCount * PageCount * 3));
    EXPECT_EQ(harness.View().Items.front().Name, u"shop-a.example-p1-1");
    // First and last offers show the views got them in list and page order, from shop a page 1 to
    // shop h page 6.
    EXPECT_EQ(harness.View().Items.back().Name, u"shop-h.example-p6-3");
    EXPECT_TRUE(harness.Control().FailedShops().empty());
}

TEST(SearchURLFormat, OnlyPercentSAndPercentPercent) {
    // Every %s takes the phrase as given; the phrase's own %20 is not read as a sequence.
    EXPECT_EQ(FormatSearchURL(u"http://h/?q=%s&a=%s", u"x%20y"), u"http://h/?q=x%20y&a=x%20y");
    // %% writes one percent sign, and a template with no sequence comes back unchanged.
    EXPECT_EQ(FormatSearchURL(u"http://h/100%%?q=%s", u"x"), u"http://h/100%?q=x");
    EXPECT_EQ(FormatSearchURL(u"http://h/", u"x"), u"http://h/");
    // Any other sequence throws: another letter, a trailing percent, an upper-case S, a width or a
    // flag.
    for (const std::u16string_view bad : {u"%d", u"a%", u"%S", u"%1s", u"%-s"}) {
        EXPECT_THROW(FormatSearchURL(bad, u"x"), std::invalid_argument);
    }
}

} // namespace
} // namespace ortelan::test
