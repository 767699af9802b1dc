#pragma once
// The rows of the results grid and the sorting and per-column value filters over them.

#include "engine/offers/ShopItems.h"
#include "util/Currency.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QCollator>
#include <QFont>
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace ortelan {

// The grid's columns, left to right.
enum TResultColumn : int { clnArticle, clnTitle, clnPrice, clnProducer, clnScale, clnShop };
inline constexpr int ResultColumnCount = 6;

enum TResultRole : int {
    // What sorting compares: the amount for prices, the text otherwise.
    SortRole = Qt::UserRole + 1,
    // What a column filter compares and its drop-down lists: the text as shown.
    FilterRole,
    // The address a link cell opens; empty for other cells.
    URLRole,
    // The row's currency code ("EUR", or empty), for every cell of the row.
    CurrencyRole,
    // The row's key: a number given in order of appending, never reused.
    KeyRole,
};

// Header looks: the filtered one shows the column has a filter.
enum class THeaderStyle { hsNormal, hsFiltered };

// A column's caption in the window's language.
QString ColumnCaption(int AColumn);

// One offer as the grid keeps it: a copy, since items live only until the next page.
struct TResultRow {
    int Key = 0;
    // The place of the row's shop in the shop list: rows stay in the order of their shops.
    int ShopPlace = 0;
    QString Title;
    TCurrency Price;
    QString Producer;
    QString Scale;
    QString Shop;
    QString Article;
    QString TitleURL;
    QString ShopURL;
    QString CurrencyName;
};

// Display texts are held to the lengths of their fields; the addresses are kept whole, since
// a shortened address would open another page.
TResultRow MakeResultRow(const TShopItem& AItem, int AKey);

class TResultsModel : public QAbstractTableModel {
public:
    explicit TResultsModel(QObject* AParent = nullptr);

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation,
                        int ARole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

    // Between BeginBatch and EndBatch appended rows are held back and inserted in one step.
    void BeginBatch();
    void EndBatch();
    // The shop place of the rows appended from now on (0 until set). A row goes in after every
    // row of the same or a higher place (smaller number), before those of lower places.
    void SetShopPlace(int APlace) { FShopPlace = APlace; }
    void Append(const TShopItem& AItem);
    void Clear();
    // Rows inserted and rows held back by a running batch.
    int TotalRowCount() const;

    const TResultRow& Row(int ARow) const { return FRows.at(static_cast<std::size_t>(ARow)); }
    // The row holding AKey, if it is still there.
    std::optional<int> RowOfKey(int AKey) const;

    void SetLocale(const QLocale& ALocale);
    const QLocale& Locale() const { return FLocale; }
    void SetHeaderLook(const QFont& AFont, const QBrush& ANormal, const QBrush& AFiltered);
    void SetHeaderStyle(int AColumn, THeaderStyle AStyle);
    THeaderStyle HeaderStyle(int AColumn) const;

private:
    int InsertionRow() const;
    QVariant DisplayData(const TResultRow& ARow, int AColumn) const;
    QVariant SortData(const TResultRow& ARow, int AColumn) const;

    std::vector<TResultRow> FRows;
    std::vector<TResultRow> FPending;
    bool FBatching = false;
    int FShopPlace = 0;
    int FNextKey = 1;
    QLocale FLocale;
    std::array<QString, ResultColumnCount> FCaptions;
    QFont FHeaderFont;
    QBrush FHeaderNormal;
    QBrush FHeaderFiltered;
    std::array<THeaderStyle, ResultColumnCount> FHeaderStyles{};
};

// Sorting by one column at a time, and for each column at most one value a row must show.
class TResultsFilterModel : public QSortFilterProxyModel {
public:
    explicit TResultsFilterModel(QObject* AParent = nullptr);

    void SetColumnFilter(int AColumn, const QString& AValue);
    void ClearColumnFilter(int AColumn);
    void ClearFilter();
    bool HasFilter(int AColumn) const;
    std::optional<QString> ColumnFilter(int AColumn) const;
    bool HasAnyFilter() const { return !FFilters.empty(); }
    // The active filter in words, for the filter box; empty when there is none.
    QString FilterDescription() const;
    // The distinct values of AColumn in the rows that pass the filters of the other columns,
    // in the column's sort order, so a filtered column still offers its alternatives.
    QStringList FilterValues(int AColumn) const;

    // Runs after every change of the filter.
    std::function<void()> OnFilterChanged;

protected:
    bool filterAcceptsRow(int ASourceRow, const QModelIndex& ASourceParent) const override;
    bool lessThan(const QModelIndex& ALeft, const QModelIndex& ARight) const override;

private:
    bool PassesFilters(int ASourceRow, int AIgnoredColumn) const;
    void FiltersChanged();

    std::map<int, QString> FFilters; // column -> the value its rows must show
    QCollator FCollator;
};

} // namespace ortelan
