#include "ui/ResultsGrid.h"

#include "ui/QtText.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace ortelan {

namespace {

// Width proportions of the columns, in column order.
constexpr std::array<double, ResultColumnCount> ColumnWeights{50, 199, 50, 100, 50, 100};
constexpr double MinimumColumnWeight = 16;

// Text starts this far inside a cell, as the item views place their text.
constexpr int CellTextMargin = 3;
// The grid's rows are this much taller than a line of text.
constexpr int RowPadding = 6;
// Clicks this close to a section's right end resize the section rather than open the filter.
constexpr int SectionResizeGrip = 4;

constexpr std::array<TCurrencyKind, 4> CurrencyKinds{TCurrencyKind::ckNONE, TCurrencyKind::ckEUR,
                                                     TCurrencyKind::ckUSD, TCurrencyKind::ckRUB};

const QString AllValuesCaption = QString::fromUtf16(u"(Все)");
const QString BlankValueCaption = QString::fromUtf16(u"(Пустые)");
const QString ClearFilterHint = QString::fromUtf16(u"Сбросить фильтр");

bool IsSelected(const QStyleOptionViewItem& AOption) {
    return AOption.state.testFlag(QStyle::State_Selected);
}

// Ends a batch however the work inside it ends.
class TViewBatch {
public:
    explicit TViewBatch(IShopItemsView& AView) : FView(AView) { FView.LockViewUpdate(); }
    ~TViewBatch() { FView.UnlockViewUpdate(); }
    TViewBatch(const TViewBatch&) = delete;
    TViewBatch& operator=(const TViewBatch&) = delete;

private:
    IShopItemsView& FView;
};

} // namespace

bool IsLinkColumn(int AColumn) {
    return AColumn == clnTitle || AColumn == clnShop;
}

TLinkTextLayout LayoutLinkText(const QRect& ACell, const QFontMetrics& AMetrics,
                               const QString& AText) {
    const int available = std::max(0, ACell.width() - 2 * CellTextMargin);
    TLinkTextLayout layout;
    layout.Text = AText;
    int width = AText.isEmpty() ? 0 : AMetrics.horizontalAdvance(AText);
    if (width > available) { // shortened only when it does not fit: shaping text is not cheap
        layout.Text = AMetrics.elidedText(AText, Qt::ElideRight, available);
        width = layout.Text.isEmpty() ? 0 : AMetrics.horizontalAdvance(layout.Text);
    }
    const int height = AMetrics.height();
    const int top = ACell.y() + (ACell.height() - height) / 2;
    layout.Rect = QRect(ACell.x() + CellTextMargin, top, width, height);
    return layout;
}

// ---- TResultsHeaderView ----

TResultsHeaderView::TResultsHeaderView(QWidget* AParent) : QHeaderView(Qt::Horizontal, AParent) {}

QRect TResultsHeaderView::FilterButtonRect(int ALogicalIndex) const {
    const int left = sectionViewportPosition(ALogicalIndex);
    const int size = sectionSize(ALogicalIndex);
    return QRect(left + size - FilterButtonWidth, 0, FilterButtonWidth, height());
}

QSize TResultsHeaderView::sectionSizeFromContents(int ALogicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(ALogicalIndex);
    size.rwidth() += FilterButtonWidth;
    return size;
}

