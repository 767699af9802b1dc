#pragma once
// The results grid: every offer of a search in one table with sorting by one column, a value
// filter per column, prices drawn with their currency codes, and titles and shop names that are
// links to open in the browser. It is a result view: the search control fills it in batches.

#include "engine/offers/ShopItems.h"
#include "ui/PriceCell.h"
#include "ui/ResultsModel.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace ortelan {

// Header sections with a filter drop-down button at their right edge.
class TResultsHeaderView : public QHeaderView {
public:
    static constexpr int FilterButtonWidth = 16;

    explicit TResultsHeaderView(QWidget* AParent = nullptr);
    // The drop-down button of a section, in header coordinates.
    QRect FilterButtonRect(int ALogicalIndex) const;

    // A press on a section's drop-down button.
    std::function<void(int ALogicalIndex)> OnFilterButtonClick;

protected:
    void paintSection(QPainter* APainter, const QRect& ARect, int ALogicalIndex) const override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    QSize sectionSizeFromContents(int ALogicalIndex) const override;
};

// The table of the grid: draws the empty text and reports mouse moves, leaves, double clicks
// and where the last click ended.
class TResultsTableView : public QTableView {
public:
    explicit TResultsTableView(QWidget* AParent = nullptr);

    void SetEmptyText(const QString& AText);
    const QString& EmptyText() const { return FEmptyText; }
    QPoint LastReleasePos() const { return FLastReleasePos; }

    std::function<void(QPoint)> OnMouseMove;
    std::function<void()> OnMouseLeave;
    // A double click with the left button, at a point of the viewport.
    std::function<void(QPoint)> OnDoubleClick;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    bool viewportEvent(QEvent* AEvent) override;

private:
    QString FEmptyText;
    QPoint FLastReleasePos;
};

// Where the text of a link cell is drawn, and the text as drawn (shortened to fit).
struct TLinkTextLayout {
    QRect Rect;
    QString Text;
};
TLinkTextLayout LayoutLinkText(const QRect& ACell, const QFontMetrics& AMetrics,
                               const QString& AText);

// Draws every cell: selected cells in the highlight colours whether or not the grid has the
// focus, link cells as links, price cells with their currency strip.
class TResultsDelegate : public QStyledItemDelegate {
public:
    TResultsDelegate(TPriceCellMetrics& AMetrics, QObject* AParent = nullptr);

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override;

private:
    void PaintLinkCell(QPainter* APainter, const QStyleOptionViewItem& AOption) const;
    void PaintPriceCell(QPainter* APainter, const QStyleOptionViewItem& AOption,
                        const QModelIndex& AIndex) const;
    void MeasurePriceCell(const QFont& ANormal, const QFont& ASmall) const;
    // The cell font one point smaller, made once per cell font rather than per cell.
    const QFont& SmallFont(const QFont& ANormal, int ADpi) const;

    TPriceCellMetrics& FMetrics; // the grid's; measured by the first price cell drawn
    mutable std::optional<QFont> FSmallFont;
    mutable QFont FSmallFontFor;
    mutable int FSmallFontDpi = 0;
};

bool IsLinkColumn(int AColumn);

