/*
 * A results grid: a table view over a filtering and sorting proxy of a source model of offers,
 * with a header that draws a filter button in each section and a delegate that paints price and
 * link cells. Rows arrive in batches between LockViewUpdate and UnlockViewUpdate, which keep the
 * current row across the batch. Column widths are kept as weights and refitted to the viewport on
 * every viewport resize and every manual resize. Opening URLs, choosing a file name and reporting
 * errors go through function objects set in the constructor.
 */
#include "ui/ResultsGrid.h"

#include "ui/QtText.h"
#include "ui/RowExport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace ortelan {

namespace {

// Width proportions of the columns, in column order.
constexpr std::array<double, ResultColumnCount> ColumnWeights{50, 199, 50, 100, 50, 100};
// A column's weight is kept at or above this when widths are moved by hand; the default weights
// sum to 549.
constexpr double MinimumColumnWeight = 16;

// Text starts this far inside a cell, as the item views place their text.
constexpr int CellTextMargin = 3;
// The grid's rows are this much taller than a line of text.
constexpr int RowPadding = 6;
// Clicks this close to a section's right end resize the section rather than open the filter.
constexpr int SectionResizeGrip = 4;

// The kinds whose codes, each with a space, are measured for the width of the currency strip.
constexpr std::array<TCurrencyKind, 4> CurrencyKinds{TCurrencyKind::ckNONE, TCurrencyKind::ckEUR,
                                                     TCurrencyKind::ckUSD, TCurrencyKind::ckRUB};

// QT_TRANSLATE_NOOP only marks a string; Translated looks it up at run time in the TResultsGrid
// context.
constexpr const char* AllValuesCaption = QT_TRANSLATE_NOOP("TResultsGrid", "(Все)");
constexpr const char* BlankValueCaption = QT_TRANSLATE_NOOP("TResultsGrid", "(Пустые)");
constexpr const char* ClearFilterHint = QT_TRANSLATE_NOOP("TResultsGrid", "Сбросить фильтр");
constexpr const char* OpenCaption = QT_TRANSLATE_NOOP("TResultsGrid", "Открыть предложение");
constexpr const char* CopyCaption = QT_TRANSLATE_NOOP("TResultsGrid", "Копировать");
constexpr const char* SelectAllCaption = QT_TRANSLATE_NOOP("TResultsGrid", "Выделить всё");
constexpr const char* SaveCaption = QT_TRANSLATE_NOOP("TResultsGrid", "Сохранить…");
constexpr const char* SaveDialogTitle = QT_TRANSLATE_NOOP("TResultsGrid", "Сохранить предложения");
constexpr const char* CsvFilesFilter = QT_TRANSLATE_NOOP("TResultsGrid", "Таблицы CSV (*.csv)");
constexpr const char* AllFilesFilter = QT_TRANSLATE_NOOP("TResultsGrid", "Все файлы (*)");
constexpr const char* SaveFailedFormat =
    QT_TRANSLATE_NOOP("TResultsGrid", "Не удалось сохранить файл «%1»: %2");

QString Translated(const char* AText) {
    return QCoreApplication::translate("TResultsGrid", AText);
}

// The name the save dialog suggests when the window gives none.
const QString DefaultFileName = QStringLiteral("ortelan");
// The name is cut to this many characters before it is trimmed, so it may end up shorter.
constexpr qsizetype MaxSuggestedNameLength = 80;

// A file name from a search phrase: what could name a folder or a hidden file goes.
QString SafeFileName(const QString& AName) {
    QString name;
    for (const QChar c : AName) {
        const bool kept = c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' ||
                          c == u'.' || c == u'(' || c == u')' || c == u'+';
        // Every other character, path separators and colons included, becomes '_'; "a/b:c" gives
        // "a_b_c".
        name += kept ? c : u'_';
    }
    name = name.left(MaxSuggestedNameLength).trimmed();
    // Leading dots go after trimming, so the name starts with no dot; ".." leaves an empty name,
    // which falls back to DefaultFileName.
    while (name.startsWith(u'.')) {
        name.remove(0, 1);
    }
    return name.isEmpty() ? DefaultFileName : name;
}

// A folder the user keeps documents in, if there is one.
QString DocumentsFolder() {
    // writableLocation may return an empty string, and the folder must also exist before it is
    // suggested.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
        return documents;
    }
    return QDir::homePath();
}

QString ChooseSaveFileName(QWidget* AParent, const QString& ASuggestedPath) {
    QFileDialog dialog(AParent, Translated(SaveDialogTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({Translated(CsvFilesFilter), Translated(AllFilesFilter)});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(ASuggestedPath);
    // An empty result means the dialog was cancelled, and the caller then does nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

void ReportError(QWidget* AParent, const QString& AMessage) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ortelan"), AMessage, QMessageBox::Ok,
                    AParent);
    box.setTextFormat(Qt::PlainText); // the file name is the user's, the error the system's
    box.exec();
}

bool IsSelected(const QStyleOptionViewItem& AOption) {
    return AOption.state.testFlag(QStyle::State_Selected);
}

// Ends a batch however the work inside it ends.
class TViewBatch {
public:
    // Locking here and unlocking in the destructor pairs the calls even when the work in between
    // throws.
    explicit TViewBatch(IShopItemsView& AView) : FView(AView) { FView.LockViewUpdate(); }
    ~TViewBatch() { FView.UnlockViewUpdate(); }
    TViewBatch(const TViewBatch&) = delete;
    TViewBatch& operator=(const TViewBatch&) = delete;

private:
    IShopItemsView& FView;
};

} // namespace

