// The main window: start-up state, the shop list with its check-all box, the splitter rule, and
// the controls a search switches, against stand-in shops on loopback.

#include "ui/MainWindow.h"

#include "core/TestShopPlugin.h"
#include "support/HostileTexts.h"
#include "support/StandInShops.h"
#include "ui/QtText.h"
#include "ui/UiTestSupport.h"
#include "ui/Version.h"

#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

const std::string HostA = "a.example";
const std::string HostB = "b.example";
const std::string HostC = "c.example";

// A shop whose search fails at once with the given message.
class TFailingShop : public TTestShopPlugin {
public:
    TFailingShop(std::u16string AHost, std::string AMessage)
        : TTestShopPlugin(TTestShop{.Host = std::move(AHost)}), FMessage(std::move(AMessage)) {}
    int AuxPageCount() const override { return 1; }
    std::u16string GetAuxPageURL(int) const override { throw std::runtime_error(FMessage); }

private:
    std::string FMessage;
};

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() : Shops({HostA, HostB, HostC}) {}

    // Created in the order C, A, B; the list shows A, B, C.
    void OpenWindow() {
        TSearchSettings settings;
        settings.Loader.Environment = Shops.Environment();
        settings.PagePause = std::chrono::milliseconds(0);
        Window = std::make_unique<TMainWindow>(
            TestShops({u"c.example", u"a.example", u"b.example"}), settings);
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }

    void SetUp() override { OpenWindow(); }

    QStringList RowNames() const {
        QStringList names;
        for (int row = 0; row < Window->ShopRowCount(); ++row) {
            names << Window->PluginList()->topLevelItem(row)->text(1);
        }
        return names;
    }
    std::vector<bool> EnabledFlags() const {
        std::vector<bool> flags;
        flags.reserve(static_cast<std::size_t>(Window->ShopRowCount()));
        for (int row = 0; row < Window->ShopRowCount(); ++row) {
            flags.push_back(Window->ShopRowPlugin(row).Enabled());
        }
        return flags;
    }
    Qt::CheckState Box() const { return Window->CheckAllBox()->checkState(); }
    void Search(const QString& APhrase) {
        Window->SearchEdit()->setFocus(); // keys go where the focus is, as typing does
        Window->SearchEdit()->setText(APhrase);
        QTest::keyClick(Window->SearchEdit(), Qt::Key_Return);
    }
    bool WaitUntilIdle() {
        return PumpUntil([this] { return !Window->SearchControl().IsSearching(); });
    }
    // A shop row's tooltip as Qt draws it, and whether Qt takes it for rich text.
    QString ShownToolTip(int ARow) const {
        QString tooltip = Window->PluginList()->topLevelItem(ARow)->toolTip(1);
        if (!Qt::mightBeRichText(tooltip)) {
            return tooltip;
        }
        QTextDocument shown;
        shown.setHtml(tooltip);
        return shown.toPlainText();
    }

    TStandInShops Shops;
    std::unique_ptr<TMainWindow> Window;
};

