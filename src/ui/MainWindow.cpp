/*
 * Builds the program's window and connects it to the search control. The constructor creates the
 * widgets, then the status-line adapter and view, then a TSearchControl that calls back through
 * ISearchHost: EnterSearchMode, ShopFinished and LeaveSearchMode switch the controls and refresh
 * the progress bar and each shop's outcome. The shop list is sorted by name, so row numbers differ
 * from plugin order; each row keeps its plugin's index in FPlugins under PluginIndexRole. The two
 * check handlers share FCheckBoxesLocked so that a change made by one does not re-enter the other,
 * and ShowShopOutcomes blocks the list's signals while it marks rows.
 */
#include "ui/MainWindow.h"

#include "ui/QtText.h"
#include "ui/Version.h"
#include "util/Utf16Text.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace ortelan {

namespace {

// The window's texts in its own language; QCoreApplication::translate gives the user's.
constexpr const char* TranslationContext = "TMainWindow";
// QT_TRANSLATE_NOOP only marks the text for extraction and returns it unchanged; Translated looks
// it up at run time. Its context must equal TranslationContext or the lookup misses. %1 takes the
// file version.
constexpr const char* CaptionFormat =
    QT_TRANSLATE_NOOP("TMainWindow", "Ortelan - Поиск масштабных моделей - версия %1");
constexpr const char* SearchPhraseCaption = QT_TRANSLATE_NOOP("TMainWindow", "Поиск по строке:");
constexpr const char* SearchButtonCaption = QT_TRANSLATE_NOOP("TMainWindow", "Найти");
constexpr const char* CancelButtonHint = QT_TRANSLATE_NOOP("TMainWindow", "Прервать поиск");
constexpr const char* PluginsCaption = QT_TRANSLATE_NOOP("TMainWindow", "Искать на сайтах:");
constexpr const char* PluginNameCaption = QT_TRANSLATE_NOOP("TMainWindow", "Интернет-магазин");
constexpr const char* EmptyGridText =
    QT_TRANSLATE_NOOP("TMainWindow", "<Нет данных для отображения>");
// %v and %m are QProgressBar's placeholders for the value and the maximum, the shops done and the
// shops ticked.
constexpr const char* ProgressFormat = QT_TRANSLATE_NOOP("TMainWindow", "%v из %m");
// %1 receives the shop's error message; the result is wrapped by ToolTipText before it becomes the
// row's hint.
constexpr const char* FailedShopHint = QT_TRANSLATE_NOOP("TMainWindow", "Ошибка поиска: %1");
constexpr const char* OfferCountHint =
    QT_TRANSLATE_NOOP("TMainWindow", "Найдено предложений в последнем поиске");
constexpr const char* NoOffersHint = QT_TRANSLATE_NOOP(
    "TMainWindow", "Ни одного предложения. Если магазин обычно их находит, его страницы могли "
                   "измениться");
// A symbol rather than a word, so it is never passed through Translated.
const QString CancelButtonCaption = QStringLiteral("x");

// Qt returns AText itself when no installed translator has the text under this context, so the
// source texts show when no translation is loaded.
QString Translated(const char* AText) {
    return QCoreApplication::translate(TranslationContext, AText);
}

// The status line's texts in the user's language; the core keeps its own for the command-line
// tool.
constexpr const char* StatusContext = "TStatusBarView";
// The %s and %d placeholders stay in every text so that a translation is filled in the same way as
// the source. The context inside QT_TRANSLATE_NOOP must equal StatusContext, or extraction and
// lookup disagree.
TStatusTexts TranslatedStatusTexts() {
    const auto text = [](const char* AText) {
        return ToU16String(QCoreApplication::translate(StatusContext, AText));
    };
    return {
        .Start = text(QT_TRANSLATE_NOOP("TStatusBarView", "Поиск моделей по строке '%s'...")),
        .Progress = text(
            QT_TRANSLATE_NOOP("TStatusBarView", "Поиск продолжается... Найдено моделей на %s: %d")),
        .Final = text(QT_TRANSLATE_NOOP("TStatusBarView", "%s. Всего найдено моделей: %d")),
        .Canceled = text(QT_TRANSLATE_NOOP("TStatusBarView", "Поиск прерван")),
        .Completed = text(QT_TRANSLATE_NOOP("TStatusBarView", "Поиск завершён")),
        .FailedShopsPrefix = text(QT_TRANSLATE_NOOP("TStatusBarView", "; ошибки: ")),
        .ShopsSeparator = text(QT_TRANSLATE_NOOP("TStatusBarView", ", ")),
        .PagesLeftOut =
            text(QT_TRANSLATE_NOOP("TStatusBarView", "; загружены только первые %d страниц: ")),
    };
}

// AddButton numbers buttons from 0 in the order they are added; the cancel button is the first and
// only one added in CreateSearchBar.
constexpr int CancelButtonIndex = 0;
constexpr int CancelButtonWidth = 24;
constexpr int FontPixelSize = 11;
constexpr int SearchFontPixelSize = 15;
constexpr int SplitterWidth = 4;
constexpr int RightPanelWidth = 172;
constexpr int RightPanelMinWidth = 100;
constexpr int StatusPanelWidth = 450;
constexpr int ProgressWidth = 160;
// The header's minimum section size is half of this, 11 px, which lets the count column shrink to
// its numbers.
constexpr int CheckColumnWidth = 23;
constexpr int CheckAllBoxSize = 16;

// Where the search bar's controls stand, as the form lays them out.
constexpr QSize SearchBarSize{576, 28};
// Its width of 95 is the room the caption is measured against; any excess widens the bar and
// shifts the edit (x 99) and button (x 471, ending at 575) right.
constexpr QRect SearchPhraseLabelRect{0, 2, 95, 25};
constexpr QRect SearchEditRect{99, 2, 370, 25};
constexpr QRect SearchButtonRect{471, 2, 104, 25};
constexpr QPoint PluginsLabelPos{8, 13};
constexpr QMargins MainPanelMargins{4, 8, 0, 0};
constexpr int SearchBarToGrid = 9;
// The top margin of 45 leaves room above the list for the caption placed at y 13.
constexpr QMargins PluginListMargins{4, 45, 4, 0};

// Holds the row's index into FPlugins; ShopRowPlugin reads it back.
constexpr int PluginIndexRole = Qt::UserRole;
// The shop list's columns: the check box, the shop, the offers of the last search.
constexpr int CheckColumn = 0;
constexpr int ShopColumn = 1;
constexpr int CountColumn = 2;

// Tahoma where it is installed, the system's sans font otherwise.
QFont WindowFont(int APixelSize, bool ABold) {
    const QString tahoma = QStringLiteral("Tahoma");
    QFont font = QFontDatabase::families().contains(tahoma)
                     ? QFont(tahoma)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(APixelSize);
    font.setBold(ABold);
    return font;
}

// The shop list's order: by display name, ascending, letter case aside; as the command-line
// tool lists the shops.
bool LessByResourceName(const TShopPlugin& a, const TShopPlugin& b) {
    // Compares lowered copies, so "hobby" sorts before "Model" although 'M' precedes 'h' in ASCII.
    return LowerAsciiCopy(a.Plugin->ResourceName()) < LowerAsciiCopy(b.Plugin->ResourceName());
}

// Runs AAction when the scope ends, however it ends.
template <typename TAction> class TScopeExit {
public:
    explicit TScopeExit(TAction AAction) : FAction(std::move(AAction)) {}
    // Runs on every exit from the scope, including an early return or an exception.
    ~TScopeExit() { FAction(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    TAction FAction;
};

// Suspends a widget's repaints for a scope.
class TUpdatesSuspended {
public:
    explicit TUpdatesSuspended(QWidget* AWidget) : FWidget(AWidget) {
        FWidget->setUpdatesEnabled(false);
    }
    // Re-enables repaints unconditionally, even if they were off before the scope began.
    ~TUpdatesSuspended() { FWidget->setUpdatesEnabled(true); }
    TUpdatesSuspended(const TUpdatesSuspended&) = delete;
    TUpdatesSuspended& operator=(const TUpdatesSuspended&) = delete;

private:
    QWidget* FWidget;
};

} // namespace

// ---- TQtStatusBar ----

void TQtStatusBar::SetPanelText(int AIndex, std::u16string_view AText) {
    // Only panel 0 exists. The QPointer turns null once the label is destroyed, so texts arriving
    // afterwards are dropped instead of written to a deleted widget.
    if (AIndex != 0 || FPanel.isNull()) {
        return;
    }
    FPanel->setText(ToQString(AText));
    // The constructor points this at ShowSearchProgress, so each new status text also moves the
    // progress bar.
    if (OnTextChanged) {
        OnTextChanged();
    }
}

// ---- TButtonEdit ----

TButtonEdit::TButtonEdit(QWidget* AParent) : QLineEdit(AParent) {}

// The button is a child of the edit, so Qt deletes it with the edit; the returned index is its
// place in FButtons.
int TButtonEdit::AddButton(const QString& ACaption, const QString& AHint, int AWidth) {
    auto* button = new QToolButton(this);
    button->setText(ACaption);
    button->setToolTip(AHint);
    button->setFixedWidth(AWidth);
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
    const int index = static_cast<int>(FButtons.size());
    // The index is captured by value; buttons are never removed, so it stays valid for the
    // button's life.
    connect(button, &QToolButton::clicked, this, [this, index] {
        if (OnButtonClick) {
            OnButtonClick(index);
        }
    });
    FButtons.push_back(button);
    PlaceButtons();
    return index;
}

void TButtonEdit::SetButtonVisible(int AIndex, bool AVisible) {
    Button(AIndex)->setVisible(AVisible);
    PlaceButtons();
}

void TButtonEdit::resizeEvent(QResizeEvent* AEvent) {
    QLineEdit::resizeEvent(AEvent);
    PlaceButtons();
}

// Lays visible buttons right to left from the last one, then reserves their total width as the
// text's right margin. Example: width 370 with one visible 24 px button: right goes 368 to 344,
// margin 370 - 2 - 344 = 24; with it hidden the margin is 0.
void TButtonEdit::PlaceButtons() {
    constexpr int Inset = 2;
    int right = width() - Inset;
    for (auto it = FButtons.rbegin(); it != FButtons.rend(); ++it) {
        QToolButton* button = *it;
        // isHidden reflects an explicit hide even before the edit is shown, whereas isVisible
        // would be false for every button while the window is not yet on screen.
        if (button->isHidden()) {
            continue;
        }
        right -= button->width();
        button->setGeometry(right, Inset, button->width(), height() - 2 * Inset);
    }
    setTextMargins(0, 0, width() - Inset - right, 0);
}

// ---- TCheckAllBox ----

TCheckAllBox::TCheckAllBox(QWidget* AParent) : QCheckBox(AParent) {
    // Tristate lets the row handler set PartiallyChecked.
    setTristate(true);
}

void TCheckAllBox::nextCheckState() {
    // A click leads from checked to unchecked and from partial or unchecked to checked; only code
    // ever sets the partial state.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// ---- TMainWindow: start-up and shut-down ----

TMainWindow::TMainWindow(std::vector<TShopPlugin> APlugins, TSearchSettings ASettings,
                         QWidget* AParent)
    : QMainWindow(AParent), FPlugins(std::move(APlugins)) {
    // Set before the controls exist, so children inherit it and CreateSearchBar measures its
    // caption with this font.
    setFont(WindowFont(FontPixelSize, false));
    CreateControls();

    // FStatusPanel is created by CreateControls, so the adapter must follow it.
    FStatusBar = std::make_unique<TQtStatusBar>(FStatusPanel);
    // ShowSearchProgress returns early while FSearchControl is still null, so texts written before
    // the control exists are harmless.
    FStatusBar->OnTextChanged = [this] { ShowSearchProgress(); };
    FStatusBarView = std::make_unique<TStatusBarView>();
    FStatusBarView->SetTexts(TranslatedStatusTexts());
    FStatusBarView->SetStatusBar(FStatusBar.get());
    // The control receives this window as host, the dispatcher and the view, all of which must
    // already exist.
    FSearchControl =
        std::make_unique<TSearchControl>(*this, FDispatcher, *FStatusBarView, std::move(ASettings));

    // Checks are set on the items before they join the tree, so filling emits no itemChanged.
    FillPluginList();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        setGeometry(InitialGeometry(screen->geometry()));
    }
    // Uses the width just set. Example: a 1920 px screen gives width 1680, so the main panel gets
    // 1680 - 172 - 4 = 1504.
    FSplitter->setSizes({width() - RightPanelWidth - SplitterWidth, RightPanelWidth});
    setWindowTitle(Translated(CaptionFormat).arg(ToQString(GetFileVersion())));
    CreateShortcuts();
    FedSearch->setFocus();
}

TMainWindow::~TMainWindow() {
    // The search ends before anything it reaches goes.
    FSearchControl.reset();
}

// Example: a 1920x1080 screen at 0,0 gives width 1680 and height 945, with x 120 and y 67 (135 / 2
// rounded down).
QRect TMainWindow::InitialGeometry(const QRect& AScreen) {
    const int width = AScreen.width() - AScreen.width() / 8;
    const int height = AScreen.height() - AScreen.height() / 8;
    return QRect(AScreen.x() + (AScreen.width() - width) / 2,
                 AScreen.y() + (AScreen.height() - height) / 2, width, height);
}

void TMainWindow::closeEvent(QCloseEvent* AEvent) {
    // The close is always accepted; a running search is asked to stop first.
    FSearchControl->CancelSearch();
    AEvent->accept();
}

// ---- controls ----

void TMainWindow::CreateControls() {
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setHandleWidth(SplitterWidth);
    FSplitter->setChildrenCollapsible(false);
    // The main panel goes first, at index 0, which the stretch factors and the sizes in the
    // constructor rely on.
    FSplitter->addWidget(CreateMainPanel());
    FSplitter->addWidget(CreateRightPanel());
    FSplitter->setStretchFactor(0, 1);
    FSplitter->setStretchFactor(1, 0);
    setCentralWidget(FSplitter);
    CreateStatusBar();
}

QWidget* TMainWindow::CreateMainPanel() {
    FpaMain = new QWidget;
    FpaMain->setObjectName(QStringLiteral("paMain"));
    // The splitter keeps the main area at least this wide while the shop list widens.
    FpaMain->setMinimumSize(MainPanelMinWidth, MainPanelMinHeight);

    // The stretches on both sides keep the fixed-size search bar centred over the grid.
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(CreateSearchBar());
    bar->addStretch(1);

    FGrid = new TResultsGrid(FpaMain);
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->SetEmptyText(Translated(EmptyGridText));

    auto* layout = new QVBoxLayout(FpaMain);
    layout->setContentsMargins(MainPanelMargins);
    layout->setSpacing(SearchBarToGrid);
    layout->addLayout(bar);
    layout->addWidget(FGrid, 1);
    return FpaMain;
}

QWidget* TMainWindow::CreateSearchBar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("Panel1"));
    // A font wider than the form's widens the bar to the left, so the caption is never cut.
    const QString caption = Translated(SearchPhraseCaption);
    // Example: a caption 110 px wide gives a widening of 15, so the bar is 591 px wide, the label
    // 110 px, and the edit and button move 15 px right.
    const int captionWidth = QFontMetrics(font()).horizontalAdvance(caption);
    const int widening = std::max(0, captionWidth - SearchPhraseLabelRect.width());
    bar->setFixedSize(SearchBarSize + QSize(widening, 0));