void TResultsHeaderView::paintSection(QPainter* APainter, const QRect& ARect,
                                      int ALogicalIndex) const {
    const int buttonWidth = std::min(FilterButtonWidth, ARect.width());
    APainter->save(); // the base class leaves its clip behind
    QHeaderView::paintSection(APainter, ARect.adjusted(0, 0, -buttonWidth, 0), ALogicalIndex);
    APainter->restore();

    QStyleOptionHeader button;
    initStyleOption(&button);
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
        const QRect button = FilterButtonRect(section).adjusted(0, 0, -SectionResizeGrip, 0);
        if (button.contains(pos)) {
            if (OnFilterButtonClick) {
                OnFilterButtonClick(section);
            }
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
    viewport()->update();
}

void TResultsTableView::paintEvent(QPaintEvent* AEvent) {
    QTableView::paintEvent(AEvent);
    if (model() == nullptr || model()->rowCount() != 0 || FEmptyText.isEmpty()) {
        return;
    }
    constexpr int TopMargin = 8;
    QPainter painter(viewport());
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

bool TResultsTableView::viewportEvent(QEvent* AEvent) {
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
    AOption->state &= ~QStyle::State_HasFocus;
    // Selected rows keep the highlight colours when the grid loses the focus. Only selected
    // cells need it, and a palette copied for every cell would slow down painting.
    if (!AOption->state.testFlag(QStyle::State_Selected)) {
        return;
    }
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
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
    initStyleOption(&option, AIndex);
    if (AIndex.column() == clnPrice) {
        PaintPriceCell(APainter, option, AIndex);
        return;
    }
    if (IsLinkColumn(AIndex.column())) {
        PaintLinkCell(APainter, option);
        return;
    }
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, APainter, option.widget);
}

void TResultsDelegate::PaintLinkCell(QPainter* APainter,
                                     const QStyleOptionViewItem& AOption) const {
    QStyleOptionViewItem background = AOption;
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
    if (!FSmallFont || FSmallFontFor != ANormal || FSmallFontDpi != ADpi) {
        FSmallFont = OnePointSmaller(ANormal, ADpi);
        FSmallFontFor = ANormal;
        FSmallFontDpi = ADpi;
    }
    return *FSmallFont;
}

void TResultsDelegate::PaintPriceCell(QPainter* APainter, const QStyleOptionViewItem& AOption,
                                      const QModelIndex& AIndex) const {
    const bool selected = IsSelected(AOption);
    const QPalette& palette = AOption.palette;
    APainter->save();
    APainter->setClipRect(AOption.rect);
    APainter->fillRect(AOption.rect, selected ? palette.brush(QPalette::Active, QPalette::Highlight)
                                              : palette.brush(QPalette::Active, QPalette::Base));

    const QFont& normal = AOption.font;
    const QFont& small = SmallFont(normal, APainter->device()->logicalDpiY());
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
      FColumnWeights(ColumnWeights) {
    FFilterModel->setSourceModel(FModel);
    FView->setHorizontalHeader(FHeader);
    FView->setModel(FFilterModel);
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
    FView->viewport()->setMouseTracking(true);
    FView->viewport()->installEventFilter(this);

    FHeader->setSectionsClickable(true);
    FHeader->setHighlightSections(false);
    FHeader->setSortIndicatorShown(true);
    FHeader->setSortIndicator(-1, Qt::AscendingOrder);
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
    FFilterModel->OnFilterChanged = [this] { tbvResultsDataControllerFilterChanged(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateFilterBox());
    layout->addWidget(FView, 1);
    ApplyLook();
}

TResultsGrid::~TResultsGrid() = default;

QWidget* TResultsGrid::CreateFilterBox() {
    FFilterBox = new QFrame(this);
    FFilterBox->setObjectName(QStringLiteral("FilterBox"));
    FFilterBoxClear = new QToolButton(FFilterBox);
    FFilterBoxClear->setText(QStringLiteral("x"));
    FFilterBoxClear->setToolTip(ClearFilterHint);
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

void TResultsGrid::ApplyLook() {
    QFont headerFont = font();
    headerFont.setBold(true);
    FModel->SetHeaderLook(headerFont, palette().windowText(), palette().link());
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
    const TViewBatch batch(*this);
    FModel->Clear();
}

void TResultsGrid::LockViewUpdate() {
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
    if (FLockCount == 0) {
        return;
    }
    if (--FLockCount != 0) {
        return;
    }
    FModel->EndBatch();
    if (FModel->rowCount() > 0) {
        if (FIsEmpty) {
            SetCurrentRow(FFilterModel->index(0, 0));
        } else if (FBookmark) {
            const std::optional<int> row = FModel->RowOfKey(*FBookmark);
            if (row) {
                SetCurrentRow(FFilterModel->mapFromSource(FModel->index(*row, 0)));
            }
        }
    }
    FView->setUpdatesEnabled(true);
}

std::optional<int> TResultsGrid::CurrentKey() const {
    const QModelIndex current = FView->currentIndex();
    if (!current.isValid()) {
        return std::nullopt;
    }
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
    FView->selectionModel()->setCurrentIndex(AProxyIndex, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
}

// ---- sorting and filtering ----

void TResultsGrid::tbvResultsColumnHeaderClick(int AColumn) {
    if (AColumn != FSortColumn) {
        FSortColumn = AColumn;
        FSortOrder = Qt::AscendingOrder;
    } else if (FSortOrder == Qt::AscendingOrder) {
        FSortOrder = Qt::DescendingOrder;
    } else {
        FSortColumn = -1;
    }
    if (FSortColumn < 0) {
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
        FModel->SetHeaderStyle(column, FFilterModel->HasFilter(column) ? THeaderStyle::hsFiltered
                                                                       : THeaderStyle::hsNormal);
    }
    FFilterBoxText->setText(FFilterModel->FilterDescription());
    FFilterBox->setVisible(FFilterModel->HasAnyFilter());
    FHeader->viewport()->update();
}

QAction* TResultsGrid::FillFilterMenu(QMenu& AMenu, int AColumn) const {
    const std::optional<QString> active = FFilterModel->ColumnFilter(AColumn);
    QAction* all = AMenu.addAction(AllValuesCaption);
    AMenu.addSeparator();
    for (const QString& value : FFilterModel->FilterValues(AColumn)) {
        QAction* action = AMenu.addAction(value.isEmpty() ? BlankValueCaption : MenuText(value));
        action->setData(value);
        action->setCheckable(true);
        action->setChecked(active == value);
    }
    return all;
}

void TResultsGrid::ShowFilterMenu(int AColumn) {
    QMenu menu(this);
    const QAction* all = FillFilterMenu(menu, AColumn);
    const QRect button = FHeader->FilterButtonRect(AColumn);
    const QAction* chosen = menu.exec(FHeader->mapToGlobal(button.bottomLeft()));
    if (chosen == nullptr) {
        return;
    }
    if (chosen == all) {
        FFilterModel->ClearColumnFilter(AColumn);
        return;
    }
    FFilterModel->SetColumnFilter(AColumn, chosen->data().toString());
}

// ---- links ----

bool TResultsGrid::IsOverLinkText(const QPoint& APos) const {
    const QModelIndex index = FView->indexAt(APos);
    if (!index.isValid() || !IsLinkColumn(index.column())) {
        return false;
    }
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

// ---- column widths ----

bool TResultsGrid::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == FView->viewport() && AEvent->type() == QEvent::Resize) {
        FitColumns();
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TResultsGrid::FitColumns() {
    const int total = FView->viewport()->width();
    if (total <= 0) {
        return;
    }
    const double sum = std::accumulate(FColumnWeights.begin(), FColumnWeights.end(), 0.0);
    FFittingColumns = true;
    int used = 0;
    for (int column = 0; column < ResultColumnCount; ++column) {
        const bool last = column == ResultColumnCount - 1;
        const int width =
            last ? total - used
                 : static_cast<int>(total * FColumnWeights[static_cast<std::size_t>(column)] / sum);
        FHeader->resizeSection(column, std::max(1, width));
        used += width;
    }
    FFittingColumns = false;
}

void TResultsGrid::KeepColumnProportions(int ALogicalIndex, int AOldSize, int ANewSize) {
    if (FFittingColumns || ALogicalIndex < 0 || ALogicalIndex >= ResultColumnCount) {
        return;
    }
    // Widths follow the view: what one column gains, its right neighbour (or, for the last
    // column, its left one) gives up.
    const int total = std::max(1, FView->viewport()->width());
    const double sum = std::accumulate(FColumnWeights.begin(), FColumnWeights.end(), 0.0);
    const double delta = (ANewSize - AOldSize) * sum / total;
    const int neighbour =
        ALogicalIndex + 1 < ResultColumnCount ? ALogicalIndex + 1 : ALogicalIndex - 1;
    double& mine = FColumnWeights[static_cast<std::size_t>(ALogicalIndex)];
    double& theirs = FColumnWeights[static_cast<std::size_t>(neighbour)];
    const double moved =
        std::clamp(delta, MinimumColumnWeight - mine, theirs - MinimumColumnWeight);
    mine += moved;
    theirs -= moved;
    FitColumns();
}

} // namespace ortelan
