// The window in English and in Russian: the language chosen from the user's languages, every
// text of the window in it (shop names and offers as they are), Qt's own texts and the save
// dialog in the same language, and PNGs of each for review. The XServer cases run on a real X
// server (xvfb-run, from ctest) with the language taken from the locale variables, as the
// program takes it.

#include "ui/InterfaceLanguage.h"

#include "core/TestShopPlugin.h"
#include "support/StandInShops.h"
#include "ui/MainWindow.h"
#include "ui/QtText.h"
#include "ui/UiTestSupport.h"
#include "ui/Version.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>

namespace ortelan::test {
namespace {

// The cases expect the first listed language the window has to win, and English when none does:
// with "de", "de-Latn-DE", "de-DE", "ru", "ru-RU" the German entries are passed over and "ru"
// gives Russian, while with "de", "en", "ru" English is reached before Russian; "uk-UA", "C" and
// an empty list all give English.
TEST(InterfaceLanguage, TheFirstOfTheUsersLanguagesTheWindowSpeaksEnglishOtherwise) {
    using enum TInterfaceLanguage;
    // One language list as the platform reports it, with the language the window is expected to
    // choose from it.
    struct TCase {
        QStringList UiLanguages;
        TInterfaceLanguage Expected;
    };
    const TCase cases[] = {
        {{"ru-RU", "ru-Cyrl-RU", "ru"}, Russian},                // LANG=ru_RU.UTF-8
        {{"ru-UA", "ru-Cyrl-UA"}, Russian},                      // Russian of another country
        {{"en-US", "en-Latn-US", "en"}, English},                // LANG=en_US.UTF-8
        {{"de-DE", "de-Latn-DE", "de"}, English},                // a language the window lacks
        {{"de", "de-Latn-DE", "de-DE", "ru", "ru-RU"}, Russian}, // LANGUAGE=de:ru
        {{"de", "en", "ru"}, English},                           // LANGUAGE=de:en:ru
        {{"uk-UA"}, English},
        {{"C"}, English}, // no language set at all
        {{}, English},
    };
    // The joined list is printed with a failure, so the failing case can be told apart from the
    // others.
    for (const TCase& c : cases) {
        EXPECT_EQ(ChooseInterfaceLanguage(c.UiLanguages), c.Expected)
            << c.UiLanguages.join(u',').toStdString();
    }
}

// Every translation keeps the placeholders of its source, so no number or name is lost.
TEST(InterfaceLanguage, EveryTranslationKeepsThePlaceholdersOfItsSource) {
    // The English translation file is read as XML; if it cannot be opened, the test stops here
    // rather than passing with nothing checked.
    QFile file(QStringLiteral(ORTELAN_TRANSLATIONS_DIR "/ortelan_en.ts"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // Matches a percent sign followed by a digit or one of s, d, v, m, so "%1" as well as the
    // progress bar's "%v" and "%m" are counted.
    const QRegularExpression placeholder(QStringLiteral("%[0-9sdvm]"));
    // The matches are sorted, so a translation may reorder its placeholders but not drop or repeat
    // one: "%v of %m" and its source both give "%m", "%v".
    const auto placeholders = [&placeholder](const QString& AText) {
        QStringList found;
        for (auto it = placeholder.globalMatch(AText); it.hasNext();) {
            found << it.next().captured();
        }
        found.sort();
        return found;
    };
    int messages = 0;
    // Holds the text of the latest source element, which the check below pairs with the
    // translation that follows it in the same message.
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            // A translation carrying any type attribute, such as one marked unfinished in the Qt
            // Linguist format, fails and names its source.
            EXPECT_TRUE(xml.attributes().value(QStringLiteral("type")).isEmpty())
                << source.toStdString();
            const QString translation = xml.readElementText();
            EXPECT_FALSE(translation.isEmpty()) << source.toStdString();
            EXPECT_EQ(placeholders(translation), placeholders(source)) << source.toStdString();
            // No Cyrillic letter may remain in an English translation, so a text copied over
            // untranslated is caught.
            EXPECT_FALSE(translation.contains(QRegularExpression(QStringLiteral("[а-яА-ЯёЁ]"))))
                << translation.toStdString();
            ++messages;
        }
    }
    // Malformed XML ends the loop early with an error set; this check keeps that from passing as a
    // short file.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Requiring more than 30 messages keeps a file that yielded no translation elements from
    // passing with no check run.
    EXPECT_GT(messages, 30);
}

// Tests each UTF-16 unit against the Cyrillic block, U+0400 to U+04FF.
bool HasCyrillic(const QString& AText) {
    return std::any_of(AText.begin(), AText.end(),
                       [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; });
}

// A window in one language against stand-in shops, a search done and a filter set.
class WindowLanguage : public ::testing::Test {
protected:
    // Host a.example gives two offers with comma decimals, b.example one, so a search shows 3 rows
    // and the filter on A.EXAMPLE leaves 2.
    WindowLanguage() : Shops({"a.example", "b.example"}) {
        Shops.SetPage(
            "a.example", "/search?q=porsche",
            TestPage({{"Porsche 911", true, "http://a.example/item/1", "10,00"},
                      {"Porsche 917 Langheck", true, "http://a.example/item/2", "1234,50"}}));
        Shops.SetPage("b.example", "/search?q=porsche", TestPage({{"Ferrari F40"}}));
    }

