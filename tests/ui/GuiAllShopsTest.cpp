// The finished window searching all ten shops at once, against the stand-in sites the offline
// demo serves: typed phrase, Enter, the rows of every shop and the final status; then a second
// search cancelled midway with the cancel button.

#include "support/PluginTestKit.h"
#include "support/StandInSites.h"
#include "ui/MainWindow.h"
#include "ui/UiTestSupport.h"
#include "util/Utf16Text.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace ortelan::test {
namespace {

std::map<QString, int> RowsPerShop(const QAbstractItemModel& rows) {
    std::map<QString, int> counts;
    for (int row = 0; row < rows.rowCount(); ++row) {
        ++counts[rows.index(row, clnShop).data().toString()];
    }
    return counts;
}

class GuiAllShops : public ::testing::Test {
protected:
    GuiAllShops() : Sites(ReadStandInSites(StandInSitesPath())), Shops(StandInHosts(Sites)) {
        ServeStandInSites(Shops, Sites);
        TSearchSettings settings;
        settings.Loader.Environment = Shops.Environment();
        Window = std::make_unique<TMainWindow>(CreateShopPlugins(), settings);
        Window->resize(1280, 720);
        Window->show();
    }

    void Search(const QString& phrase) {
        Window->SearchEdit()->clear();
        QTest::keyClicks(Window->SearchEdit(), phrase);
        QTest::keyClick(Window->SearchEdit(), Qt::Key_Return);
    }

    // From the pages the stand-ins were asked for, but the one whose load was abandoned.
    std::map<QString, int> ExpectedRowsPerShop(std::string_view abandonedTarget = {}) const {
        std::vector<TReceivedRequest> answered = Shops.Requests();
        std::erase_if(answered, [abandonedTarget](const TReceivedRequest& request) {
            return request.Target == abandonedTarget;
        });
        std::vector<TShopPlugin> plugins = CreateShopPlugins();
        const auto pluginFor = [&plugins](std::string_view shop) -> TPlugin* {
            const TShopPlugin* found = FindShop(plugins, FromAscii(shop));
            return found == nullptr ? nullptr : found->Plugin.get();
        };
        std::map<QString, int> counts;
        for (const TShopItem& item : ExpectedStandInItems(answered, Sites, pluginFor)) {
            ++counts[QString::fromStdU16String(item.ShopName)];
        }
        return counts;
    }

    std::vector<TStandInSite> Sites;
    TStandInShops Shops;
    std::unique_ptr<TMainWindow> Window;
};

TEST_F(GuiAllShops, EnterSearchesEveryShopAndACancelStopsTheNextSearch) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    Search(QStringLiteral("porsche"));
    ASSERT_TRUE(Window->SearchControl().IsSearching());
    ASSERT_TRUE(PumpUntil([&] { return !Window->SearchControl().IsSearching(); },
                          std::chrono::seconds(120)));

    const QAbstractItemModel& rows = *Window->Grid()->FilterModel();
    const std::map<QString, int> perShop = RowsPerShop(rows);
    EXPECT_EQ(perShop.size(), 10U);
    EXPECT_EQ(perShop, ExpectedRowsPerShop());
    EXPECT_EQ(Window->StatusPanel()->text(),
              QStringLiteral("Поиск завершён. Всего найдено моделей: %1").arg(rows.rowCount()));
    EXPECT_TRUE(Window->SearchControl().FailedShops().empty());

    // The second search is held on Foxtoys' first result page, then cancelled: that page is
    // abandoned, and every other shop stops where it is.
    const std::string heldTarget = "/inshop/scripts/price_list.asp?Page=1&Search=ferrari";
    TGate reached;
    TStandInPage held;
    held.Body = FixtureBytes("foxtoys", "search-page1.html");
    held.Source = FixturePath("foxtoys", "search-page1.html");
    held.BeforeAnswer = [&reached] {
        reached.Open();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    Shops.SetPage("www.foxtoys.cz", heldTarget, held);
    Shops.ClearRequests();
    Search(QStringLiteral("ferrari"));
    ASSERT_TRUE(PumpUntil([&] { return reached.WaitFor(std::chrono::milliseconds(0)); },
                          std::chrono::seconds(60)));
    ASSERT_TRUE(Window->SearchEdit()->Button(0)->isVisible());
    QTest::mouseClick(Window->SearchEdit()->Button(0), Qt::LeftButton);

    EXPECT_FALSE(Window->SearchControl().IsSearching());
    EXPECT_TRUE(Window->StatusPanel()->text().startsWith(QStringLiteral("Поиск прерван")))
        << Window->StatusPanel()->text().toStdString();
    EXPECT_FALSE(Window->SearchEdit()->Button(0)->isVisible());
    const std::map<QString, int> cancelled = RowsPerShop(rows);
    EXPECT_FALSE(cancelled.contains(QStringLiteral("FOXTOYS.CZ")));
    // The shops side by side were stopped wherever they were: no shop shows more than the pages
    // it was asked for hold.
    const std::map<QString, int> possible = ExpectedRowsPerShop(heldTarget);
    for (const auto& [shop, count] : cancelled) {
        EXPECT_LE(count, possible.contains(shop) ? possible.at(shop) : 0) << shop.toStdString();
    }
    EXPECT_TRUE(Window->SearchControl().FailedShops().empty());
}

} // namespace
} // namespace ortelan::test