TEST_F(MainWindowTest, StartsWithEveryShopTickedAndSortedByName) {
    EXPECT_EQ(RowNames(), (QStringList{"A.EXAMPLE", "B.EXAMPLE", "C.EXAMPLE"}));
    for (int row = 0; row < Window->ShopRowCount(); ++row) {
        EXPECT_TRUE(Window->RowChecked(row));
        EXPECT_EQ(ToQString(Window->ShopRowPlugin(row).ResourceName()), RowNames()[row]);
    }
    EXPECT_EQ(EnabledFlags(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Box(), Qt::Checked);
    EXPECT_EQ(Window->PluginList()->headerItem()->text(1), "Интернет-магазин");
    EXPECT_TRUE(Window->SearchEdit()->Button(0)->isHidden());
    EXPECT_FALSE(Window->SearchProgress()->isVisible());
    EXPECT_TRUE(Window->SearchEdit()->hasFocus());
}

TEST_F(MainWindowTest, TheTitleCarriesTheVersion) {
    ASSERT_FALSE(GetFileVersion().empty());
    EXPECT_EQ(Window->windowTitle(),
              "Ortelan - Поиск масштабных моделей - версия " + ToQString(GetFileVersion()));
}

TEST_F(MainWindowTest, TheWindowTakesTheScreenLessAnEighthCentred) {
    EXPECT_EQ(TMainWindow::InitialGeometry(QRect(0, 0, 1920, 1080)), QRect(120, 67, 1680, 945));
    EXPECT_EQ(TMainWindow::InitialGeometry(QRect(1920, 0, 1280, 1024)), QRect(2000, 64, 1120, 896));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(Window->size(), TMainWindow::InitialGeometry(screen).size());
}

TEST_F(MainWindowTest, TheCheckAllBoxFollowsTheRows) {
    struct TStep {
        int Row;
        bool Checked;
        Qt::CheckState Box;
    };
    const TStep steps[] = {
        {1, false, Qt::PartiallyChecked}, {0, false, Qt::PartiallyChecked},
        {2, false, Qt::Unchecked},        {0, true, Qt::PartiallyChecked},
        {1, true, Qt::PartiallyChecked},  {2, true, Qt::Checked},
    };
    for (const TStep& step : steps) {
        Window->SetRowChecked(step.Row, step.Checked);
        EXPECT_EQ(Box(), step.Box) << "row " << step.Row << " set to " << step.Checked;
        for (int row = 0; row < Window->ShopRowCount(); ++row) {
            EXPECT_EQ(Window->ShopRowPlugin(row).Enabled(), Window->RowChecked(row));
        }
    }
}

TEST_F(MainWindowTest, ClickingTheCheckAllBoxTicksOrUnticksEveryShop) {
    Window->SetRowChecked(1, false);
    ASSERT_EQ(Box(), Qt::PartiallyChecked);
    QTest::mouseClick(Window->CheckAllBox(), Qt::LeftButton);
    EXPECT_EQ(Box(), Qt::Checked);
    EXPECT_EQ(EnabledFlags(), (std::vector<bool>{true, true, true}));

    QTest::mouseClick(Window->CheckAllBox(), Qt::LeftButton);
    EXPECT_EQ(Box(), Qt::Unchecked);
    EXPECT_EQ(EnabledFlags(), (std::vector<bool>{false, false, false}));
    for (int row = 0; row < Window->ShopRowCount(); ++row) {
        EXPECT_FALSE(Window->RowChecked(row));
    }

    QTest::mouseClick(Window->CheckAllBox(), Qt::LeftButton);
    EXPECT_EQ(Box(), Qt::Checked);
    EXPECT_EQ(EnabledFlags(), (std::vector<bool>{true, true, true}));
}

TEST_F(MainWindowTest, TheSplitterNeverMakesTheMainAreaNarrowerThanItsMinimum) {
    Window->resize(900, 600);
    QSplitterHandle* handle = Window->Splitter()->handle(1);
    PumpUntil([&] { return Window->MainPanel()->width() + Window->RightPanel()->width() > 800; },
              std::chrono::seconds(2));
    const int rightBefore = Window->RightPanel()->width();
    const QPoint start(1, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    SendMouseMove(handle, start - QPoint(600, 0), Qt::LeftButton);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start - QPoint(600, 0));
    EXPECT_GT(Window->RightPanel()->width(), rightBefore); // the drag took effect
    EXPECT_GE(Window->MainPanel()->width(), TMainWindow::MainPanelMinWidth);
}

TEST_F(MainWindowTest, EnterSearchesAndTheCancelButtonShowsOnlyMeanwhile) {
    Shops.SetPage(HostA, "/search?q=porsche", TestPage({{"Porsche 911"}}));
    Shops.SetPage(HostB, "/search?q=porsche", TestPage({{"Porsche 356"}}));
    Shops.SetPage(HostC, "/search?q=porsche", TestPage({{"Porsche 917"}}));
    Window->SetRowChecked(2, false);

    Search("  porsche ");
    // Nothing the search thread does reaches the window before the event loop runs again.
    ASSERT_TRUE(Window->SearchControl().IsSearching());
    EXPECT_FALSE(Window->SearchEdit()->Button(0)->isHidden());
    EXPECT_EQ(Window->SearchEdit()->Button(0)->toolTip(), "Прервать поиск");
    EXPECT_FALSE(Window->SearchButton()->isEnabled());
    EXPECT_FALSE(Window->PluginList()->isEnabled());
    EXPECT_FALSE(Window->CheckAllBox()->isEnabled());
    EXPECT_TRUE(Window->SearchProgress()->isVisible());
    EXPECT_EQ(Window->SearchProgress()->maximum(), 2);

    // Enter again while it runs: the running search keeps its phrase.
    Search("ferrari");
    EXPECT_EQ(Window->SearchControl().SearchText(), u"porsche");

    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(Window->SearchEdit()->Button(0)->isHidden());
    EXPECT_TRUE(Window->SearchButton()->isEnabled());
    EXPECT_TRUE(Window->PluginList()->isEnabled());
    EXPECT_TRUE(Window->CheckAllBox()->isEnabled());
    EXPECT_FALSE(Window->SearchProgress()->isVisible());
    EXPECT_EQ(Window->Grid()->Model()->rowCount(), 2);
    EXPECT_EQ(Window->StatusPanel()->text(), "Поиск завершён. Всего найдено моделей: 2");
}

// The shops are searched side by side and answer in reverse order: each batch goes in after the
// rows of the shops above it, so the unsorted grid reads in list order, and the cursor set on the
// first batch stays on its row while rows go in above it.
TEST_F(MainWindowTest, BatchesArrivingOutOfOrderGoInInListOrderAndTheCursorStays) {
    TGate releaseA;
    TGate releaseB;
    const auto heldBy = [](TGate& gate, std::string body) {
        TStandInPage page;
        page.Body = std::move(body);
        page.BeforeAnswer = [&gate] { gate.WaitFor(std::chrono::seconds(10)); };
        return page;
    };
    Shops.SetPage(HostA, "/search?q=porsche", heldBy(releaseA, TestPage({{"A1"}})));
    Shops.SetPage(HostB, "/search?q=porsche", heldBy(releaseB, TestPage({{"B1"}})));
    Shops.SetPage(HostC, "/search?q=porsche", TestPage({{"C1"}, {"C2"}}));
    const QAbstractItemModel& rows = *Window->Grid()->FilterModel();
    const auto titles = [&rows] {
        QStringList shown;
        for (int row = 0; row < rows.rowCount(); ++row) {
            shown << rows.index(row, clnTitle).data().toString();
        }
        return shown;
    };
    const auto current = [this] {
        return Window->Grid()->View()->currentIndex().siblingAtColumn(clnTitle).data().toString();
    };

    Search("porsche");
    ASSERT_TRUE(PumpUntil([&rows] { return rows.rowCount() == 2; }));
    EXPECT_EQ(titles(), (QStringList{"C1", "C2"}));
    EXPECT_EQ(current(), "C1");

    releaseB.Open();
    ASSERT_TRUE(PumpUntil([&rows] { return rows.rowCount() == 3; }));
    EXPECT_EQ(titles(), (QStringList{"B1", "C1", "C2"}));
    EXPECT_EQ(current(), "C1");

    releaseA.Open();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(titles(), (QStringList{"A1", "B1", "C1", "C2"}));
    EXPECT_EQ(current(), "C1");
    EXPECT_EQ(Window->StatusPanel()->text(), "Поиск завершён. Всего найдено моделей: 4");
}

TEST_F(MainWindowTest, TheCancelButtonStopsTheSearch) {
    Shops.SetPage(HostA, "/search?q=porsche", TestPage({{"Porsche 911"}}));
    Search("porsche");
    ASSERT_TRUE(Window->SearchControl().IsSearching());
    QTest::mouseClick(Window->SearchEdit()->Button(0), Qt::LeftButton);
    EXPECT_FALSE(Window->SearchControl().IsSearching());
    EXPECT_TRUE(Window->SearchEdit()->Button(0)->isHidden());
    EXPECT_TRUE(Window->StatusPanel()->text().startsWith("Поиск прерван. Всего найдено моделей: "));
    // Every shop was started at once and stopped at once: none got further than its first page.
    EXPECT_TRUE(Shops.RequestedURLs().size() <= 3U);
}

TEST_F(MainWindowTest, ClosingTheWindowStopsTheSearchFirst) {
    Shops.SetPage(HostA, "/search?q=porsche", TestPage({{"Porsche 911"}}));
    Search("porsche");
    ASSERT_TRUE(Window->SearchControl().IsSearching());
    EXPECT_TRUE(Window->close());
    EXPECT_FALSE(Window->SearchControl().IsSearching());
    EXPECT_TRUE(Window->StatusPanel()->text().startsWith("Поиск прерван"));
}

TEST_F(MainWindowTest, FailedShopsAreMarkedUntilTheNextSearch) {
    Shops.SetPage(HostA, "/search?q=porsche", TestPage({{"Porsche 911"}}));
    Shops.SetFailure(HostB, "/search?q=porsche", TFailure::Status500);
    Shops.SetPage(HostC, "/search?q=porsche", TestPage({{"Porsche 917"}}));
    Search("porsche");
    ASSERT_TRUE(WaitUntilIdle());
    const QTreeWidgetItem* failed = Window->PluginList()->topLevelItem(1);
    EXPECT_TRUE(ShownToolTip(1).startsWith("Ошибка поиска: "));
    EXPECT_TRUE(ShownToolTip(1).contains("b.example"));
    EXPECT_FALSE(failed->icon(1).isNull());
    EXPECT_TRUE(Window->PluginList()->topLevelItem(0)->toolTip(1).isEmpty());
    EXPECT_EQ(Window->Grid()->Model()->rowCount(), 2);
    EXPECT_EQ(Box(), Qt::Checked); // marking is not ticking

    Shops.SetPage(HostB, "/search?q=porsche", TestPage({{"Porsche 928"}}));
    Search("porsche");
    EXPECT_TRUE(failed->toolTip(1).isEmpty());
    EXPECT_TRUE(failed->icon(1).isNull());
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(failed->toolTip(1).isEmpty());
    EXPECT_TRUE(failed->icon(1).isNull());
}

// After each shop's search its row shows how many offers it gave. A shop whose pages are no
// longer understood (its offer blocks renamed) gives none and is dimmed with a hint saying so; a
// failing shop keeps its mark; the next search clears every count at once, and a shop stopped by
// a cancel shows none, since its count says nothing of the shop.
TEST_F(MainWindowTest, EachShopShowsItsOfferCountAndAShopWithNoneIsDimmed) {
    std::string renamed = TestPage({{"Porsche 356"}, {"Porsche 550"}});
    for (std::size_t at = renamed.find("<p>"); at != std::string::npos;
         at = renamed.find("<p>", at)) {
        renamed.replace(at, 3, "<div class=\"offer\">");
    }
    Shops.SetPage(HostA, "/search?q=porsche", TestPage({{"Porsche 911"}, {"Porsche 917"}}));
    Shops.SetPage(HostB, "/search?q=porsche", renamed);
    Shops.SetFailure(HostC, "/search?q=porsche", TFailure::Status500);
    const QTreeWidget& list = *Window->PluginList();
    EXPECT_TRUE(list.isColumnHidden(2)); // no count yet: the names get the room
    Search("porsche");
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_FALSE(list.isColumnHidden(2));

    const auto count = [&list](int ARow) { return list.topLevelItem(ARow)->text(2); };
    const auto colour = [&list](int ARow, int AColumn) {
        return list.topLevelItem(ARow)->data(AColumn, Qt::ForegroundRole);
    };
    const QColor dimmed = list.palette().color(QPalette::Disabled, QPalette::Text);
    EXPECT_EQ(count(0), "2");
    EXPECT_EQ(count(1), "0");
    EXPECT_EQ(count(2), "0");

    EXPECT_FALSE(colour(0, 1).isValid());
    EXPECT_TRUE(ShownToolTip(0).isEmpty());

    EXPECT_EQ(colour(1, 1).value<QBrush>().color(), dimmed);
    EXPECT_EQ(colour(1, 2).value<QBrush>().color(), dimmed);
    EXPECT_TRUE(ShownToolTip(1).startsWith("Ни одного предложения."))
        << ShownToolTip(1).toStdString();
    EXPECT_TRUE(list.topLevelItem(1)->icon(1).isNull());

    EXPECT_TRUE(ShownToolTip(2).startsWith("Ошибка поиска: "));
    EXPECT_FALSE(list.topLevelItem(2)->icon(1).isNull());
    EXPECT_NE(colour(2, 1).value<QBrush>().color(), dimmed);
    EXPECT_EQ(EnabledFlags(), (std::vector<bool>{true, true, true})); // marking is not ticking
    EXPECT_EQ(Box(), Qt::Checked);

    TGate releaseB;
    TStandInPage held;
    held.Body = TestPage({{"Porsche 356"}});
    held.BeforeAnswer = [&releaseB] { releaseB.WaitFor(std::chrono::seconds(10)); };
    Shops.SetPage(HostB, "/search?q=porsche", std::move(held));
    Search("porsche");
    EXPECT_TRUE(list.isColumnHidden(2));
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(count(row).isEmpty()) << row;
        EXPECT_TRUE(list.topLevelItem(row)->toolTip(1).isEmpty()) << row;
    }
    ASSERT_TRUE(PumpUntil([&] { return count(0) == "2" && count(2) == "0"; }));
    EXPECT_TRUE(count(1).isEmpty()); // still searching
    QTest::mouseClick(Window->SearchEdit()->Button(0), Qt::LeftButton);
    releaseB.Open();
    ASSERT_FALSE(Window->SearchControl().IsSearching());
    EXPECT_TRUE(count(1).isEmpty());
    EXPECT_FALSE(colour(1, 1).isValid());
    EXPECT_TRUE(ShownToolTip(1).isEmpty());
    EXPECT_EQ(count(0), "2");
}