    auto* label = new QLabel(caption, bar);
    label->setGeometry(SearchPhraseLabelRect.adjusted(0, 0, widening, 0));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    FedSearch = new TButtonEdit(bar);
    FedSearch->setObjectName(QStringLiteral("edSearch"));
    FedSearch->setGeometry(SearchEditRect.translated(widening, 0));
    FedSearch->setFont(WindowFont(SearchFontPixelSize, true));
    // Added first so it gets index 0, CancelButtonIndex; it stays hidden until a search starts.
    FedSearch->AddButton(CancelButtonCaption, Translated(CancelButtonHint), CancelButtonWidth);
    FedSearch->SetButtonVisible(CancelButtonIndex, false);
    label->setBuddy(FedSearch);

    FbuSearch = new QPushButton(Translated(SearchButtonCaption), bar);
    FbuSearch->setObjectName(QStringLiteral("buSearch"));
    FbuSearch->setGeometry(SearchButtonRect.translated(widening, 0));
    FbuSearch->setDefault(true);

    // Both the button and Enter come here; buSearchClick ignores them while the button is
    // disabled.
    connect(FbuSearch, &QPushButton::clicked, this, &TMainWindow::buSearchClick);
    // A main window has no default button of its own: Enter in the edit presses it.
    connect(FedSearch, &QLineEdit::returnPressed, this, &TMainWindow::buSearchClick);
    FedSearch->OnButtonClick = [this](int AIndex) { edSearchPropertiesButtonClick(AIndex); };
    return bar;
}