    // The translators are installed before the window is built, so every text the window sets up
    // front already comes out in ALanguage.
    void Open(TInterfaceLanguage ALanguage) {
        Translators = std::make_unique<TInterfaceTranslators>(ALanguage);
        ASSERT_TRUE(Translators->Complete());
        TSearchSettings settings;
        settings.Loader.Environment = Shops.Environment();
        settings.PagePause = std::chrono::milliseconds(0);
        Window = std::make_unique<TMainWindow>(TestShops({u"a.example", u"b.example"}), settings);
        Window->resize(1000, 360);
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        // Read before the search, while the grid is still empty.
        EmptyGridText = Window->Grid()->View()->EmptyText();
        Window->SearchEdit()->setText(QStringLiteral("porsche"));
        QTest::keyClick(Window->SearchEdit(), Qt::Key_Return);
        ASSERT_TRUE(PumpUntil([this] { return !Window->SearchControl().IsSearching(); }));
        // 2 rows from a.example and 1 from b.example.
        ASSERT_EQ(Window->Grid()->FilterModel()->rowCount(), 3);
        // The filter gives the filter box its text and limits what the save dialog writes to the 2
        // rows of A.EXAMPLE.
        Window->Grid()->FilterModel()->SetColumnFilter(clnShop, QStringLiteral("A.EXAMPLE"));
    }

    // The window is destroyed while its translators still exist; removing them then returns the
    // next test to the window's own texts.
    void TearDown() override {
        Window.reset();
        Translators.reset(); // the next test starts with the window's own texts
    }

    // What the window shows of its own, by what it is.
    std::map<QString, QString> Texts() const {
        std::map<QString, QString> texts{
            {"title", Window->windowTitle()},
            {"find", Window->SearchButton()->text()},
            {"cancel hint", Window->SearchEdit()->Button(0)->toolTip()},
            {"shop column", Window->PluginList()->headerItem()->text(1)},
            {"empty grid", EmptyGridText},
            {"progress", Window->SearchProgress()->format()},
            {"status", Window->StatusPanel()->text()},
            {"filter box", Window->Grid()->FilterBoxText()->text()},
            {"clear filter hint", Window->Grid()->FilterBoxClearButton()->toolTip()},
        };
        // Any other label is keyed by its own text, so the label keys differ by language, as the
        // two expected maps show.
        for (const QLabel* label : Window->findChildren<QLabel*>()) {
            if (label != Window->StatusPanel() && label != Window->Grid()->FilterBoxText()) {
                texts["label " + label->text()] = label->text();
            }
        }
        const QAbstractItemModel& grid = *Window->Grid()->FilterModel();
        for (int column = 0; column < grid.columnCount(); ++column) {
            texts["column " + QString::number(column)] =
                grid.headerData(column, Qt::Horizontal).toString();
        }
        // Menu actions are keyed by their shortcuts, whose text does not change with the interface
        // language, so both languages share these keys.
        QMenu menu;
        Window->Grid()->FillContextMenu(menu);
        for (const QAction* action : menu.actions()) {
            if (!action->isSeparator()) {
                texts["menu " + action->shortcut().toString()] = action->text();
            }
        }
        return texts;
    }