TEST_F(MainWindowTest, PageTextInAFailedShopsTooltipShowsAsItIs) {
    std::vector<TShopPlugin> shops;
    shops.reserve(HostileTexts().size());
    for (std::size_t i = 0; i < HostileTexts().size(); ++i) {
        const std::string host = "shop" + std::to_string(10 + i) + ".example"; // listed in order
        shops.push_back({host, std::make_unique<TFailingShop>(FromAscii(host),
                                                              ToUtf8(HostileTexts()[i].Text))});
    }
    Window = std::make_unique<TMainWindow>(std::move(shops));
    Search("porsche");
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_EQ(Window->SearchControl().FailedShops().size(), HostileTexts().size());
    EXPECT_EQ(Window->StatusPanel()->textFormat(), Qt::PlainText);

    int markup = 0;
    for (int row = 0; row < Window->ShopRowCount(); ++row) {
        const THostileText& hostile = HostileTexts()[static_cast<std::size_t>(row)];
        // An exception's text ends at its first NUL.
        const QString hint = "Ошибка поиска: " + QString::fromUtf8(ToUtf8(hostile.Text).c_str());
        markup += Qt::mightBeRichText(hint) ? 1 : 0;
        EXPECT_EQ(ShownToolTip(row), hint) << hostile.What;
    }
    EXPECT_GE(markup, 2); // the markup texts, which Qt would have drawn unescaped
}

