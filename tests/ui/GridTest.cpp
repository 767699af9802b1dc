// The results grid as a result view and as a table the user works with: batches, cursor,
// sorting, filters, price cells and links.

#include "support/HostileTexts.h"
#include "ui/QtText.h"
#include "ui/ResultsGrid.h"
#include "ui/UiTestSupport.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

namespace ortelan::test {
namespace {

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        Grid.resize(700, 300);
        Grid.SetEmptyText(QStringLiteral("<empty>"));
        Grid.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        Grid.SetURLOpener([this](const QUrl& AURL) {
            Opened.push_back(AURL.toString());
            return true;
        });
        Grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    }

    QTableView& View() { return *Grid.View(); }
    QAbstractItemModel& Shown() { return *Grid.FilterModel(); }
    QString Cell(int ARow, int AColumn) { return Shown().index(ARow, AColumn).data().toString(); }
    QStringList Column(int AColumn) {
        QStringList values;
        for (int row = 0; row < Shown().rowCount(); ++row) {
            values << Cell(row, AColumn);
        }
        return values;
    }
    int CurrentKey() { return View().currentIndex().data(KeyRole).toInt(); }
    void ClickHeader(int AColumn) {
        // The section's middle, clear of its filter button.
        TResultsHeaderView& header = *Grid.Header();
        const int x = header.sectionViewportPosition(AColumn) + header.sectionSize(AColumn) / 3;
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(x, header.height() / 2));
    }
    QPoint LinkTextCentre(int ARow, int AColumn) {
        const QModelIndex index = Shown().index(ARow, AColumn);
        return LayoutLinkText(View().visualRect(index), View().fontMetrics(),
                              index.data().toString())
            .Rect.center();
    }
    QPoint BesideLinkText(int ARow, int AColumn) {
        const QRect cell = View().visualRect(Shown().index(ARow, AColumn));
        return QPoint(cell.right() - 2, cell.center().y());
    }

    TResultsGrid Grid;
    std::vector<QString> Opened;
};

const std::vector<TOffer> ThreeOffers{
    {.Article = u"Z1", .Title = u"Porsche 911", .PriceCents = 4995, .Producer = u"Minichamps"},
    {.Article = u"M2",
     .Title = u"Audi Quattro",
     .PriceCents = 1249,
     .Producer = u"IXO",
     .Scale = u"1:18"},
    {.Article = u"A3", .Title = u"BMW M1", .PriceCents = 2195, .Producer = u"IXO"},
};

TEST_F(GridTest, RowsCopyTheOffersFields) {
    {
        const TShopItem item = MakeItem({.Article = u"400061",
                                         .Title = u"Porsche 911 Carrera 4S",
                                         .PriceCents = 123450,
                                         .Currency = TCurrencyKind::ckRUB,
                                         .Producer = u"Minichamps",
                                         .Scale = u"1:43",
                                         .Shop = u"CK-Modelcars",
                                         .URL = u"https://ck.example/p/1",
                                         .ShopURL = u"https://ck.example/"});
        Grid.AppendItemToView(item);
    } // the item is gone; the grid kept a copy
    ASSERT_EQ(Shown().rowCount(), 1);
    EXPECT_EQ(Column(clnArticle), QStringList{"400061"});
    EXPECT_EQ(Column(clnTitle), QStringList{"Porsche 911 Carrera 4S"});
    EXPECT_EQ(Column(clnPrice), QStringList{"1,234.50"});
    EXPECT_EQ(Column(clnProducer), QStringList{"Minichamps"});
    EXPECT_EQ(Column(clnScale), QStringList{"1:43"});
    EXPECT_EQ(Column(clnShop), QStringList{"CK-Modelcars"});
    EXPECT_EQ(Shown().index(0, clnTitle).data(URLRole).toString(), "https://ck.example/p/1");
    EXPECT_EQ(Shown().index(0, clnShop).data(URLRole).toString(), "https://ck.example/");
    EXPECT_EQ(Shown().index(0, clnPrice).data(URLRole), QVariant());
    EXPECT_EQ(Shown().index(0, clnPrice).data(CurrencyRole).toString(), "RUB");
    const QStringList captions{"Артикул",       "Наименование", "Цена",
                               "Производитель", "Масштаб",      "Магазин"};
    for (int column = 0; column < ResultColumnCount; ++column) {
        EXPECT_EQ(Shown().headerData(column, Qt::Horizontal).toString(), captions[column]);
    }
    EXPECT_FALSE(Shown().flags(Shown().index(0, 0)).testFlag(Qt::ItemIsEditable));
}