// Title and shop cells are painted as links, and a click on their text opens the row's URL.
bool IsLinkColumn(int AColumn) {
    return AColumn == clnTitle || AColumn == clnShop;
}

TLinkTextLayout LayoutLinkText(const QRect& ACell, const QFontMetrics& AMetrics,
                               const QString& AText) {
    // A margin on both sides; clamped at zero so a very narrow cell elides to nothing rather than
    // to a negative width.
    const int available = std::max(0, ACell.width() - 2 * CellTextMargin);
    TLinkTextLayout layout;
    layout.Text = AText;
    int width = AText.isEmpty() ? 0 : AMetrics.horizontalAdvance(AText);
    if (width > available) { // shortened only when it does not fit: shaping text is not cheap
        layout.Text = AMetrics.elidedText(AText, Qt::ElideRight, available);
        width = layout.Text.isEmpty() ? 0 : AMetrics.horizontalAdvance(layout.Text);
    }
    const int height = AMetrics.height();
    // The text is centred vertically, and the rect is only as wide as the drawn text, so the hit
    // test in IsOverLinkText matches the text alone and not the whole cell.
    const int top = ACell.y() + (ACell.height() - height) / 2;
    layout.Rect = QRect(ACell.x() + CellTextMargin, top, width, height);
    return layout;
}

// ---- TResultsHeaderView ----

TResultsHeaderView::TResultsHeaderView(QWidget* AParent) : QHeaderView(Qt::Horizontal, AParent) {}

// In viewport coordinates, the rightmost FilterButtonWidth pixels of the section, spanning the
// header's height.
QRect TResultsHeaderView::FilterButtonRect(int ALogicalIndex) const {
    const int left = sectionViewportPosition(ALogicalIndex);
    const int size = sectionSize(ALogicalIndex);
    return QRect(left + size - FilterButtonWidth, 0, FilterButtonWidth, height());
}

QSize TResultsHeaderView::sectionSizeFromContents(int ALogicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(ALogicalIndex);
    // Size hints include the button, so fitting a section to its contents leaves room for it.
    size.rwidth() += FilterButtonWidth;
    return size;
}

void TResultsHeaderView::paintSection(QPainter* APainter, const QRect& ARect,
                                      int ALogicalIndex) const {
    // Clamped to the section width, so a narrow section becomes all button rather than a text area
    // of negative width.
    const int buttonWidth = std::min(FilterButtonWidth, ARect.width());
    APainter->save(); // the base class leaves its clip behind
    QHeaderView::paintSection(APainter, ARect.adjusted(0, 0, -buttonWidth, 0), ALogicalIndex);
    APainter->restore();

    QStyleOptionHeader button;
    initStyleOption(&button);
    // QRect::right() is the last pixel inside, hence the +1, so the button ends at ARect's right
    // edge.
    button.rect = QRect(ARect.right() - buttonWidth + 1, ARect.top(), buttonWidth, ARect.height());
    button.section = ALogicalIndex;
    APainter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &button, APainter, this);

    // The arrow takes the header text's colour, so a filtered column's button shows it too.
    QStyleOption arrow;
    arrow.initFrom(this);
    const QVariant foreground =
        model() != nullptr ? model()->headerData(ALogicalIndex, orientation(), Qt::ForegroundRole)
                           : QVariant();
    // Without a model or a foreground brush, the arrow keeps the header's own palette.
    if (foreground.canConvert<QBrush>()) {
        const QBrush brush = foreground.value<QBrush>();
        arrow.palette.setBrush(QPalette::ButtonText, brush);
        arrow.palette.setBrush(QPalette::WindowText, brush);
        arrow.palette.setBrush(QPalette::Text, brush);
    }
    constexpr int ArrowSize = 8;
    arrow.rect = QRect(0, 0, ArrowSize, ArrowSize);
    arrow.rect.moveCenter(button.rect.center());
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, APainter, this);
    APainter->restore();
}

void TResultsHeaderView::mousePressEvent(QMouseEvent* AEvent) {
    const QPoint pos = AEvent->position().toPoint();
    const int section = logicalIndexAt(pos);
    if (AEvent->button() == Qt::LeftButton && section >= 0) {
        // The button's last SectionResizeGrip pixels are left out, so a press at the section's
        // edge still starts a resize.
        const QRect button = FilterButtonRect(section).adjusted(0, 0, -SectionResizeGrip, 0);
        if (button.contains(pos)) {
            if (OnFilterButtonClick) {
                OnFilterButtonClick(section);
            }
            // The event is not passed to the base class, so the press neither emits sectionClicked
            // nor sorts.
            AEvent->accept();
            return;
        }
    }
    QHeaderView::mousePressEvent(AEvent);
}

// ---- TResultsTableView ----