// The window's keys: Ctrl+F and Ctrl+L go to the phrase field, Esc stops a running search as the
// cancel button does; the grid's Ctrl+C copies rows only where the grid has the focus, and
// Ctrl+S saves from anywhere in the window, under a name taken from the phrase.
TEST_F(MainWindowTest, TheKeysOfTheWindowAndOfTheGrid) {
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Shops.SetPage(HostA, "/search?q=porsche%20911", TestPage({{"Porsche 911"}}));
    Search("porsche 911");
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_EQ(Window->Grid()->FilterModel()->rowCount(), 1);

    for (const Qt::Key key : {Qt::Key_F, Qt::Key_L}) {
        Window->Grid()->View()->setFocus();
        QTest::keyClick(Window->Grid()->View(), key, Qt::ControlModifier);
        EXPECT_TRUE(Window->SearchEdit()->hasFocus()) << "Ctrl+" << char(key);
        EXPECT_EQ(Window->SearchEdit()->selectedText(), "porsche 911"); // typing replaces it
    }

    // In the phrase field Ctrl+C copies the field's text; Ctrl+S saves the grid's rows.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(Window->SearchEdit(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "porsche 911");
    std::vector<QString> suggested;
    Window->Grid()->SetFileNameChooser([&suggested](const QString& ASuggested) {
        suggested.push_back(ASuggested);
        return QString(); // cancelled
    });
    QTest::keyClick(Window->SearchEdit(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(suggested.size(), 1U);
    EXPECT_EQ(QFileInfo(suggested[0]).fileName(), "porsche 911.csv");
    Window->Grid()->View()->setFocus();
    QTest::keyClick(Window->Grid()->View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("\tPorsche 911\t"));

    // Esc does nothing while no search runs, and stops one that runs.
    EXPECT_FALSE(Window->CancelAction()->isEnabled());
    QTest::keyClick(Window->SearchEdit(), Qt::Key_Escape);
    Shops.SetPage(HostA, "/search?q=ferrari", TestPage({{"Ferrari F40"}}));
    Search("ferrari");
    ASSERT_TRUE(Window->SearchControl().IsSearching());
    QTest::keyClick(Window->Grid()->View(), Qt::Key_Escape);
    EXPECT_FALSE(Window->SearchControl().IsSearching());
    EXPECT_TRUE(Window->SearchEdit()->Button(0)->isHidden());
    EXPECT_TRUE(Window->StatusPanel()->text().startsWith("Поиск прерван"));
    EXPECT_FALSE(Window->CancelAction()->isEnabled());
}

TEST_F(MainWindowTest, ABlankPhraseStartsNothing) {
    Search("   ");
    EXPECT_FALSE(Window->SearchControl().IsSearching());
    EXPECT_TRUE(Shops.RequestedURLs().empty());
}

} // namespace
} // namespace ortelan::test