QWidget* TMainWindow::CreateRightPanel() {
    FpaRight = new QWidget;
    FpaRight->setObjectName(QStringLiteral("paRight"));
    FpaRight->setMinimumWidth(RightPanelMinWidth);

    auto* label = new QLabel(Translated(PluginsCaption), FpaRight);
    label->move(PluginsLabelPos);
    label->adjustSize();

    FtlPlugins = new QTreeWidget(FpaRight);
    FtlPlugins->setObjectName(QStringLiteral("tlPlugins"));
    FtlPlugins->setColumnCount(3);
    FtlPlugins->setHeaderLabels({QString(), Translated(PluginNameCaption), QString()});
    FtlPlugins->headerItem()->setToolTip(CountColumn, Translated(OfferCountHint));
    // Stays hidden until ShowShopOutcomes has a count to show.
    FtlPlugins->setColumnHidden(CountColumn, true);
    FtlPlugins->setRootIsDecorated(false);
    FtlPlugins->setItemsExpandable(false);
    FtlPlugins->setUniformRowHeights(true);
    FtlPlugins->setFrameShape(QFrame::NoFrame);
    FtlPlugins->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FtlPlugins->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FtlPlugins->setSelectionMode(QAbstractItemView::SingleSelection);
    FtlPlugins->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FtlPlugins->setAllColumnsShowFocus(true);

    QHeaderView* header = FtlPlugins->header();
    QFont headerFont = font();
    headerFont.setBold(true);
    header->setFont(headerFont);
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    // The count column is as wide as its numbers, no wider (the panel is narrow); the shop's
    // name takes the rest.
    header->setMinimumSectionSize(CheckColumnWidth / 2);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(CheckColumn, QHeaderView::Fixed);
    header->resizeSection(CheckColumn, CheckColumnWidth);
    header->setSectionResizeMode(ShopColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(CountColumn, QHeaderView::ResizeToContents);
    header->setSortIndicatorShown(true);
    // The indicator only shows the order FillPluginList made; sorting is not enabled on the tree.
    header->setSortIndicator(ShopColumn, Qt::AscendingOrder);

    // A child of the header's viewport, so it paints over the header. The event filter installed
    // below repositions it whenever the header is resized.
    FchPluginsCheckAll = new TCheckAllBox(header->viewport());
    FchPluginsCheckAll->setObjectName(QStringLiteral("chPluginsCheckAll"));
    FchPluginsCheckAll->setFocusPolicy(Qt::NoFocus);
    FchPluginsCheckAll->setFixedSize(CheckAllBoxSize, CheckAllBoxSize);
    // Set before the stateChanged connection, so this initial state does not reach the handler.
    FchPluginsCheckAll->setCheckState(Qt::Checked);
    header->installEventFilter(this);

    connect(FchPluginsCheckAll, &QCheckBox::stateChanged, this,
            &TMainWindow::chPluginsCheckAllPropertiesChange);
    // itemChanged fires for any data change on a row, not only checks; the handler filters by
    // column, and ShowShopOutcomes blocks the signal while it marks rows.
    connect(FtlPlugins, &QTreeWidget::itemChanged, this,
            &TMainWindow::clnPluginEnabledPropertiesChange);

    auto* layout = new QVBoxLayout(FpaRight);
    layout->setContentsMargins(PluginListMargins);
    layout->addWidget(FtlPlugins);
    return FpaRight;
}

void TMainWindow::CreateStatusBar() {
    FStatusPanel = PlainTextLabel();
    FStatusPanel->setFixedWidth(StatusPanelWidth);
    FProgress = new QProgressBar;
    FProgress->setFixedWidth(ProgressWidth);
    FProgress->setFormat(Translated(ProgressFormat));
    // Shown only between EnterSearchMode and LeaveSearchMode.
    FProgress->hide();
    statusBar()->addWidget(FStatusPanel);
    statusBar()->addWidget(FProgress);
}

// Keys of the whole window: Ctrl+F and Ctrl+L go to the phrase field, as in a browser; Esc
// stops a running search as the cancel button does (and is free for other uses meanwhile).
void TMainWindow::CreateShortcuts() {
    auto* find = new QAction(this);
    find->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_L)});
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, [this] {
        FedSearch->setFocus(Qt::ShortcutFocusReason);
        FedSearch->selectAll();
    });
    addAction(find);

    FCancelAction = new QAction(this);
    FCancelAction->setShortcut(QKeySequence(Qt::Key_Escape));
    FCancelAction->setShortcutContext(Qt::WindowShortcut);
    // Disabled outside a search so that Esc still reaches other widgets.
    FCancelAction->setEnabled(false);
    connect(FCancelAction, &QAction::triggered, this,
            [this] { edSearchPropertiesButtonClick(CancelButtonIndex); });
    addAction(FCancelAction);
}