    // Qt's own texts: the phrase field's context menu, without the shortcuts.
    QStringList QtTexts() const {
        // The standard context menu is handed to the caller, so it is deleted when this pointer
        // goes out of scope.
        const std::unique_ptr<QMenu> menu(Window->SearchEdit()->createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                // Only the part before the tab is kept, so "&Copy" is compared without its
                // shortcut text.
                texts << action->text().section(u'\t', 0, 0);
            }
        }
        return texts;
    }

    void SaveForReview(const QString& AName) const {
        // Pending events run first, so the grab shows the window as it stands after the search and
        // filter.
        QCoreApplication::processEvents();
        const QString file = QDir(QStringLiteral(ORTELAN_UI_ARTIFACTS_DIR)).filePath(AName);
        EXPECT_TRUE(Window->grab().save(file)) << file.toStdString();
    }

    // What the file dialog showed before it was answered.
    struct TSaveDialog {
        QString Title;
        QString FileName;
        QStringList Buttons;
    };
    // Ctrl+S through the real dialog, which is answered with AFileName.
    TSaveDialog SaveThroughTheDialog(const QString& AFileName, const QString& AReviewName) {
        TSaveDialog seen;
        // The timer polls every 50 ms; it fires inside the dialog's own modal loop, since the key
        // press below returns only once the dialog has closed, and that is why seen is filled when
        // it is returned.
        QTimer answer; // a member of this scope, so it cannot fire after it
        answer.setInterval(50);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            // Stopped first, so the dialog is handled only once.
            answer.stop();
            seen.Title = dialog->windowTitle();
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            const auto* box = dialog->findChild<QDialogButtonBox*>();
            // Without these widgets the dialog is rejected, so its modal loop ends and the test
            // fails instead of hanging.
            if (edit == nullptr || box == nullptr) {
                ADD_FAILURE() << "not the dialog expected";
                dialog->reject();
                return;
            }
            for (QAbstractButton* button : box->buttons()) {
                seen.Buttons << button->text();
            }
            const QString review =
                QDir(QStringLiteral(ORTELAN_UI_ARTIFACTS_DIR)).filePath(AReviewName);
            // The suggested name is read before the typed name replaces it.
            seen.FileName = edit->text();
            EXPECT_TRUE(dialog->grab().save(review));
            edit->setText(AFileName); // as typed by the user
            // The first button is the accepting one; the expected button lists put it first.
            box->buttons().constFirst()->click();
        });
        answer.start();
        // Ctrl+S reaches the window's shortcut only while the window is active.
        Window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        QTest::keyClick(Window->SearchEdit(), Qt::Key_S, Qt::ControlModifier);
        return seen;
    }

    TStandInShops Shops;
    // Kept alive for as long as the window, whose texts depend on it.
    std::unique_ptr<TInterfaceTranslators> Translators;
    std::unique_ptr<TMainWindow> Window;
    QString EmptyGridText;
};

// "title" is missing here and in the Russian map because it carries the version; ExpectTexts adds
// it.
const std::map<QString, QString> EnglishTexts{
    {"find", "Find"},
    {"cancel hint", "Stop the search"},
    {"shop column", "Online shop"},
    {"empty grid", "<No data to display>"},
    {"progress", "%v of %m"},
    {"status", "Search finished. Models found in all: 3"},
    {"filter box", "[Shop] = 'A.EXAMPLE'"},
    {"clear filter hint", "Clear the filter"},
    {"label Search for:", "Search for:"},
    {"label Search the shops:", "Search the shops:"},
    {"column 0", "Article"},
    {"column 1", "Title"},
    {"column 2", "Price"},
    {"column 3", "Producer"},
    {"column 4", "Scale"},
    {"column 5", "Shop"},
    {"menu Enter", "Open the offer"},
    {"menu Ctrl+C", "Copy"},
    {"menu Ctrl+A", "Select all"},
    {"menu Ctrl+S", "Save…"},
};

