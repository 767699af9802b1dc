// The results grid as a table the user works with: extended selection kept across batches,
// Enter and double clicks on rows, the keys and the context menu that copy and save rows, and
// the CSV file read back field by field.

#include "support/HostileTexts.h"
#include "ui/QtText.h"
#include "ui/ResultsGrid.h"
#include "ui/RowExport.h"
#include "ui/UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

namespace ortelan::test {
namespace {

class GridTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        Grid.resize(900, 300);
        Grid.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        Grid.SetURLOpener([this](const QUrl& AURL) {
            Opened.push_back(AURL.toString());
            return true;
        });
        Grid.SetFileNameChooser([this](const QString& ASuggested) {
            Suggested.push_back(ASuggested);
            return Chosen;
        });
        Grid.SetErrorReporter([this](const QString& AMessage) { Errors.push_back(AMessage); });
        Grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
        // The grid's keys act only in the active window, as on a desktop.
        Grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Grid));
        View().setFocus();
        ASSERT_TRUE(TempDir.isValid());
    }

    QTableView& View() { return *Grid.View(); }
    QWidget* Viewport() { return View().viewport(); }
    QAbstractItemModel& Shown() { return *Grid.FilterModel(); }
    QString Cell(int ARow, int AColumn) { return Shown().index(ARow, AColumn).data().toString(); }
    QPoint CellCentre(int ARow, int AColumn) {
        return View().visualRect(Shown().index(ARow, AColumn)).center();
    }
    QPoint LinkTextCentre(int ARow, int AColumn) {
        const QModelIndex index = Shown().index(ARow, AColumn);
        return LayoutLinkText(View().visualRect(index), View().fontMetrics(),
                              index.data().toString())
            .Rect.center();
    }
    // Clicks on the article column, which holds no link.
    void ClickRow(int ARow, Qt::KeyboardModifiers AModifiers = {}) {
        QTest::mouseClick(Viewport(), Qt::LeftButton, AModifiers, CellCentre(ARow, clnArticle));
    }
    // The events a double click brings: press, release, press, double click, release.
    void DoubleClick(QPoint APos) {
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, APos);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, APos);
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, APos);
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, APos, Viewport()->mapToGlobal(APos),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Viewport(), &doubleClick);
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, APos);
    }
    QStringList SelectedTitles() {
        QStringList titles;
        for (int row = 0; row < Shown().rowCount(); ++row) {
            if (View().selectionModel()->isRowSelected(row)) {
                titles << Cell(row, clnTitle);
            }
        }
        return titles;
    }
    std::optional<std::vector<QStringList>> SavedCsv() {
        QFile file(Chosen);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return ReadCsv(file.readAll());
    }

    TResultsGrid Grid;
    QTemporaryDir TempDir;
    QString Chosen; // what the file name chooser answers
    std::vector<QString> Suggested;
    std::vector<QString> Errors;
    std::vector<QString> Opened;
};

const std::vector<TOffer> Offers{
    {.Article = u"Z1",
     .Title = u"Porsche 911",
     .PriceCents = 4995,
     .Producer = u"Minichamps",
     .URL = u"https://shop.example/911"},
    {.Article = u"M2",
     .Title = u"Audi Quattro",
     .PriceCents = 124900,
     .Producer = u"IXO",
     .Scale = u"1:18",
     .URL = u"https://shop.example/quattro"},
    {.Article = u"A3",
     .Title = u"BMW M1",
     .PriceCents = 2195,
     .Currency = TCurrencyKind::ckRUB,
     .Producer = u"IXO",
     .Shop = u"Other",
     .URL = u"https://other.example/m1",
     .ShopURL = u"https://other.example/"},
    {.Article = u"C4",
     .Title = u"Citroen DS",
     .PriceCents = 3000,
     .URL = u"http://shop.example/ds"},
};

TEST_F(GridTableTest, ShiftAndCtrlClicksSelectRowsThatBatchesLeaveSelected) {
    AppendBatch(Grid, Offers);
    Grid.tbvResultsColumnHeaderClick(clnTitle); // Audi, BMW, Citroen, Porsche
    ClickRow(1);
    ClickRow(3, Qt::ShiftModifier);
    EXPECT_EQ(SelectedTitles(), (QStringList{"BMW M1", "Citroen DS", "Porsche 911"}));
    ClickRow(2, Qt::ControlModifier);
    EXPECT_EQ(SelectedTitles(), (QStringList{"BMW M1", "Porsche 911"}));

    // Rows going in between and above leave the selection and the cursor on the same offers.
    AppendBatch(Grid, {{.Title = u"Alfa 33"}, {.Title = u"Bentley"}, {.Title = u"Opel GT"}});
    EXPECT_EQ(SelectedTitles(), (QStringList{"BMW M1", "Porsche 911"}));
    EXPECT_EQ(View().currentIndex().siblingAtColumn(clnTitle).data().toString(), "Citroen DS");
}