TEST_F(GridTest, LongTextsAreHeldToTheirFieldsButAddressesStayWhole) {
    const std::u16string longURL = u"https://shop.example/" + std::u16string(2000, u'a');
    Grid.AppendItemToView(MakeItem({.Article = std::u16string(25, u'7'),
                                    .Title = std::u16string(300, u'T'),
                                    .Shop = std::u16string(40, u'S'),
                                    .URL = longURL}));
    EXPECT_EQ(Cell(0, clnArticle).size(), 20);
    EXPECT_EQ(Cell(0, clnTitle).size(), 255);
    EXPECT_EQ(Cell(0, clnShop).size(), 30);
    EXPECT_EQ(Shown().index(0, clnTitle).data(URLRole).toString().size(),
              static_cast<qsizetype>(longURL.size()));
}

TEST_F(GridTest, ABatchIsInsertedInOneStepWithoutRepaints) {
    QSignalSpy inserted(Grid.Model(), &QAbstractItemModel::rowsInserted);
    Grid.LockViewUpdate();
    Grid.LockViewUpdate(); // nested: only the outer end counts
    for (const TOffer& offer : ThreeOffers) {
        Grid.AppendItemToView(MakeItem(offer));
    }
    Grid.UnlockViewUpdate();
    EXPECT_FALSE(View().updatesEnabled());
    EXPECT_EQ(inserted.count(), 0);
    Grid.UnlockViewUpdate();
    EXPECT_TRUE(View().updatesEnabled());
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(Shown().rowCount(), 3);
    Grid.UnlockViewUpdate(); // an unmatched end changes nothing
    EXPECT_EQ(Grid.LockCount(), 0);
}

TEST_F(GridTest, TheFirstBatchPutsTheCursorOnTheFirstRowLaterBatchesKeepIt) {
    Grid.tbvResultsColumnHeaderClick(clnTitle); // sorted, so new rows land above the cursor
    AppendBatch(Grid, ThreeOffers);
    ASSERT_TRUE(View().currentIndex().isValid());
    EXPECT_EQ(View().currentIndex().row(), 0);
    EXPECT_EQ(Cell(0, clnTitle), "Audi Quattro");

    View().setCurrentIndex(Shown().index(2, clnTitle)); // the user picks "Porsche 911"
    const int picked = CurrentKey();
    AppendBatch(Grid, {{.Title = u"Alfa 33"}, {.Title = u"Bugatti 57"}});
    EXPECT_EQ(CurrentKey(), picked);
    EXPECT_EQ(View().currentIndex().data().toString(), "Porsche 911");
    EXPECT_EQ(View().currentIndex().row(), 4);
}

TEST_F(GridTest, ClearingEmptiesTheRowsAndKeepsSortAndFilter) {
    AppendBatch(Grid, ThreeOffers);
    Grid.tbvResultsColumnHeaderClick(clnPrice);
    Grid.FilterModel()->SetColumnFilter(clnProducer, "IXO");
    Grid.ClearView();
    EXPECT_EQ(Grid.Model()->rowCount(), 0);
    EXPECT_EQ(Grid.LockCount(), 0);
    EXPECT_EQ(Grid.ColumnSortOrder(clnPrice), Qt::AscendingOrder);
    EXPECT_TRUE(Grid.FilterModel()->HasFilter(clnProducer));

    AppendBatch(Grid, ThreeOffers); // a new search: its first batch again takes the first row
    EXPECT_EQ(Column(clnTitle), (QStringList{"Audi Quattro", "BMW M1"}));
    EXPECT_EQ(View().currentIndex().row(), 0);
}