TResultsTableView::TResultsTableView(QWidget* AParent) : QTableView(AParent) {}

void TResultsTableView::SetEmptyText(const QString& AText) {
    FEmptyText = AText;
    // Repainted at once, so a changed text shows without waiting for other updates.
    viewport()->update();
}

void TResultsTableView::paintEvent(QPaintEvent* AEvent) {
    QTableView::paintEvent(AEvent);
    // The hint is drawn only over a set model with no rows and only when a text was given.
    if (model() == nullptr || model()->rowCount() != 0 || FEmptyText.isEmpty()) {
        return;
    }
    constexpr int TopMargin = 8;
    QPainter painter(viewport());
    // The disabled text colour keeps the hint apart from real rows.
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(0, TopMargin, 0, 0),
                     Qt::AlignHCenter | Qt::AlignTop, FEmptyText);
}

void TResultsTableView::mouseMoveEvent(QMouseEvent* AEvent) {
    QTableView::mouseMoveEvent(AEvent);
    if (OnMouseMove) {
        OnMouseMove(AEvent->position().toPoint());
    }
}

void TResultsTableView::mouseReleaseEvent(QMouseEvent* AEvent) {
    // Kept before the base class reports the click, so the click handler knows where it ended.
    FLastReleasePos = AEvent->position().toPoint();
    QTableView::mouseReleaseEvent(AEvent);
}

// The view reports no click for the release that ends a double click, so a double click on link
// text opens the link once, with its first click.
void TResultsTableView::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    QTableView::mouseDoubleClickEvent(AEvent);
    if (AEvent->button() == Qt::LeftButton && OnDoubleClick) {
        OnDoubleClick(AEvent->position().toPoint());
    }
}

bool TResultsTableView::viewportEvent(QEvent* AEvent) {
    // Leave is reported first and then still goes to the base class.
    if (AEvent->type() == QEvent::Leave && OnMouseLeave) {
        OnMouseLeave();
    }
    return QTableView::viewportEvent(AEvent);
}

// ---- TResultsDelegate ----

TResultsDelegate::TResultsDelegate(TPriceCellMetrics& AMetrics, QObject* AParent)
    : QStyledItemDelegate(AParent), FMetrics(AMetrics) {}

void TResultsDelegate::initStyleOption(QStyleOptionViewItem* AOption,
                                       const QModelIndex& AIndex) const {
    QStyledItemDelegate::initStyleOption(AOption, AIndex);
    // No cell draws a focus rectangle.
    AOption->state &= ~QStyle::State_HasFocus;
    // Selected rows keep the highlight colours when the grid loses the focus. Only selected
    // cells need it, and a palette copied for every cell would slow down painting.
    if (!AOption->state.testFlag(QStyle::State_Selected)) {
        return;
    }
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        // Compared first, so the palette is written only where the inactive and active colours
        // differ.
        if (AOption->palette.brush(QPalette::Inactive, role) !=
            AOption->palette.brush(QPalette::Active, role)) {
            AOption->palette.setBrush(QPalette::Inactive, role,
                                      AOption->palette.brush(QPalette::Active, role));
        }
    }
}

void TResultsDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                             const QModelIndex& AIndex) const {
    QStyleOptionViewItem option = AOption;
    // Works on a copy, as initStyleOption fills text, font, state and palette from the index.
    initStyleOption(&option, AIndex);
    if (AIndex.column() == clnPrice) {
        PaintPriceCell(APainter, option, AIndex);
        return;
    }
    if (IsLinkColumn(AIndex.column())) {
        PaintLinkCell(APainter, option);
        return;
    }
    // Other columns get the style's ordinary item painting, from the view's style when there is a
    // widget.
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, APainter, option.widget);
}

void TResultsDelegate::PaintLinkCell(QPainter* APainter,
                                     const QStyleOptionViewItem& AOption) const {
    QStyleOptionViewItem background = AOption;
    // The style draws background and selection without text; the text is drawn afterwards as an
    // underlined link.
    background.text.clear();
    const QStyle* style =
        AOption.widget != nullptr ? AOption.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, APainter, AOption.widget);

    const TLinkTextLayout layout =
        LayoutLinkText(AOption.rect, QFontMetrics(AOption.font), AOption.text);
    QFont font = AOption.font;
    font.setUnderline(true);
    APainter->save();
    APainter->setFont(font);
    APainter->setPen(AOption.palette.color(
        QPalette::Active, IsSelected(AOption) ? QPalette::HighlightedText : QPalette::Link));
    APainter->drawText(layout.Rect, Qt::AlignLeft | Qt::AlignVCenter, layout.Text);
    APainter->restore();
}

void TResultsDelegate::MeasurePriceCell(const QFont& ANormal, const QFont& ASmall) const {
    // Each metric is measured only while it is still 0, and the delegate writes it into the grid's
    // TPriceCellMetrics through its reference; nothing here measures it again.
    if (FMetrics.HorzOffset == 0) {
        const QFontMetrics metrics(ANormal);
        for (const TCurrencyKind kind : CurrencyKinds) {
            const QString code =
                QString::fromStdU16String(TShopItem::GetCurrencyKindAsString(kind)) + u' ';
            FMetrics.HorzOffset = std::max(FMetrics.HorzOffset, metrics.horizontalAdvance(code));
        }
    }
    if (FMetrics.NormalTextHeight == 0) {
        FMetrics.NormalTextHeight = QFontMetrics(ANormal).height();
    }
    if (FMetrics.SmallTextHeight == 0) {
        FMetrics.SmallTextHeight = QFontMetrics(ASmall).height();
    }
}