TEST_F(GridTableTest, CtrlCCopiesTheSelectedRowsAsShownWithAHeaderLine) {
    AppendBatch(Grid, Offers);
    Grid.tbvResultsColumnHeaderClick(clnPrice); // 21.95 RUB, 30.00, 49.95, 1,249.00
    Grid.Header()->moveSection(Grid.Header()->visualIndex(clnShop), 0);
    ClickRow(3);
    ClickRow(0, Qt::ControlModifier); // picked bottom first: copied top first, as shown
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Магазин\tАртикул\tНаименование\tЦена\tВалюта\tПроизводитель\tМасштаб\t"
              "Ссылка на предложение\tСайт магазина\n"
              "Other\tA3\tBMW M1\t21.95\tRUB\tIXO\t1:43\thttps://other.example/m1\t"
              "https://other.example/\n"
              "Shop\tM2\tAudi Quattro\t1249.00\tEUR\tIXO\t1:18\thttps://shop.example/quattro\t"
              "https://shop.example/\n");

    // Amounts take the user's decimal separator, so they paste as numbers in that language.
    Grid.SetLocale(QLocale(QLocale::Russian, QLocale::Russia));
    ClickRow(0);
    EXPECT_TRUE(Grid.SelectedRowsText().contains("\t21,95\tRUB\t"))
        << Grid.SelectedRowsText().toStdString();
}

TEST_F(GridTableTest, CopiedTextIsSafeToPasteIntoASpreadsheet) {
    std::vector<TOffer> offers{{.Title = u"=HYPERLINK(\"http://evil.example\")"},
                               {.Title = u"-20% off", .Producer = u"@Norev"}};
    for (const THostileText& hostile : HostileTexts()) {
        offers.push_back({.Title = hostile.Text});
    }
    AppendBatch(Grid, offers);
    QTest::keyClick(&View(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(offers.size()) + 2); // header, rows, ""
    EXPECT_TRUE(lines.back().isEmpty());
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const QStringList cells = lines[static_cast<qsizetype>(i) + 1].split(u'\t');
        ASSERT_EQ(cells.size(), 9) << lines[static_cast<qsizetype>(i) + 1].toStdString();
        QString title = FormulaSafe(ToQString(offers[i].Title));
        title.replace(u'\t', u' ').replace(u'\n', u' ');
        EXPECT_EQ(cells[clnTitle], title);
    }
    EXPECT_EQ(lines[1].split(u'\t')[clnTitle], "'=HYPERLINK(\"http://evil.example\")");
    EXPECT_EQ(lines[2].split(u'\t')[clnProducer + 1], "'@Norev"); // after the currency
}