// A placed view: a batch goes in after the rows of the shops above its shop in the list, even
// when it arrives before them, so the unsorted grid reads as a one-after-another search.
//
// As a table the user works with: extended row selection; Enter or a double click opens the
// current row's offer; Ctrl+C and the context menu copy the selected rows as tab-separated
// text; Ctrl+S and the context menu save the rows as shown (filtered and sorted) as CSV.
class TResultsGrid : public QWidget,
                     public TComponent,
                     public IShopItemsView,
                     public IShopPlacedView {
public:
    using TURLOpener = std::function<bool(const QUrl&)>;
    // Asks where to save, starting from a suggested path; an empty name when the user cancels.
    using TFileNameChooser = std::function<QString(const QString& ASuggestedPath)>;
    // Tells the user that a file could not be saved.
    using TErrorReporter = std::function<void(const QString& AMessage)>;

    explicit TResultsGrid(QWidget* AParent = nullptr);
    ~TResultsGrid() override;

    // IShopItemsView
    void AppendItemToView(const TShopItem& AItem) override;
    void ClearView() override;
    void LockViewUpdate() override;
    void UnlockViewUpdate() override;
    // IShopPlacedView
    void SetBatchShopPlace(int APlace) override;

    // The text shown while the grid has no rows to show.
    void SetEmptyText(const QString& AText) { FView->SetEmptyText(AText); }

    // Header click: this column cycles none, ascending, descending, none; the others unsort.
    void tbvResultsColumnHeaderClick(int AColumn);
    std::optional<Qt::SortOrder> ColumnSortOrder(int AColumn) const;

    // True only over the text of a title or shop cell (a point of the table's viewport).
    bool IsOverLinkText(const QPoint& APos) const;
    // Opens an http or https address through the opener; anything else is ignored, since the
    // addresses come from web pages.
    void OpenURL(const QString& AURL);
    void SetURLOpener(TURLOpener AOpener) { FURLOpener = std::move(AOpener); }

    void SetLocale(const QLocale& ALocale);

    // The selected rows as tab-separated text with a header line (empty without a selection),
    // and the same put on the clipboard.
    QString SelectedRowsText() const;
    void CopySelectedRows();
    // The rows as shown, as CSV, into AFileName: the file is replaced only once it is written
    // whole. Returns the error, or nothing.
    std::optional<QString> SaveShownRows(const QString& AFileName) const;
    // Asks for a file name and saves the rows as shown; a failure is reported.
    void SaveShownRowsAs();
    // The file name the save dialog suggests (".csv" is added), without a folder.
    void SetSuggestedFileName(const QString& AName);
    void SetFileNameChooser(TFileNameChooser AChooser) { FFileNameChooser = std::move(AChooser); }
    void SetErrorReporter(TErrorReporter AReporter) { FErrorReporter = std::move(AReporter); }
    // Opens the offer of the current row.
    void OpenCurrentOffer();

    // The context menu's entries. Each is enabled only while it applies (a row to open, a
    // selection to copy, rows to select or save), so its shortcut does nothing otherwise.
    void FillContextMenu(QMenu& AMenu);
    QAction* OpenAction() const { return FOpenAction; }
    QAction* CopyAction() const { return FCopyAction; }
    QAction* SelectAllAction() const { return FSelectAllAction; }
    QAction* SaveAction() const { return FSaveAction; }

    // The entries of a column's filter drop-down: all values, then one checkable entry per value
    // with the value as its data. Returns the all-values entry.
    QAction* FillFilterMenu(QMenu& AMenu, int AColumn) const;

    TResultsTableView* View() const { return FView; }
    TResultsHeaderView* Header() const { return FHeader; }
    TResultsModel* Model() const { return FModel; }
    TResultsFilterModel* FilterModel() const { return FFilterModel; }
    QWidget* FilterBox() const { return FFilterBox; }
    QLabel* FilterBoxText() const { return FFilterBoxText; }
    QToolButton* FilterBoxClearButton() const { return FFilterBoxClear; }
    const TPriceCellMetrics& PriceMetrics() const { return FPriceMetrics; }
    int LockCount() const { return FLockCount; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    QWidget* CreateFilterBox();
    void CreateActions();
    void ApplyLook();
    void ShowContextMenu(const QPoint& APos);
    void tbvResultsDoubleClick(const QPoint& APos);
    std::vector<int> ShownColumns() const;
    std::vector<const TResultRow*> SelectedRows() const;
    std::vector<const TResultRow*> ShownRows() const;
    const TResultRow& SourceRow(const QModelIndex& AProxyIndex) const;
    void tbvResultsMouseMove(const QPoint& APos);
    void tbvResultsMouseLeave();
    void tbvResultsCellClick(const QModelIndex& AIndex);
    void tbvResultsDataControllerFilterChanged();
    void ShowFilterMenu(int AColumn);
    std::optional<int> CurrentKey() const;
    void SetCurrentRow(const QModelIndex& AProxyIndex);
    void FitColumns();
    void KeepColumnProportions(int ALogicalIndex, int AOldSize, int ANewSize);

    TResultsModel* FModel;
    TResultsFilterModel* FFilterModel;
    TResultsTableView* FView;
    TResultsHeaderView* FHeader;
    QWidget* FFilterBox = nullptr;
    QLabel* FFilterBoxText = nullptr;
    QToolButton* FFilterBoxClear = nullptr;
    TURLOpener FURLOpener;
    TFileNameChooser FFileNameChooser;
    TErrorReporter FErrorReporter;
    QString FSuggestedFileName;
    QString FSaveFolder; // where the last file was saved
    QAction* FOpenAction = nullptr;
    QAction* FCopyAction = nullptr;
    QAction* FSelectAllAction = nullptr;
    QAction* FSaveAction = nullptr;

    std::optional<int> FBookmark; // key of the current row at the last LockViewUpdate
    TPriceCellMetrics FPriceMetrics;
    bool FIsEmpty = true;
    int FLockCount = 0;
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    std::array<double, ResultColumnCount> FColumnWeights;
    bool FFittingColumns = false;
};

} // namespace ortelan