// Events are never consumed; the resize is only observed.
bool TMainWindow::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == FtlPlugins->header() && AEvent->type() == QEvent::Resize) {
        PlaceCheckAllBox();
    }
    return QMainWindow::eventFilter(AWatched, AEvent);
}

// The box stands over the header cell of the check column.
void TMainWindow::PlaceCheckAllBox() {
    const QHeaderView* header = FtlPlugins->header();
    // Example: the check column at 0 with size 23 gives x = (23 - 16) / 2 = 3; a 20 px header
    // gives y 2. The max with 0 keeps the box inside a header smaller than the box.
    const int x = header->sectionViewportPosition(CheckColumn) +
                  (header->sectionSize(CheckColumn) - CheckAllBoxSize) / 2;
    const int y = (header->height() - CheckAllBoxSize) / 2;
    FchPluginsCheckAll->move(std::max(0, x), std::max(0, y));
}

// ---- shop list ----

QTreeWidgetItem* TMainWindow::Row(int ARow) const {
    // Qt returns nullptr for a row out of range; ShopRowPlugin and ShowShopOutcomes test for it.
    return FtlPlugins->topLevelItem(ARow);
}

void TMainWindow::FillPluginList() {
    const TUpdatesSuspended suspended(FtlPlugins);
    FtlPlugins->clear();
    // Sorts indices rather than the plugins, so FPlugins keeps its creation order; stable_sort
    // keeps that order among equal names.
    std::vector<std::size_t> order(FPlugins.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return LessByResourceName(FPlugins[a], FPlugins[b]);
    });
    QList<QTreeWidgetItem*> rows;
    for (const std::size_t index : order) {
        const TPlugin& plugin = *FPlugins[index].Plugin;
        auto* row = new QTreeWidgetItem;
        // Not editable: only the check mark can be changed by the user.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(CheckColumn, plugin.Enabled() ? Qt::Checked : Qt::Unchecked);
        row->setText(ShopColumn, ToQString(plugin.ResourceName()));
        row->setData(CheckColumn, PluginIndexRole,
                     QVariant::fromValue(static_cast<qulonglong>(index)));
        rows << row;
    }
    FtlPlugins->addTopLevelItems(rows);
}