const std::map<QString, QString> RussianTexts{
    {"find", "Найти"},
    {"cancel hint", "Прервать поиск"},
    {"shop column", "Интернет-магазин"},
    {"empty grid", "<Нет данных для отображения>"},
    {"progress", "%v из %m"},
    {"status", "Поиск завершён. Всего найдено моделей: 3"},
    {"filter box", "[Магазин] = 'A.EXAMPLE'"},
    {"clear filter hint", "Сбросить фильтр"},
    {"label Поиск по строке:", "Поиск по строке:"},
    {"label Искать на сайтах:", "Искать на сайтах:"},
    {"column 0", "Артикул"},
    {"column 1", "Наименование"},
    {"column 2", "Цена"},
    {"column 3", "Производитель"},
    {"column 4", "Масштаб"},
    {"column 5", "Магазин"},
    {"menu Enter", "Открыть предложение"},
    {"menu Ctrl+C", "Копировать"},
    {"menu Ctrl+A", "Выделить всё"},
    {"menu Ctrl+S", "Сохранить…"},
};

// Whole maps are compared, so a text missing from either side, or one too many, fails as well as a
// wrong one.
void ExpectTexts(const std::map<QString, QString>& AShown,
                 const std::map<QString, QString>& AExpected, const QString& ATitle) {
    std::map<QString, QString> expected = AExpected;
    expected["title"] = ATitle;
    EXPECT_EQ(AShown, expected);
}

TEST_F(WindowLanguage, InEnglishEveryTextOfTheWindowIsEnglishButTheOffers) {
    Open(TInterfaceLanguage::English);
    const std::map<QString, QString> texts = Texts();
    ExpectTexts(texts, EnglishTexts,
                "Ortelan - Scale model search - version " + ToQString(GetFileVersion()));
    // Covers every collected text, including labels keyed by their own text.
    for (const auto& [what, text] : texts) {
        EXPECT_FALSE(HasCyrillic(text)) << what.toStdString() << ": " << text.toStdString();
    }
    // Offers and shop names are never translated.
    EXPECT_EQ(Window->Grid()->FilterModel()->index(1, clnTitle).data().toString(),
              "Porsche 917 Langheck");
    // Row 0 of the shop list holds A.EXAMPLE, its name as it stands.
    EXPECT_EQ(Window->PluginList()->topLevelItem(0)->text(1), "A.EXAMPLE");
    EXPECT_TRUE(QtTexts().contains("&Copy")) << QtTexts().join(u' ').toStdString();
    SaveForReview("ortelan-window-en.png");
}

TEST_F(WindowLanguage, InRussianTheWindowShowsItsOwnTextsAndQtFollows) {
    Open(TInterfaceLanguage::Russian);
    ExpectTexts(Texts(), RussianTexts,
                "Ortelan - Поиск масштабных моделей - версия " + ToQString(GetFileVersion()));
    EXPECT_TRUE(QtTexts().contains("&Копировать")) << QtTexts().join(u' ').toStdString();
    SaveForReview("ortelan-window-ru.png");
}

// One language's save dialog: the grab's file name, the expected title, button texts and CSV
// header.
struct TDialogCase {
    TInterfaceLanguage Language;
    const char* Review;
    QString Title;
    QStringList Buttons;
    QStringList Header;
};

// Failure output names the case by its review file rather than by the struct's bytes.
void PrintTo(const TDialogCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Review;
}

class SaveDialogLanguage : public WindowLanguage,
                           public ::testing::WithParamInterface<TDialogCase> {};