TEST_F(GridTest, HeaderClicksCycleOneColumnThroughTheSortOrders) {
    AppendBatch(Grid, ThreeOffers);
    struct TStep {
        int Column;
        QStringList Titles;
    };
    const QStringList unsorted{"Porsche 911", "Audi Quattro", "BMW M1"};
    const TStep steps[] = {
        {clnPrice, {"Audi Quattro", "BMW M1", "Porsche 911"}}, // ascending: 12.49, 21.95, 49.95
        {clnPrice, {"Porsche 911", "BMW M1", "Audi Quattro"}}, // descending
        {clnPrice, unsorted},                                  // none: order of arrival
        {clnPrice, {"Audi Quattro", "BMW M1", "Porsche 911"}},
        {clnArticle, {"BMW M1", "Audi Quattro", "Porsche 911"}}, // by article alone: A3, M2, Z1
    };
    for (const TStep& step : steps) {
        ClickHeader(step.Column);
        EXPECT_EQ(Column(clnTitle), step.Titles) << "after a click on column " << step.Column;
    }
    EXPECT_EQ(Grid.ColumnSortOrder(clnArticle), Qt::AscendingOrder);
    EXPECT_EQ(Grid.ColumnSortOrder(clnPrice), std::nullopt);
    EXPECT_EQ(Grid.Header()->sortIndicatorSection(), clnArticle);
}

TEST_F(GridTest, APressOnAHeadersFilterButtonOpensItsFilterAndDoesNotSort) {
    AppendBatch(Grid, ThreeOffers);
    std::vector<int> opened;
    TResultsHeaderView& header = *Grid.Header();
    header.OnFilterButtonClick = [&opened](int AColumn) { opened.push_back(AColumn); };
    const QPoint button = header.FilterButtonRect(clnPrice).center() - QPoint(2, 0);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, button);
    EXPECT_EQ(opened, std::vector<int>{clnPrice});
    EXPECT_EQ(Grid.ColumnSortOrder(clnPrice), std::nullopt);
}

TEST_F(GridTest, PricesSortAsAmountsNotAsText) {
    AppendBatch(Grid, {{.Title = u"ten", .PriceCents = 1000},
                       {.Title = u"nine", .PriceCents = 950},
                       {.Title = u"thousand", .PriceCents = 100000}});
    Grid.tbvResultsColumnHeaderClick(clnPrice);
    EXPECT_EQ(Column(clnTitle), (QStringList{"nine", "ten", "thousand"}));
}