// PartiallyChecked counts as not checked here, but the user cannot produce it, and the row handler
// sets it only while locked, when this returns at once.
void TMainWindow::chPluginsCheckAllPropertiesChange() {
    if (FCheckBoxesLocked) {
        return;
    }
    // The lock makes the itemChanged signals from the row updates below return early in the row
    // handler.
    FCheckBoxesLocked = true;
    const TScopeExit unlock([this] { FCheckBoxesLocked = false; });
    const TUpdatesSuspended suspended(FtlPlugins);
    const bool checked = FchPluginsCheckAll->checkState() == Qt::Checked;
    for (int row = 0; row < ShopRowCount(); ++row) {
        // The plugin is updated directly, since the row handler, and with it
        // ReadPluginEnabledFlags, does not run while locked.
        ShopRowPlugin(row).SetEnabled(checked);
        Row(row)->setCheckState(CheckColumn, checked ? Qt::Checked : Qt::Unchecked);
    }
}

// Recomputes the check-all box from the rows. Setting its state emits stateChanged, which returns
// because of the lock. The unlock copies every row's check into its plugin on each exit, the early
// return included.
void TMainWindow::clnPluginEnabledPropertiesChange(QTreeWidgetItem*, int AColumn) {
    if (AColumn != CheckColumn || FCheckBoxesLocked) {
        return;
    }
    FCheckBoxesLocked = true;
    const TScopeExit unlock([this] {
        FCheckBoxesLocked = false;
        ReadPluginEnabledFlags();
    });
    // Comparing neighbours finds any mix. Example: rows on, on, off: rows 1 and 2 differ, so the
    // box turns partial.
    for (int row = 0; row + 1 < ShopRowCount(); ++row) {
        if (RowChecked(row) != RowChecked(row + 1)) {
            FchPluginsCheckAll->setCheckState(Qt::PartiallyChecked);
            return;
        }
    }
    // An empty list counts as all checked.
    const bool allChecked = ShopRowCount() == 0 || RowChecked(0);
    FchPluginsCheckAll->setCheckState(allChecked ? Qt::Checked : Qt::Unchecked);
}