// What Ctrl+S saves: the rows as the view shows them, filtered and sorted, every field of them.
TEST_F(GridTableTest, CtrlSSavesTheShownRowsAsCsvThatReadsBackFieldByField) {
    std::vector<TOffer> offers{
        {.Article = u"1",
         .Title = u"Porsche \"Carrera\", 1:43",
         .PriceCents = 123450,
         .Producer = u"IXO",
         .URL = u"https://shop.example/p?id=1&x=a,b"},
        {.Article = u"2", .Title = u"Two\r\nlines", .PriceCents = 5, .Producer = u"IXO"},
        {.Article = u"3",
         .Title = u"=1+2",
         .PriceCents = 999,
         .Currency = TCurrencyKind::ckNONE,
         .Producer = u"IXO"},
        {.Article = u"4", .Title = u"Москвич 412", .PriceCents = 350000, .Producer = u"IXO"},
        {.Article = u"5", .Title = u"filtered out", .Producer = u"Norev"},
    };
    for (const THostileText& hostile : HostileTexts()) {
        offers.push_back({.Article = u"9", .Title = hostile.Text, .Producer = u"IXO"});
    }
    AppendBatch(Grid, offers);
    Grid.FilterModel()->SetColumnFilter(clnProducer, "IXO");
    Grid.tbvResultsColumnHeaderClick(clnPrice);
    Grid.tbvResultsColumnHeaderClick(clnPrice); // descending
    Grid.SetSuggestedFileName(QStringLiteral("../porsche/911 *"));
    Chosen = TempDir.filePath("offers.csv");

    QTest::keyClick(&View(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Suggested.size(), 1U);
    EXPECT_TRUE(Suggested[0].endsWith("/_porsche_911 _.csv")) << Suggested[0].toStdString();
    EXPECT_TRUE(Errors.empty());
    const std::optional<std::vector<QStringList>> csv = SavedCsv();
    ASSERT_TRUE(csv.has_value());
    ASSERT_EQ(csv->size(), static_cast<std::size_t>(Shown().rowCount()) + 1);
    EXPECT_EQ((*csv)[0],
              (QStringList{"Артикул", "Наименование", "Цена", "Валюта", "Производитель", "Масштаб",
                           "Магазин", "Ссылка на предложение", "Сайт магазина"}));
    EXPECT_EQ((*csv)[1], (QStringList{"4", "Москвич 412", "3500.00", "EUR", "IXO", "1:43", "Shop",
                                      "https://shop.example/item", "https://shop.example/"}));
    EXPECT_EQ((*csv)[2],
              (QStringList{"1", "Porsche \"Carrera\", 1:43", "1234.50", "EUR", "IXO", "1:43",
                           "Shop", "https://shop.example/p?id=1&x=a,b", "https://shop.example/"}));
    for (int row = 0; row < Shown().rowCount(); ++row) {
        const QStringList& fields = (*csv)[static_cast<std::size_t>(row) + 1];
        const auto index = [this, row](int AColumn) { return Shown().index(row, AColumn); };
        ASSERT_EQ(fields.size(), 9);
        EXPECT_EQ(fields[0], Cell(row, clnArticle));
        EXPECT_EQ(fields[1], FormulaSafe(Cell(row, clnTitle)));
        EXPECT_EQ(fields[2], Cell(row, clnPrice).remove(u','));
        EXPECT_EQ(fields[3], index(clnPrice).data(CurrencyRole).toString());
        EXPECT_EQ(fields[4], Cell(row, clnProducer));
        EXPECT_EQ(fields[6], Cell(row, clnShop));
        EXPECT_EQ(fields[7], index(clnTitle).data(URLRole).toString());
        EXPECT_EQ(fields[8], index(clnShop).data(URLRole).toString());
    }
    const auto titles = [&csv] {
        std::set<QString> found;
        for (std::size_t row = 1; row < csv->size(); ++row) {
            found.insert((*csv)[row][1]);
        }
        return found;
    }();
    EXPECT_TRUE(titles.contains("Two\r\nlines"));
    EXPECT_TRUE(titles.contains("'=1+2"));
    EXPECT_FALSE(titles.contains("filtered out"));
    for (const THostileText& hostile : HostileTexts()) {
        EXPECT_TRUE(titles.contains(FormulaSafe(ToQString(hostile.Text)))) << hostile.What;
    }
}

TEST_F(GridTableTest, ACancelledOrFailedSaveWritesNothingAndAFailureIsReported) {
    AppendBatch(Grid, Offers);
    Chosen.clear(); // the user cancels the dialog
    Grid.SaveShownRowsAs();
    EXPECT_EQ(Suggested.size(), 1U);
    EXPECT_TRUE(Errors.empty());
    EXPECT_TRUE(QDir(TempDir.path()).isEmpty());

    Chosen = TempDir.filePath("no such folder/offers.csv");
    Grid.SaveShownRowsAs();
    ASSERT_EQ(Errors.size(), 1U);
    EXPECT_TRUE(Errors[0].contains("no such folder")) << Errors[0].toStdString();
    EXPECT_TRUE(QDir(TempDir.path()).isEmpty());

    // The next dialog starts in the folder of the last file saved.
    Chosen = TempDir.filePath("offers.csv");
    Grid.SaveShownRowsAs();
    Grid.SaveShownRowsAs();
    EXPECT_EQ(QFileInfo(Suggested.back()).absolutePath(), QFileInfo(Chosen).absolutePath());
}

TEST_F(GridTableTest, WhatDoesNotApplyIsGrayedAndItsKeyDoesNothing) {
    EXPECT_FALSE(Grid.OpenAction()->isEnabled());
    EXPECT_FALSE(Grid.CopyAction()->isEnabled());
    EXPECT_FALSE(Grid.SelectAllAction()->isEnabled());
    EXPECT_FALSE(Grid.SaveAction()->isEnabled());
    QTest::keyClick(&View(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Suggested.empty()); // nothing to save: no dialog

    AppendBatch(Grid, Offers); // the cursor goes to the first row, which is selected
    EXPECT_TRUE(Grid.OpenAction()->isEnabled());
    EXPECT_TRUE(Grid.CopyAction()->isEnabled());
    EXPECT_TRUE(Grid.SaveAction()->isEnabled());
    View().clearSelection();
    EXPECT_FALSE(Grid.CopyAction()->isEnabled());
    Grid.FilterModel()->SetColumnFilter(clnProducer, "nobody");
    EXPECT_FALSE(Grid.SaveAction()->isEnabled());
    Grid.FilterModel()->ClearFilter();
    EXPECT_TRUE(Grid.SaveAction()->isEnabled());
    Grid.ClearView();
    EXPECT_FALSE(Grid.SaveAction()->isEnabled());
}

TEST_F(GridTableTest, EnterAndDoubleClicksOpenTheOfferOnce) {
    AppendBatch(Grid, Offers);
    ClickRow(2);
    ASSERT_TRUE(Opened.empty());
    QTest::keyClick(&View(), Qt::Key_Return);
    QTest::keyClick(&View(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Opened,
              (std::vector<QString>{"https://other.example/m1", "https://other.example/m1"}));

    struct TCase {
        const char* What;
        QPoint Pos;
        std::vector<QString> Opens;
    };
    const TCase cases[] = {
        {"a cell without a link", CellCentre(0, clnProducer), {"https://shop.example/911"}},
        {"beside the title's text",
         View().visualRect(Shown().index(1, clnTitle)).bottomRight() - QPoint(2, 2),
         {"https://shop.example/quattro"}},
        {"the title's text", LinkTextCentre(1, clnTitle), {"https://shop.example/quattro"}},
        {"the shop's text", LinkTextCentre(2, clnShop), {"https://other.example/"}},
    };
    for (const TCase& c : cases) {
        Opened.clear();
        DoubleClick(c.Pos);
        EXPECT_EQ(Opened, c.Opens) << c.What;
    }
}

// The menu a right click opens on a row, as the user sees it; written to a PNG for review.
TEST_F(GridTableTest, ARightClickOpensTheContextMenuOnTheRowUnderIt) {
    AppendBatch(Grid, Offers);
    ClickRow(0);
    ClickRow(1, Qt::ShiftModifier);
    QStringList entries;
    QString grabbed;
    QTimer inspect; // a member of this scope, so it cannot fire after the test
    inspect.setInterval(50);
    QObject::connect(&inspect, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        inspect.stop();
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                entries << "-";
                continue;
            }
            entries << action->text() + u'|' + action->shortcut().toString() + u'|' +
                           (action->isEnabled() ? "on" : "off");
        }
        const QString file =
            QDir(QStringLiteral(ORTELAN_UI_ARTIFACTS_DIR)).filePath("ortelan-grid-menu.png");
        grabbed = menu->grab().save(file) ? file : QString();
        menu->close();
    });
    inspect.start();
    // Through the window, as a platform delivers it, so Qt makes the context menu event.
    const QPoint pos = Viewport()->mapTo(&Grid, CellCentre(3, clnArticle));
    QTest::mouseClick(Grid.windowHandle(), Qt::RightButton, {}, pos);
    ASSERT_TRUE(PumpUntil([&] { return !entries.isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(entries, (QStringList{"Открыть предложение|Enter|on", "-", "Копировать|Ctrl+C|on",
                                    "Выделить всё|Ctrl+A|on", "-", "Сохранить…|Ctrl+S|on"}));
    EXPECT_FALSE(grabbed.isEmpty());
    // The right click put the cursor on its row and selected it alone.
    EXPECT_EQ(View().currentIndex().row(), 3);
    EXPECT_EQ(SelectedTitles(), QStringList{"Citroen DS"});

    // The menu's entries act on the grid.
    Grid.OpenAction()->trigger();
    EXPECT_EQ(Opened, std::vector<QString>{"http://shop.example/ds"});
    Grid.SelectAllAction()->trigger();
    EXPECT_EQ(SelectedTitles().size(), 4);
}

} // namespace
} // namespace ortelan::test
