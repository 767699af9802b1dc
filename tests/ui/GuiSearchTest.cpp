// A whole search through the window against a stand-in of CK-Modelcars reached under its real
// address: the grid fills, the status line counts; the window is then rendered into a PNG under
// the build folder for a look by eye.

#include "plugins/CKModelcarsPlugin.h"
#include "support/PluginTestKit.h"
#include "support/StandInShops.h"
#include "ui/MainWindow.h"
#include "ui/UiTestSupport.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

TEST(GuiSearch, SearchingAStandInShopFillsTheGrid) {
    const std::string host = "www.ck-modelcars.de";
    const std::string list = "/en/eur/l/t-suche/k-alle/a-10008/";
    TStandInShops shops({host});
    shops.SetPageFromFile(host, list + "?s=porsche+911",
                          FixturePath("ckmodelcars", "search-page1.html"));
    shops.SetPageFromFile(host, list + "s-2/?s=porsche+911",
                          FixturePath("ckmodelcars", "search-page2.html"));
    shops.SetPageFromFile(host, list + "s-3/?s=porsche+911",
                          FixturePath("ckmodelcars", "search-page3.html"));

    std::vector<TShopPlugin> plugins;
    plugins.push_back({"CKModelcars", std::make_unique<TCKModelcarsPlugin>()});
    TSearchSettings settings;
    settings.Loader.Environment = shops.Environment();
    TMainWindow window(std::move(plugins), settings);
    window.Grid()->SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    window.resize(1100, 420);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::keyClicks(window.SearchEdit(), QStringLiteral("porsche 911"));
    QTest::keyClick(window.SearchEdit(), Qt::Key_Return);
    ASSERT_TRUE(window.SearchControl().IsSearching());
    ASSERT_TRUE(PumpUntil([&] { return !window.SearchControl().IsSearching(); }));

    const QAbstractItemModel& rows = *window.Grid()->FilterModel();
    ASSERT_EQ(rows.rowCount(), 5);
    EXPECT_EQ(rows.index(0, clnTitle).data().toString(), "Porsche 911 Carrera 4S (991) 2012");
    EXPECT_EQ(rows.index(0, clnPrice).data().toString(), "49.95");
    EXPECT_EQ(rows.index(1, clnPrice).data().toString(), "1,249.00");
    EXPECT_EQ(rows.index(0, clnTitle).data(URLRole).toString(),
              "https://www.ck-modelcars.de/en/p/400061/porsche-911-carrera-4s-2012/");
    EXPECT_EQ(window.Grid()->View()->currentIndex().row(), 0);
    EXPECT_EQ(window.StatusPanel()->text(), "Поиск завершён. Всего найдено моделей: 5");
    EXPECT_TRUE(window.SearchControl().FailedShops().empty());

    // For review: a selected row, a sorted column and the shop list as they look.
    window.Grid()->tbvResultsColumnHeaderClick(clnPrice);
    window.Grid()->View()->selectRow(1);
    QCoreApplication::processEvents();
    const QString file =
        QDir(QStringLiteral(ORTELAN_UI_ARTIFACTS_DIR)).filePath("ortelan-window.png");
    EXPECT_TRUE(window.grab().save(file));
}

} // namespace
} // namespace ortelan::test