void TMainWindow::ReadPluginEnabledFlags() {
    for (int row = 0; row < ShopRowCount(); ++row) {
        ShopRowPlugin(row).SetEnabled(RowChecked(row));
    }
}

// Goes through itemChanged, so the handlers run as they do for a user's click.
void TMainWindow::SetRowChecked(int ARow, bool AChecked) {
    Row(ARow)->setCheckState(CheckColumn, AChecked ? Qt::Checked : Qt::Unchecked);
}

bool TMainWindow::RowChecked(int ARow) const {
    return Row(ARow)->checkState(CheckColumn) == Qt::Checked;
}

// ---- search ----

void TMainWindow::buSearchClick() {
    // Enter reaches the edit while a search runs; the running search keeps its phrase.
    if (!FbuSearch->isEnabled()) {
        return;
    }
    // When a search has started, the grid's suggested file name becomes its phrase; the shop
    // outcomes are redrawn whether or not one started.
    FSearchControl->buSearchClick();
    if (FSearchControl->IsSearching()) {
        FGrid->SetSuggestedFileName(ToQString(FSearchControl->SearchText()));
    }
    ShowShopOutcomes();
}

void TMainWindow::edSearchPropertiesButtonClick(int AIndex) {
    // Any other button index is ignored.
    if (AIndex == CancelButtonIndex) {
        FSearchControl->CancelSearch();
    }
}