TEST_F(GridTest, AFilterMarksItsHeaderAndTheFilterBoxClearsIt) {
    AppendBatch(Grid, ThreeOffers);
    const QBrush normal = Grid.palette().windowText();
    const QBrush filtered = Grid.palette().link();
    ASSERT_NE(normal.color(), filtered.color());
    auto headerBrush = [this](int AColumn) {
        return Shown().headerData(AColumn, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>();
    };

    Grid.FilterModel()->SetColumnFilter(clnProducer, "IXO");
    EXPECT_EQ(Column(clnTitle), (QStringList{"Audi Quattro", "BMW M1"}));
    EXPECT_EQ(headerBrush(clnProducer).color(), filtered.color());
    EXPECT_EQ(headerBrush(clnTitle).color(), normal.color());
    EXPECT_TRUE(Grid.FilterBox()->isVisible());
    EXPECT_TRUE(Grid.FilterBoxText()->text().contains("Производитель"));
    EXPECT_TRUE(Grid.FilterBoxText()->text().contains("IXO"));

    QTest::mouseClick(Grid.FilterBoxClearButton(), Qt::LeftButton);
    EXPECT_EQ(Shown().rowCount(), 3);
    EXPECT_EQ(headerBrush(clnProducer).color(), normal.color());
    EXPECT_FALSE(Grid.FilterBox()->isVisible());
}

TEST_F(GridTest, AFilterDropDownListsTheValuesOfTheRowsOtherFiltersLetThrough) {
    AppendBatch(Grid, ThreeOffers);
    AppendBatch(
        Grid,
        {{.Title = u"Ferrari F40", .PriceCents = 950, .Producer = u"Bburago", .Scale = u"1:18"}});
    TResultsFilterModel& filter = *Grid.FilterModel();
    EXPECT_EQ(filter.FilterValues(clnProducer), (QStringList{"Bburago", "IXO", "Minichamps"}));
    EXPECT_EQ(filter.FilterValues(clnPrice), (QStringList{"9.50", "12.49", "21.95", "49.95"}));

    filter.SetColumnFilter(clnScale, "1:18");
    EXPECT_EQ(filter.FilterValues(clnProducer), (QStringList{"Bburago", "IXO"}));
    filter.SetColumnFilter(clnProducer, "IXO");
    // The filtered column still offers what the other filters let through.
    EXPECT_EQ(filter.FilterValues(clnProducer), (QStringList{"Bburago", "IXO"}));
    EXPECT_EQ(filter.FilterValues(clnTitle), QStringList{"Audi Quattro"});
}

TEST_F(GridTest, PageTextShowsAsItIsInTheFilterBarAndTheFilterMenu) {
    std::vector<TOffer> offers;
    for (const THostileText& hostile : HostileTexts()) {
        offers.push_back({.Title = hostile.Text});
    }
    AppendBatch(Grid, offers);
    TResultsFilterModel& filter = *Grid.FilterModel();
    EXPECT_EQ(Grid.FilterBoxText()->textFormat(), Qt::PlainText);
    for (const THostileText& hostile : HostileTexts()) {
        const QString text = ToQString(hostile.Text);
        filter.SetColumnFilter(clnTitle, text);
        EXPECT_EQ(Grid.FilterBoxText()->text(), "[Наименование] = '" + text + "'") << hostile.What;
    }

    // What a menu entry shows is its text with the shortcut marks taken out, as Qt takes them
    // out for the icon text; the value itself is the entry's data.
    filter.ClearFilter();
    QMenu menu;
    Grid.FillFilterMenu(menu, clnTitle);
    std::map<QString, QString> shown;
    for (const QAction* action : menu.actions()) {
        if (action->isCheckable()) {
            shown[action->data().toString()] = action->iconText();
        }
    }
    ASSERT_EQ(shown.size(), HostileTexts().size());
    for (const THostileText& hostile : HostileTexts()) {
        QString expected = ToQString(hostile.Text);
        expected.replace(u'\t', u' '); // a tab would move the rest into the shortcut column
        EXPECT_EQ(shown[ToQString(hostile.Text)], expected) << hostile.What;
    }
}

TEST_F(GridTest, LinkTextIsHitOnlyOverTheText) {
    AppendBatch(Grid, {{.Title = u"BMW", .Shop = u"CK"}});
    const QRect price = View().visualRect(Shown().index(0, clnPrice));
    const QRect below = View().visualRect(Shown().index(0, clnTitle)).translated(0, 40);
    struct TCase {
        const char* What;
        QPoint Pos;
        bool Expected;
    };
    const TCase cases[] = {
        {"title text", LinkTextCentre(0, clnTitle), true},
        {"shop text", LinkTextCentre(0, clnShop), true},
        {"beside the title text", BesideLinkText(0, clnTitle), false},
        {"price cell", price.center(), false},
        {"below the last row", below.center(), false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Grid.IsOverLinkText(c.Pos), c.Expected) << c.What;
    }
}

TEST_F(GridTest, TheCursorIsAHandOnlyOverLinkText) {
    AppendBatch(Grid, {{.Title = u"BMW"}});
    QWidget* viewport = View().viewport();
    SendMouseMove(viewport, LinkTextCentre(0, clnTitle));
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);
    SendMouseMove(viewport, BesideLinkText(0, clnTitle));
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
    SendMouseMove(viewport, LinkTextCentre(0, clnShop));
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(viewport, &leave);
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(GridTest, AClickOnLinkTextOpensItsAddressAClickBesideItNothing) {
    AppendBatch(Grid, {{.Title = u"BMW",
                        .URL = u"https://shop.example/bmw",
                        .ShopURL = u"http://shop.example/"}});
    QWidget* viewport = View().viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, BesideLinkText(0, clnTitle));
    EXPECT_TRUE(Opened.empty());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, LinkTextCentre(0, clnTitle));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, BesideLinkText(0, clnShop));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, LinkTextCentre(0, clnShop));
    EXPECT_EQ(Opened, (std::vector<QString>{"https://shop.example/bmw", "http://shop.example/"}));
}