const QFont& TResultsDelegate::SmallFont(const QFont& ANormal, int ADpi) const {
    // Rebuilt only when the cell font or the DPI differs from the cached ones; the cache fields
    // are written from a const method.
    if (!FSmallFont || FSmallFontFor != ANormal || FSmallFontDpi != ADpi) {
        FSmallFont = OnePointSmaller(ANormal, ADpi);
        FSmallFontFor = ANormal;
        FSmallFontDpi = ADpi;
    }
    // The reference points at the cache and holds until the next call with another font or DPI.
    return *FSmallFont;
}

void TResultsDelegate::PaintPriceCell(QPainter* APainter, const QStyleOptionViewItem& AOption,
                                      const QModelIndex& AIndex) const {
    const bool selected = IsSelected(AOption);
    const QPalette& palette = AOption.palette;
    APainter->save();
    // Clipped, so a long price or code cannot spill into neighbouring cells.
    APainter->setClipRect(AOption.rect);
    APainter->fillRect(AOption.rect, selected ? palette.brush(QPalette::Active, QPalette::Highlight)
                                              : palette.brush(QPalette::Active, QPalette::Base));

    const QFont& normal = AOption.font;
    // The DPI comes from the painted device, so a pixel-sized font is converted for the surface
    // being painted.
    const QFont& small = SmallFont(normal, APainter->device()->logicalDpiY());
    // Must run before LayoutPriceCell, which reads these metrics.
    MeasurePriceCell(normal, small);

    const QFontMetrics metrics(normal);
    const QString price = AOption.text;
    const TPriceCellLayout layout = LayoutPriceCell(
        AOption.rect, FMetrics, metrics.horizontalAdvance(u' '), metrics.horizontalAdvance(price));

    const QColor codeColour = selected ? palette.color(QPalette::Active, QPalette::HighlightedText)
                                       : palette.color(QPalette::Disabled, QPalette::Text);
    APainter->setFont(small);
    APainter->setPen(codeColour);
    APainter->drawText(layout.CodeRect, Qt::AlignLeft | Qt::AlignTop,
                       AIndex.data(CurrencyRole).toString());

    APainter->setFont(normal);
    APainter->setPen(
        palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
    APainter->drawText(layout.PriceRect, Qt::AlignLeft | Qt::AlignTop, price);
    APainter->restore();
}

// ---- TResultsGrid ----

TResultsGrid::TResultsGrid(QWidget* AParent)
    : QWidget(AParent), FModel(new TResultsModel(this)),
      FFilterModel(new TResultsFilterModel(this)), FView(new TResultsTableView(this)),
      FHeader(new TResultsHeaderView(FView)),
      FURLOpener([](const QUrl& AURL) { return QDesktopServices::openUrl(AURL); }),
      FFileNameChooser([this](const QString& ASuggestedPath) {
          // window() is looked up when the dialog opens, so it takes the grid's top-level window
          // at that moment.
          return ChooseSaveFileName(window(), ASuggestedPath);
      }),
      FErrorReporter([this](const QString& AMessage) { ReportError(window(), AMessage); }),
      FSuggestedFileName(DefaultFileName), FColumnWeights(ColumnWeights) {
    // The view shows the proxy, so every index it hands out is a proxy index and must be mapped to
    // reach FModel's rows.
    FFilterModel->setSourceModel(FModel);
    FView->setHorizontalHeader(FHeader);
    FView->setModel(FFilterModel);
    // The delegate writes the grid's FPriceMetrics through a reference, so one measurement serves
    // every price cell.
    FView->setItemDelegate(new TResultsDelegate(FPriceMetrics, FView));

    FView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->setSortingEnabled(false); // the header click handler sorts
    FView->setShowGrid(false);
    FView->setWordWrap(false);
    FView->setFrameShape(QFrame::NoFrame);
    FView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // columns fill the width
    FView->verticalHeader()->hide();
    FView->setMouseTracking(true);
    // Tracking on the viewport gives move events with no button held, which the link cursor needs.
    FView->viewport()->setMouseTracking(true);
    // The filter catches viewport resizes to refit the column widths.
    FView->viewport()->installEventFilter(this);

    FHeader->setSectionsClickable(true);
    FHeader->setHighlightSections(false);
    FHeader->setSortIndicatorShown(true);
    // Index -1 shows no sort arrow until a column is sorted.
    FHeader->setSortIndicator(-1, Qt::AscendingOrder);
    // Widths come from FitColumns and KeepColumnProportions, not from stretching.
    FHeader->setStretchLastSection(false);
    FHeader->setSectionResizeMode(QHeaderView::Interactive);
    FHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    FView->OnMouseMove = [this](QPoint APos) { tbvResultsMouseMove(APos); };
    FView->OnMouseLeave = [this] { tbvResultsMouseLeave(); };
    connect(FHeader, &QHeaderView::sectionClicked, this,
            &TResultsGrid::tbvResultsColumnHeaderClick);
    FHeader->OnFilterButtonClick = [this](int AColumn) { ShowFilterMenu(AColumn); };
    connect(FHeader, &QHeaderView::sectionResized, this, &TResultsGrid::KeepColumnProportions);
    connect(FView, &QAbstractItemView::clicked, this, &TResultsGrid::tbvResultsCellClick);
    FView->OnDoubleClick = [this](QPoint APos) { tbvResultsDoubleClick(APos); };
    FFilterModel->OnFilterChanged = [this] { tbvResultsDataControllerFilterChanged(); };
    CreateActions();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateFilterBox());
    layout->addWidget(FView, 1);
    // Runs once the widgets exist, and again on every font or palette change through changeEvent.
    ApplyLook();
}