std::u16string TMainWindow::SearchText() const {
    return ToU16String(FedSearch->text());
}

int TMainWindow::ShopRowCount() const {
    return FtlPlugins->topLevelItemCount();
}

// Maps through the index stored in the row, not the row number. An empty row slot throws
// out_of_range here; a bad stored index throws from at.
TPlugin& TMainWindow::ShopRowPlugin(int ARow) const {
    const QTreeWidgetItem* row = Row(ARow);
    if (row == nullptr) {
        throw std::out_of_range("shop list row out of range");
    }
    const auto index =
        static_cast<std::size_t>(row->data(CheckColumn, PluginIndexRole).toULongLong());
    return *FPlugins.at(index).Plugin;
}

std::vector<TComponent*> TMainWindow::Components() const {
    // The grid, then the status-line view, created last.
    return {FGrid, FStatusBarView.get()};
}

// The list and the check-all box are disabled so the set of shops cannot change during a search.
// The bar's maximum is the number of enabled plugins; for example, 5 of 8 ticked gives the range 0
// to 5.
void TMainWindow::EnterSearchMode() {
    FbuSearch->setEnabled(false);
    FedSearch->SetButtonVisible(CancelButtonIndex, true);
    FCancelAction->setEnabled(true);
    FtlPlugins->setEnabled(false);
    FchPluginsCheckAll->setEnabled(false);
    int ticked = 0;
    for (int row = 0; row < ShopRowCount(); ++row) {
        ticked += ShopRowPlugin(row).Enabled() ? 1 : 0;
    }
    FProgress->setRange(0, ticked);
    FProgress->setValue(0);
    FProgress->show();
    ShowSearchProgress();
    ShowShopOutcomes();
}