// The real dialog in the window's language; the file it names read back.
TEST_P(SaveDialogLanguage, TheSaveDialogSpeaksTheWindowsLanguageAndItsFileReadsBack) {
    const TDialogCase& c = GetParam();
    Open(c.Language);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("offers.csv");
    const TSaveDialog seen = SaveThroughTheDialog(file, QString::fromLatin1(c.Review));
    EXPECT_EQ(seen.Title, c.Title);
    // The suggested name is built from the phrase "porsche".
    EXPECT_EQ(seen.FileName, "porsche.csv");
    EXPECT_EQ(seen.Buttons, c.Buttons);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const std::optional<std::vector<QStringList>> csv = ReadCsv(saved.readAll());
    ASSERT_TRUE(csv.has_value());
    // Ferrari F40 from b.example is filtered out, so only the header and A.EXAMPLE's two offers
    // are saved.
    ASSERT_EQ(csv->size(), 3U); // the header and the two rows the filter lets through
    EXPECT_EQ((*csv)[0], c.Header);
    // "10,00" from the page is written as "10.00" with EUR in the currency column; article,
    // producer and scale stay empty, and the last two columns hold the offer link and the shop's
    // site.
    EXPECT_EQ((*csv)[1], (QStringList{"", "Porsche 911", "10.00", "EUR", "", "", "A.EXAMPLE",
                                      "http://a.example/item/1", "http://a.example/"}));
    EXPECT_EQ((*csv)[2],
              (QStringList{"", "Porsche 917 Langheck", "1234.50", "EUR", "", "", "A.EXAMPLE",
                           "http://a.example/item/2", "http://a.example/"}));
}

// The empty prefix leaves the suite name alone; the generator below names each case "English" or
// "Russian".
INSTANTIATE_TEST_SUITE_P(, SaveDialogLanguage,
                         ::testing::Values(TDialogCase{TInterfaceLanguage::English,
                                                       "ortelan-save-dialog-en.png",
                                                       "Save the offers",
                                                       {"&Save", "Cancel"},
                                                       {"Article", "Title", "Price", "Currency",
                                                        "Producer", "Scale", "Shop", "Offer link",
                                                        "Shop site"}},
                                           TDialogCase{TInterfaceLanguage::Russian,
                                                       "ortelan-save-dialog-ru.png",
                                                       "Сохранить предложения",
                                                       {"&Сохранить", "Отмена"},
                                                       {"Артикул", "Наименование", "Цена", "Валюта",
                                                        "Производитель", "Масштаб", "Магазин",
                                                        "Ссылка на предложение", "Сайт магазина"}}),
                         [](const ::testing::TestParamInfo<TDialogCase>& AInfo) {
                             return AInfo.param.Language == TInterfaceLanguage::English ? "English"
                                                                                        : "Russian";
                         });

// On a real X server, the language the program takes from the locale variables
// (ORTELAN_EXPECTED_LANGUAGE names it: "en" or "ru"). Run by ctest under xvfb-run.
TEST_F(WindowLanguage, XServerTheWindowSpeaksTheLanguageOfTheLocaleVariables) {
    // Only the X11 platform counts here; on any other platform the test fails at once.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // Set by ctest to "en" or "ru", the language the locale variables of that run should select.
    const QByteArray expected = qgetenv("ORTELAN_EXPECTED_LANGUAGE");
    ASSERT_TRUE(expected == "en" || expected == "ru") << expected.toStdString();
    const bool english = expected == "en";
    // The system's choice is checked on its own before the window is opened in it.
    EXPECT_EQ(SystemInterfaceLanguage(),
              english ? TInterfaceLanguage::English : TInterfaceLanguage::Russian);
    Open(SystemInterfaceLanguage());
    ExpectTexts(Texts(), english ? EnglishTexts : RussianTexts,
                (english ? "Ortelan - Scale model search - version "
                         : "Ortelan - Поиск масштабных моделей - версия ") +
                    ToQString(GetFileVersion()));
    // Saved, for example, as "ortelan-window-x11-ru.png".
    SaveForReview("ortelan-window-x11-" + QString::fromLatin1(expected) + ".png");
}

} // namespace
} // namespace ortelan::test