TEST_F(GridTest, OpenURLOpensOnlyWebAddresses) {
    struct TCase {
        const char* URL;
        bool Opens;
    };
    const TCase cases[] = {
        {"http://shop.example/a?b=1", true}, {"https://shop.example/", true},
        {"HTTPS://SHOP.EXAMPLE/x", true},    {"", false},
        {"file:///etc/passwd", false},       {"javascript:alert(1)", false},
        {"ftp://shop.example/file", false},  {"mailto:shop@example.org", false},
        {"/relative/path", false},           {"http:///no-host", false},
    };
    for (const TCase& c : cases) {
        Opened.clear();
        Grid.OpenURL(QString::fromUtf8(c.URL));
        EXPECT_EQ(Opened.size(), c.Opens ? 1U : 0U) << c.URL;
    }
}

// Paints the grid with unmistakable colours and looks at the pixels of the code strips.
TEST_F(GridTest, TheCurrencyCodeIsGreyOrHighlightTextWhenSelected) {
    QPalette palette = View().palette();
    const QColor highlight(0, 0, 255);
    const QColor highlightText(255, 255, 0);
    const QColor grey(0, 200, 0);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, highlight);
        palette.setColor(group, QPalette::HighlightedText, highlightText);
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    palette.setColor(QPalette::Disabled, QPalette::Text, grey);
    View().setPalette(palette);
    QFont font = View().font();
    font.setStyleStrategy(QFont::NoAntialias); // text pixels in exactly the pen's colour
    View().setFont(font);
    AppendBatch(Grid, {{.Title = u"plain", .Currency = TCurrencyKind::ckEUR},
                       {.Title = u"selected", .Currency = TCurrencyKind::ckUSD},
                       {.Title = u"none", .Currency = TCurrencyKind::ckNONE}});
    View().selectionModel()->select(Shown().index(1, 0), QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);

    QImage image(View().viewport()->size(), QImage::Format_RGB32);
    View().viewport()->render(&image);
    const TPriceCellMetrics& metrics = Grid.PriceMetrics();
    ASSERT_GT(metrics.HorzOffset, 0);
    QStringList codes;
    for (const char* code : {"EUR ", "USD ", "RUB ", " "}) {
        codes << QString::fromLatin1(code);
    }
    int widest = 0;
    for (const QString& code : codes) {
        widest = std::max(widest, View().fontMetrics().horizontalAdvance(code));
    }
    EXPECT_EQ(metrics.HorzOffset, widest);

    auto strip = [&](int ARow) {
        const QRect cell = View().visualRect(Shown().index(ARow, clnPrice));
        return QRect(cell.right() + 1 - metrics.HorzOffset, cell.top(), metrics.HorzOffset,
                     cell.height());
    };
    auto count = [&](const QRect& ARect, const QColor& AColour) {
        int found = 0;
        for (int y = ARect.top(); y <= ARect.bottom(); ++y) {
            for (int x = ARect.left(); x <= ARect.right(); ++x) {
                found += image.pixelColor(x, y) == AColour ? 1 : 0;
            }
        }
        return found;
    };
    EXPECT_GT(count(strip(0), grey), 0);
    EXPECT_EQ(count(strip(0), highlightText), 0);
    EXPECT_GT(count(strip(1), highlightText), 0);
    EXPECT_EQ(count(strip(1), grey), 0);
    EXPECT_EQ(count(strip(2), grey), 0); // no currency: an empty strip
}

TEST_F(GridTest, TheEmptyTextShowsOnlyWithoutRows) {
    auto render = [this](const QString& AEmptyText) {
        Grid.SetEmptyText(AEmptyText);
        QImage image(View().viewport()->size(), QImage::Format_RGB32);
        View().viewport()->render(&image);
        return image;
    };
    EXPECT_NE(render(QStringLiteral("<empty>")), render(QString()));
    AppendBatch(Grid, {{.Title = u"x"}});
    EXPECT_EQ(render(QStringLiteral("<empty>")), render(QString()));
}

} // namespace
} // namespace ortelan::test