void TMainWindow::LeaveSearchMode() {
    // Restores what EnterSearchMode disabled and hides the bar.
    FchPluginsCheckAll->setEnabled(true);
    FbuSearch->setEnabled(true);
    FedSearch->SetButtonVisible(CancelButtonIndex, false);
    FCancelAction->setEnabled(false);
    FtlPlugins->setEnabled(true);
    FProgress->hide();
    ShowShopOutcomes();
}

// Shops done of shops ticked.
void TMainWindow::ShowSearchProgress() {
    // The status text can change before the control exists or after a search ends; the bar then
    // keeps its value.
    if (!FSearchControl || !FSearchControl->IsSearching()) {
        return;
    }
    FProgress->setValue(FSearchControl->FinishedShopCount());
}

void TMainWindow::ShopFinished() {
    ShowSearchProgress();
    ShowShopOutcomes();
}

// Each shop of the last search that has ended shows its offer count. A failed shop is marked,
// with the error as the row's hint; one that ended by itself with no offer at all is dimmed, so
// a shop whose pages are no longer understood stands out. A cancelled shop shows nothing: its
// count says nothing of the shop.
void TMainWindow::ShowShopOutcomes() {
    // Marks are not check marks: the check handlers must not hear of them.
    const QSignalBlocker quiet(FtlPlugins);
    // Whether any row got a count, which decides if the count column is shown.
    bool counted = false;
    for (int row = 0; row < ShopRowCount(); ++row) {
        // Each row is cleared first, so marks from an earlier search disappear.
        ClearShopOutcome(*Row(row));
        // Looked up by list row, the same numbering as ShopRowPlugin.
        const std::optional<TShopTally> tally = FSearchControl->ShopTally(row);
        if (!tally || !tally->Finished || tally->Canceled) {
            continue;
        }
        counted = true;
        QTreeWidgetItem& item = *Row(row);
        item.setText(CountColumn, QString::number(tally->Offers));
        if (tally->Offers == 0) {
            // The disabled text colour of the list's palette, so the dimming follows the style.
            const QColor dimmed = FtlPlugins->palette().color(QPalette::Disabled, QPalette::Text);
            SetRowLook(item, Translated(NoOffersHint), dimmed);
        }
    }
    // The narrow panel gives the shops' names all its room while there is no count to show.
    FtlPlugins->setColumnHidden(CountColumn, !counted);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // Failures are drawn after the counts, so a failed row's hint and dark red colour replace any
    // dimming set above.
    for (const TShopFailure& failure : FSearchControl->FailedShops()) {
        QTreeWidgetItem* item = Row(failure.Row);
        if (item == nullptr) {
            continue;
        }
        SetRowLook(
            *item,
            ToolTipText(
                Translated(FailedShopHint).arg(QString::fromStdString(failure.ErrorMessage))),
            QColor(Qt::darkRed));
        item->setIcon(ShopColumn, warning);
    }
}

// Clearing the role data returns tooltips and text colour to the defaults. The count column's
// right alignment is set again on each call.
void TMainWindow::ClearShopOutcome(QTreeWidgetItem& AItem) const {
    for (int column = 0; column < FtlPlugins->columnCount(); ++column) {
        AItem.setToolTip(column, QString());
        AItem.setData(column, Qt::ForegroundRole, QVariant());
    }
    AItem.setIcon(ShopColumn, QIcon());
    AItem.setText(CountColumn, QString());
    AItem.setTextAlignment(CountColumn, Qt::AlignRight | Qt::AlignVCenter);
}

// The hint on every cell of the row, the colour on its shop and its count.
void TMainWindow::SetRowLook(QTreeWidgetItem& AItem, const QString& AHint,
                             const QColor& AColor) const {
    for (int column = 0; column < FtlPlugins->columnCount(); ++column) {
        AItem.setToolTip(column, AHint);
    }
    // Only the shop and count columns are coloured; the check column keeps its look.
    AItem.setForeground(ShopColumn, QBrush(AColor));
    AItem.setForeground(CountColumn, QBrush(AColor));
}

} // namespace ortelan