TResultsGrid::~TResultsGrid() = default;

QWidget* TResultsGrid::CreateFilterBox() {
    FFilterBox = new QFrame(this);
    FFilterBox->setObjectName(QStringLiteral("FilterBox"));
    FFilterBoxClear = new QToolButton(FFilterBox);
    FFilterBoxClear->setText(QStringLiteral("x"));
    FFilterBoxClear->setToolTip(Translated(ClearFilterHint));
    FFilterBoxClear->setAutoRaise(true);
    FFilterBoxText = PlainTextLabel(FFilterBox);
    auto* layout = new QHBoxLayout(FFilterBox);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(FFilterBoxClear);
    layout->addWidget(FFilterBoxText, 1);
    connect(FFilterBoxClear, &QToolButton::clicked, this, [this] { FFilterModel->ClearFilter(); });
    FFilterBox->hide();
    return FFilterBox;
}

// The actions are enabled only while they apply, so a shortcut does nothing where its menu entry
// would be grayed. What follows the rows is one count per batch, and nothing follows the
// selection but whether there is one.
void TResultsGrid::CreateActions() {
    FOpenAction = new QAction(Translated(OpenCaption), this);
    // Enter first: the menu shows the first, and users call either key Enter.
    FOpenAction->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    FCopyAction = new QAction(Translated(CopyCaption), this);
    FCopyAction->setShortcut(QKeySequence::Copy);
    FSelectAllAction = new QAction(Translated(SelectAllCaption), this);
    FSelectAllAction->setShortcut(QKeySequence::SelectAll);
    // The grid's keys act where the grid has the focus: in the phrase field they edit the text.
    for (QAction* action : {FOpenAction, FCopyAction, FSelectAllAction}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        FView->addAction(action);
    }
    // Saving is the window's, wherever the focus is.
    FSaveAction = new QAction(Translated(SaveCaption), this);
    FSaveAction->setShortcut(QKeySequence::Save);
    FSaveAction->setShortcutContext(Qt::WindowShortcut);
    // Added to the grid rather than the view, and with WindowShortcut the key works anywhere in
    // the window.
    addAction(FSaveAction);

    connect(FOpenAction, &QAction::triggered, this, &TResultsGrid::OpenCurrentOffer);
    connect(FCopyAction, &QAction::triggered, this, &TResultsGrid::CopySelectedRows);
    connect(FSelectAllAction, &QAction::triggered, FView, &QAbstractItemView::selectAll);
    connect(FSaveAction, &QAction::triggered, this, &TResultsGrid::SaveShownRowsAs);

    // Connected to inserts, removals, resets and layout changes of the proxy, so the states follow
    // sorting and filtering too.
    const auto rowsChanged = [this] {
        const bool hasRows = FFilterModel->rowCount() > 0;
        FSelectAllAction->setEnabled(hasRows);
        FSaveAction->setEnabled(hasRows);
    };
    connect(FFilterModel, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(FFilterModel, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(FFilterModel, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(FFilterModel, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    connect(FView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { FCopyAction->setEnabled(FView->selectionModel()->hasSelection()); });
    connect(FView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& ACurrent) { FOpenAction->setEnabled(ACurrent.isValid()); });
    // Select All and Save start from the current row count; Copy and Open stay disabled until a
    // selection or a current row exists.
    rowsChanged();
    FCopyAction->setEnabled(false);
    FOpenAction->setEnabled(false);

    FView->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click opens ShowContextMenu with a viewport position.
    connect(FView, &QWidget::customContextMenuRequested, this, &TResultsGrid::ShowContextMenu);
}

void TResultsGrid::ApplyLook() {
    QFont headerFont = font();
    headerFont.setBold(true);
    FModel->SetHeaderLook(headerFont, palette().windowText(), palette().link());
    // Rows are a text line plus RowPadding; a 16 px line gives 22 px rows.
    FView->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + RowPadding);
}

void TResultsGrid::changeEvent(QEvent* AEvent) {
    QWidget::changeEvent(AEvent);
    if (AEvent->type() == QEvent::FontChange || AEvent->type() == QEvent::PaletteChange) {
        ApplyLook();
    }
}

void TResultsGrid::SetLocale(const QLocale& ALocale) {
    FModel->SetLocale(ALocale);
}

// ---- result view ----

void TResultsGrid::AppendItemToView(const TShopItem& AItem) {
    FModel->Append(AItem);
}

void TResultsGrid::SetBatchShopPlace(int APlace) {
    FModel->SetShopPlace(APlace);
}

void TResultsGrid::ClearView() {
    // The clear runs with view updates off, and the batch ends even if Clear throws.
    const TViewBatch batch(*this);
    FModel->Clear();
}

void TResultsGrid::LockViewUpdate() {
    // Taken on every call, nested ones included, so the values of the latest Lock are the ones
    // UnlockViewUpdate restores.
    FBookmark = CurrentKey();
    FIsEmpty = FModel->TotalRowCount() == 0;
    if (FLockCount == 0) {
        // No repaint while a batch comes in; its rows are inserted in one step at its end.
        FView->setUpdatesEnabled(false);
        FModel->BeginBatch();
    }
    ++FLockCount;
}

void TResultsGrid::UnlockViewUpdate() {
    // An unmatched Unlock is ignored, so the count never goes below zero.
    if (FLockCount == 0) {
        return;
    }
    if (--FLockCount != 0) {
        return;
    }
    FModel->EndBatch();
    // This counts source rows; if the filter hides them all, the proxy's index(0, 0) is invalid
    // and SetCurrentRow does nothing.
    if (FModel->rowCount() > 0) {
        // A grid that was empty before the batch gets its first shown row as current; otherwise
        // the bookmarked row becomes current again wherever sorting has moved it.
        if (FIsEmpty) {
            SetCurrentRow(FFilterModel->index(0, 0));
        } else if (FBookmark) {
            const std::optional<int> row = FModel->RowOfKey(*FBookmark);
            if (row) {
                // A row that the filter hides maps to an invalid index, which SetCurrentRow skips.
                SetCurrentRow(FFilterModel->mapFromSource(FModel->index(*row, 0)));
            }
        }
    }
    // Only the outermost Unlock gets here, so updates come back once per batch.
    FView->setUpdatesEnabled(true);
}

std::optional<int> TResultsGrid::CurrentKey() const {
    const QModelIndex current = FView->currentIndex();
    if (!current.isValid()) {
        return std::nullopt;
    }
    // The key comes from KeyRole, so it still finds the row after sorting or filtering, where a
    // row number would not.
    return current.data(KeyRole).toInt();
}

void TResultsGrid::SetCurrentRow(const QModelIndex& AProxyIndex) {
    if (!AProxyIndex.isValid()) {
        return;
    }
    const QModelIndex current = FView->currentIndex();
    if (current.isValid() && current.row() == AProxyIndex.row()) {
        return; // already there; the user's selection stays as it is
    }
    // Otherwise the selection is replaced by the whole new row.
    FView->selectionModel()->setCurrentIndex(AProxyIndex, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
}

// ---- sorting and filtering ----

void TResultsGrid::tbvResultsColumnHeaderClick(int AColumn) {
    // Clicks cycle a column through ascending, descending and unsorted; three clicks on one column
    // give ascending, descending, then the source order. A different column starts ascending.
    if (AColumn != FSortColumn) {
        FSortColumn = AColumn;
        FSortOrder = Qt::AscendingOrder;
    } else if (FSortOrder == Qt::AscendingOrder) {
        FSortOrder = Qt::DescendingOrder;
    } else {
        FSortColumn = -1;
    }
    if (FSortColumn < 0) {
        // Column -1 returns the proxy to the source model's order.
        FFilterModel->sort(-1);
        FHeader->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    FFilterModel->sort(FSortColumn, FSortOrder);
    FHeader->setSortIndicator(FSortColumn, FSortOrder);
}

std::optional<Qt::SortOrder> TResultsGrid::ColumnSortOrder(int AColumn) const {
    if (AColumn != FSortColumn) {
        return std::nullopt;
    }
    return FSortOrder;
}

void TResultsGrid::tbvResultsDataControllerFilterChanged() {
    for (int column = 0; column < ResultColumnCount; ++column) {
        // Each header's style follows whether its column has a filter.
        FModel->SetHeaderStyle(column, FFilterModel->HasFilter(column) ? THeaderStyle::hsFiltered
                                                                       : THeaderStyle::hsNormal);
    }
    FFilterBoxText->setText(FFilterModel->FilterDescription());
    // The box shows the filter description and is hidden while no column is filtered.
    FFilterBox->setVisible(FFilterModel->HasAnyFilter());
    // The header is repainted, so the filter arrows take the new header colours.
    FHeader->viewport()->update();
}

QAction* TResultsGrid::FillFilterMenu(QMenu& AMenu, int AColumn) const {
    const std::optional<QString> active = FFilterModel->ColumnFilter(AColumn);
    // The "all" entry carries no data and is recognised by its pointer in ShowFilterMenu.
    QAction* all = AMenu.addAction(Translated(AllValuesCaption));
    AMenu.addSeparator();
    for (const QString& value : FFilterModel->FilterValues(AColumn)) {
        QAction* action =
            AMenu.addAction(value.isEmpty() ? Translated(BlankValueCaption) : MenuText(value));
        action->setData(value);
        action->setCheckable(true);
        // Compares the optional with the value, so only the active value is checked, and none is
        // when the column has no filter.
        action->setChecked(active == value);
    }
    return all;
}

void TResultsGrid::ShowFilterMenu(int AColumn) {
    QMenu menu(this);
    const QAction* all = FillFilterMenu(menu, AColumn);
    const QRect button = FHeader->FilterButtonRect(AColumn);
    // Opens under the button's bottom-left corner and blocks until an entry is chosen; nullptr
    // means it was dismissed.
    const QAction* chosen = menu.exec(FHeader->mapToGlobal(button.bottomLeft()));
    if (chosen == nullptr) {
        return;
    }
    if (chosen == all) {
        FFilterModel->ClearColumnFilter(AColumn);
        return;
    }
    // The raw value from the action's data, so the blank entry passes an empty string.
    FFilterModel->SetColumnFilter(AColumn, chosen->data().toString());
}

// ---- links ----

bool TResultsGrid::IsOverLinkText(const QPoint& APos) const {
    const QModelIndex index = FView->indexAt(APos);
    if (!index.isValid() || !IsLinkColumn(index.column())) {
        return false;
    }
    // Uses the same layout function as the delegate, on the cell's visual rect with the view's
    // font, so the hit area is the drawn text.
    const TLinkTextLayout layout =
        LayoutLinkText(FView->visualRect(index), QFontMetrics(FView->font()),
                       index.data(Qt::DisplayRole).toString());
    return layout.Rect.contains(APos);
}

void TResultsGrid::tbvResultsMouseMove(const QPoint& APos) {
    if (IsOverLinkText(APos)) {
        FView->viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        FView->viewport()->unsetCursor();
    }
}

void TResultsGrid::tbvResultsMouseLeave() {
    FView->viewport()->unsetCursor();
}

void TResultsGrid::tbvResultsCellClick(const QModelIndex& AIndex) {
    // The link opens only when the release point is on the link text; the view stores that point
    // before it emits clicked.
    if (!AIndex.isValid() || !IsOverLinkText(FView->LastReleasePos())) {
        return;
    }
    OpenURL(AIndex.data(URLRole).toString());
}

void TResultsGrid::OpenURL(const QString& AURL) {
    if (AURL.isEmpty() || !FURLOpener) {
        return;
    }
    const QUrl url(AURL);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        return;
    }
    FURLOpener(url); // whether the browser opened is not reported anywhere
}

void TResultsGrid::tbvResultsDoubleClick(const QPoint& APos) {
    const QModelIndex index = FView->indexAt(APos);
    // On link text the first click of the two has opened the link already.
    if (!index.isValid() || IsOverLinkText(APos)) {
        return;
    }
    // A double click anywhere else in a row opens the offer's title URL.
    OpenURL(SourceRow(index).TitleURL);
}

void TResultsGrid::OpenCurrentOffer() {
    // Called from Enter or the context menu; without a current row nothing happens.
    const QModelIndex current = FView->currentIndex();
    if (current.isValid()) {
        OpenURL(SourceRow(current).TitleURL);
    }
}

// ---- copy, save and the context menu ----

const TResultRow& TResultsGrid::SourceRow(const QModelIndex& AProxyIndex) const {
    // Maps the proxy index to a source row and returns FModel's own row.
    return FModel->Row(FFilterModel->mapToSource(AProxyIndex).row());
}

// Logical columns in the order shown on screen, without hidden sections, so copies and saves match
// what the user sees.
std::vector<int> TResultsGrid::ShownColumns() const {
    std::vector<int> columns;
    for (int visual = 0; visual < FHeader->count(); ++visual) {
        const int column = FHeader->logicalIndex(visual);
        if (!FHeader->isSectionHidden(column)) {
            columns.push_back(column);
        }
    }
    return columns;
}

std::vector<const TResultRow*> TResultsGrid::SelectedRows() const {
    std::vector<int> rows;
    // Proxy row numbers, one for each fully selected row.
    for (const QModelIndex& index : FView->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end()); // as the view shows them, not in the order picked
    std::vector<const TResultRow*> selected;
    selected.reserve(rows.size());
    for (const int row : rows) {
        selected.push_back(&SourceRow(FFilterModel->index(row, 0)));
    }
    return selected;
}

std::vector<const TResultRow*> TResultsGrid::ShownRows() const {
    std::vector<const TResultRow*> shown;
    shown.reserve(static_cast<std::size_t>(FFilterModel->rowCount()));
    for (int row = 0; row < FFilterModel->rowCount(); ++row) {
        shown.push_back(&SourceRow(FFilterModel->index(row, 0)));
    }
    return shown;
}

QString TResultsGrid::SelectedRowsText() const {
    const std::vector<const TResultRow*> rows = SelectedRows();
    if (rows.empty()) {
        return {};
    }
    // Amounts with the user's decimal separator, so they paste as numbers into a spreadsheet
    // in the user's language.
    const std::vector<TExportField> fields = ExportFields(ShownColumns());
    // Rows are joined as tab-separated text, each amount written with the locale's decimal point.
    return TabSeparatedText(MakeExportTable(fields, rows, FModel->Locale().decimalPoint()));
}

void TResultsGrid::CopySelectedRows() {
    const QString text = SelectedRowsText();
    if (!text.isEmpty()) {
        // An empty text, when no rows are selected, leaves the clipboard as it was.
        QGuiApplication::clipboard()->setText(text);
    }
}

std::optional<QString> TResultsGrid::SaveShownRows(const QString& AFileName) const {
    const std::vector<TExportField> fields = ExportFields(ShownColumns());
    // The file always uses "." as decimal point, unlike the clipboard copy.
    const QByteArray bytes = CsvBytes(MakeExportTable(fields, ShownRows(), QStringLiteral(".")));
    QSaveFile file(AFileName);
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was; the error text goes back to the caller, and nullopt means success.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

void TResultsGrid::SaveShownRowsAs() {
    // No shown rows means nothing to save, as the disabled Save action already says.
    if (FFilterModel->rowCount() == 0 || !FFileNameChooser) {
        return;
    }
    // The folder of the last successful save; before one, Documents or the home folder.
    const QString folder = FSaveFolder.isEmpty() ? DocumentsFolder() : FSaveFolder;
    const QString fileName =
        FFileNameChooser(QDir(folder).filePath(FSuggestedFileName + QStringLiteral(".csv")));
    if (fileName.isEmpty()) {
        return;
    }
    const std::optional<QString> error = SaveShownRows(fileName);
    if (error) {
        if (FErrorReporter) {
            FErrorReporter(
                Translated(SaveFailedFormat).arg(QDir::toNativeSeparators(fileName), *error));
        }
        return;
    }
    // Remembered only after a save has succeeded.
    FSaveFolder = QFileInfo(fileName).absolutePath();
}

void TResultsGrid::SetSuggestedFileName(const QString& AName) {
    // Stored already cleaned, so the save dialog gets it as it is.
    FSuggestedFileName = SafeFileName(AName);
}

void TResultsGrid::FillContextMenu(QMenu& AMenu) {
    // The same actions as the shortcuts, so the entries' enabled states match the keys.
    AMenu.addAction(FOpenAction);
    AMenu.addSeparator();
    AMenu.addAction(FCopyAction);
    AMenu.addAction(FSelectAllAction);
    AMenu.addSeparator();
    AMenu.addAction(FSaveAction);
}

void TResultsGrid::ShowContextMenu(const QPoint& APos) {
    QMenu menu(this);
    FillContextMenu(menu);
    // The position arrives in viewport coordinates.
    menu.exec(FView->viewport()->mapToGlobal(APos));
}

// ---- column widths ----

bool TResultsGrid::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Only resizes of the view's viewport refit the columns; every event still goes on.
    if (AWatched == FView->viewport() && AEvent->type() == QEvent::Resize) {
        FitColumns();
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TResultsGrid::FitColumns() {
    const int total = FView->viewport()->width();
    // A viewport that is not laid out yet or has zero width keeps its columns.
    if (total <= 0) {
        return;
    }
    const double sum = std::accumulate(FColumnWeights.begin(), FColumnWeights.end(), 0.0);
    // Set while resizing, so the sectionResized signals this causes are not taken for user drags
    // in KeepColumnProportions.
    FFittingColumns = true;
    int used = 0;
    for (int column = 0; column < ResultColumnCount; ++column) {
        const bool last = column == ResultColumnCount - 1;
        const int width =
            last ? total - used
                 : static_cast<int>(total * FColumnWeights[static_cast<std::size_t>(column)] / sum);
        // At least 1 pixel wide, while used adds the unclamped width.
        FHeader->resizeSection(column, std::max(1, width));
        used += width;
    }
    FFittingColumns = false;
}

void TResultsGrid::KeepColumnProportions(int ALogicalIndex, int AOldSize, int ANewSize) {
    // Ignored while FitColumns itself resizes, which would otherwise feed back into the weights.
    if (FFittingColumns || ALogicalIndex < 0 || ALogicalIndex >= ResultColumnCount) {
        return;
    }
    // Widths follow the view: what one column gains, its right neighbour (or, for the last
    // column, its left one) gives up.
    const int total = std::max(1, FView->viewport()->width());
    const double sum = std::accumulate(FColumnWeights.begin(), FColumnWeights.end(), 0.0);
    // The pixel change in weight units; dragging 20 px wider in a 1000 px view with weights
    // summing to 549 moves 10.98.
    const double delta = (ANewSize - AOldSize) * sum / total;
    const int neighbour =
        ALogicalIndex + 1 < ResultColumnCount ? ALogicalIndex + 1 : ALogicalIndex - 1;
    double& mine = FColumnWeights[static_cast<std::size_t>(ALogicalIndex)];
    double& theirs = FColumnWeights[static_cast<std::size_t>(neighbour)];
    const double moved =
        std::clamp(delta, MinimumColumnWeight - mine, theirs - MinimumColumnWeight);
    mine += moved;
    theirs -= moved;
    // The refit replaces the dragged widths with the weight-derived ones, so the columns still
    // fill the viewport.
    FitColumns();
}

} // namespace ortelan
