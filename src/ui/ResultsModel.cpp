/*
 * Turns shop items into rows with length-bounded text fields and keeps them in TResultsModel. Each
 * row goes in after the rows whose shop place is at or below the current one. Between BeginBatch
 * and EndBatch, appended rows wait in FPending and then go in as one block. The model answers per
 * role: display and filter text, a sort value (the raw integer for prices), the title and shop
 * addresses, the currency name and the row key. TResultsFilterModel sits on top and keeps one
 * exact-text filter per column. It sorts prices numerically and other text with a case-insensitive
 * collator, and lists a column's drop-down values from the rows that pass the other columns'
 * filters.
 */
#include "ui/ResultsModel.h"

#include "ui/PriceCell.h"
#include "ui/QtText.h"

#include <QCoreApplication>
#include <algorithm>
#include <set>

namespace ortelan {

namespace {

// Must equal the context named in each QT_TRANSLATE_NOOP marker below, or translate() finds no
// entry and returns the source text.
constexpr const char* TranslationContext = "TResultsModel";

// Captions in column order.
constexpr std::array<const char*, ResultColumnCount> ColumnCaptions{
    QT_TRANSLATE_NOOP("TResultsModel", "Артикул"),
    QT_TRANSLATE_NOOP("TResultsModel", "Наименование"),
    QT_TRANSLATE_NOOP("TResultsModel", "Цена"),
    QT_TRANSLATE_NOOP("TResultsModel", "Производитель"),
    QT_TRANSLATE_NOOP("TResultsModel", "Масштаб"),
    QT_TRANSLATE_NOOP("TResultsModel", "Магазин"),
};

// Field lengths of the rows, in UTF-16 code units.
constexpr int TitleLength = 255;
constexpr int ProducerLength = 100;
constexpr int ScaleLength = 50;
constexpr int ShopLength = 30;
constexpr int ArticleLength = 20;
constexpr int CurrencyNameLength = 3;

// At most ALength units, never ending in the first half of a surrogate pair.
QString Bounded(std::u16string_view AText, int ALength) {
    QString text = ToQString(AText);
    if (text.size() <= ALength) {
        return text;
    }
    // Example: ALength 3 and a 5-unit text whose third unit is a high surrogate: length drops to
    // 2, so the kept text never ends in half a pair.
    qsizetype length = ALength;
    if (text.at(length - 1).isHighSurrogate()) {
        --length;
    }
    text.truncate(length);
    return text;
}

// Between the column filters in the filter box's description.
constexpr const char* FilterJoin = QT_TRANSLATE_NOOP("TResultsModel", " и ");

} // namespace

QString ColumnCaption(int AColumn) {
    // Out-of-range columns yield an empty caption rather than indexing past the array.
    if (AColumn < 0 || AColumn >= ResultColumnCount) {
        return {};
    }
    return QCoreApplication::translate(TranslationContext,
                                       ColumnCaptions[static_cast<std::size_t>(AColumn)]);
}

// The key is supplied by the caller. Only the shown text fields are bounded; both addresses are
// kept whole.
TResultRow MakeResultRow(const TShopItem& AItem, int AKey) {
    TResultRow row;
    row.Key = AKey;
    row.Title = Bounded(AItem.Name, TitleLength);
    row.Price = AItem.Price;
    row.CurrencyName = Bounded(AItem.CurrencyName(), CurrencyNameLength);
    row.Producer = Bounded(AItem.ProducerName, ProducerLength);
    row.Scale = Bounded(AItem.Scale, ScaleLength);
    row.Article = Bounded(AItem.ShopNumber, ArticleLength);
    row.Shop = Bounded(AItem.ShopName, ShopLength);
    row.TitleURL = ToQString(AItem.URL);
    row.ShopURL = ToQString(AItem.ShopURL);
    return row;
}

// ---- TResultsModel ----

TResultsModel::TResultsModel(QObject* AParent) : QAbstractTableModel(AParent) {
    // Taken once: headers are asked for their captions on every paint.
    for (int column = 0; column < ResultColumnCount; ++column) {
        FCaptions[static_cast<std::size_t>(column)] = ColumnCaption(column);
    }
}

int TResultsModel::rowCount(const QModelIndex& AParent) const {
    // A flat table: any valid parent stands for a child level, which has no rows.
    return AParent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TResultsModel::columnCount(const QModelIndex& AParent) const {
    return AParent.isValid() ? 0 : ResultColumnCount;
}

QVariant TResultsModel::DisplayData(const TResultRow& ARow, int AColumn) const {
    switch (AColumn) {
    case clnArticle:
        return ARow.Article;
    case clnTitle:
        return ARow.Title;
    case clnPrice:
        // Depends on the model's locale, which is why SetLocale resets the whole model.
        return FormatPrice(ARow.Price, FLocale);
    case clnProducer:
        return ARow.Producer;
    case clnScale:
        return ARow.Scale;
    case clnShop:
        return ARow.Shop;
    default:
        return {};
    }
}

QVariant TResultsModel::SortData(const TResultRow& ARow, int AColumn) const {
    if (AColumn == clnPrice) {
        // Prices sort by the integer from Raw(), not by their formatted text, which would order
        // differently under collation.
        return QVariant::fromValue<qint64>(ARow.Price.Raw());
    }
    return DisplayData(ARow, AColumn);
}

QVariant TResultsModel::data(const QModelIndex& AIndex, int ARole) const {
    // Rejects indexes whose row lies beyond the rows the model now holds.
    if (!AIndex.isValid() || AIndex.row() >= rowCount()) {
        return {};
    }
    const TResultRow& row = FRows[static_cast<std::size_t>(AIndex.row())];
    switch (ARole) {
    case Qt::DisplayRole:
    // The filter text is the display text. So a value picked from a drop-down matches the cell
    // exactly as shown, prices in their formatted form.
    case FilterRole:
        return DisplayData(row, AIndex.column());
    case SortRole:
        return SortData(row, AIndex.column());
    case URLRole:
        // Only the title and shop columns carry an address; every other column gets an invalid
        // QVariant.
        if (AIndex.column() == clnTitle) {
            return row.TitleURL;
        }
        return AIndex.column() == clnShop ? QVariant(row.ShopURL) : QVariant();
    case CurrencyRole:
        return row.CurrencyName;
    case KeyRole:
        return row.Key;
    default:
        return {};
    }
}

QVariant TResultsModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
    if (AOrientation != Qt::Horizontal || ASection < 0 || ASection >= ResultColumnCount) {
        return {};
    }
    const THeaderStyle style = FHeaderStyles[static_cast<std::size_t>(ASection)];
    switch (ARole) {
    case Qt::DisplayRole:
        return FCaptions[static_cast<std::size_t>(ASection)];
    case Qt::FontRole:
        return FHeaderFont;
    case Qt::ForegroundRole:
        return style == THeaderStyle::hsFiltered ? FHeaderFiltered : FHeaderNormal;
    default:
        return {};
    }
}

Qt::ItemFlags TResultsModel::flags(const QModelIndex& AIndex) const {
    // Read-only rows: selectable, never editable.
    return AIndex.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TResultsModel::BeginBatch() {
    // Only sets the flag. Rows appended from now on are held in FPending, invisible to views but
    // counted by TotalRowCount.
    FBatching = true;
}

void TResultsModel::EndBatch() {
    FBatching = false;
    if (FPending.empty()) {
        return;
    }
    // The insertion row is computed once for the current FShopPlace, and the whole batch goes in
    // there as one block. Example: places [1,1,3], FShopPlace 2, three pending rows: first 2, last
    // 4, and the place-3 row moves to row 5.
    const int first = InsertionRow();
    const int last = first + static_cast<int>(FPending.size()) - 1;
    beginInsertRows({}, first, last);
    FRows.insert(FRows.begin() + first, std::make_move_iterator(FPending.begin()),
                 std::make_move_iterator(FPending.end()));
    FPending.clear();
    endInsertRows();
}

void TResultsModel::Append(const TShopItem& AItem) {
    // The key counter advances for pending rows too, and Clear does not reset it, so keys stay
    // distinct across clears.
    TResultRow row = MakeResultRow(AItem, FNextKey++);
    row.ShopPlace = FShopPlace;
    if (FBatching) {
        FPending.push_back(std::move(row));
        return;
    }
    const int at = InsertionRow();
    beginInsertRows({}, at, at);
    FRows.insert(FRows.begin() + at, std::move(row));
    endInsertRows();
}

// After the last row of the current shop place or a higher one. The rows of a search's shops
// arrive mostly in place order, so the end is checked first.
int TResultsModel::InsertionRow() const {
    // Fast path: with no rows, or when the last row's place is at or below the current one, the
    // row goes at the end.
    if (FRows.empty() || FRows.back().ShopPlace <= FShopPlace) {
        return static_cast<int>(FRows.size());
    }
    // upper_bound relies on rows being ordered by ShopPlace, which inserting after equal-or-lower
    // places keeps. Example: places [1,2,2,4] and FShopPlace 2 give index 3, between the last
    // place-2 row and the place-4 row.
    const auto after =
        std::upper_bound(FRows.begin(), FRows.end(), FShopPlace,
                         [](int place, const TResultRow& row) { return place < row.ShopPlace; });
    return static_cast<int>(after - FRows.begin());
}

void TResultsModel::Clear() {
    // Drops visible and pending rows and returns the shop place to 0. The batching flag and the
    // key counter are left as they are.
    beginResetModel();
    FRows.clear();
    FPending.clear();
    FShopPlace = 0;
    endResetModel();
}

int TResultsModel::TotalRowCount() const {
    return static_cast<int>(FRows.size() + FPending.size());
}

std::optional<int> TResultsModel::RowOfKey(int AKey) const {
    // A batch of a shop higher in the list goes in above later keys, so keys are not in row
    // order; one pass over the keys is a few microseconds even for a full grid.
    const auto it = std::find_if(FRows.begin(), FRows.end(),
                                 [AKey](const TResultRow& row) { return row.Key == AKey; });
    // Rows still in FPending are not searched, so their keys give nullopt until EndBatch.
    if (it == FRows.end()) {
        return std::nullopt;
    }
    return static_cast<int>(it - FRows.begin());
}

void TResultsModel::SetLocale(const QLocale& ALocale) {
    // A reset, because every price's display and filter text depends on the locale.
    beginResetModel();
    FLocale = ALocale;
    endResetModel();
}

void TResultsModel::SetHeaderLook(const QFont& AFont, const QBrush& ANormal,
                                  const QBrush& AFiltered) {
    FHeaderFont = AFont;
    FHeaderNormal = ANormal;
    FHeaderFiltered = AFiltered;
    // Font and brushes apply to every section, so all columns are announced.
    emit headerDataChanged(Qt::Horizontal, 0, ResultColumnCount - 1);
}

void TResultsModel::SetHeaderStyle(int AColumn, THeaderStyle AStyle) {
    if (AColumn < 0 || AColumn >= ResultColumnCount) {
        return;
    }
    THeaderStyle& style = FHeaderStyles[static_cast<std::size_t>(AColumn)];
    // An unchanged style emits nothing, so the header is not repainted needlessly.
    if (style == AStyle) {
        return;
    }
    style = AStyle;
    emit headerDataChanged(Qt::Horizontal, AColumn, AColumn);
}

THeaderStyle TResultsModel::HeaderStyle(int AColumn) const {
    // Unlike SetHeaderStyle, a bad column is not ignored here: at() throws std::out_of_range.
    return FHeaderStyles.at(static_cast<std::size_t>(AColumn));
}

// ---- TResultsFilterModel ----

TResultsFilterModel::TResultsFilterModel(QObject* AParent) : QSortFilterProxyModel(AParent) {
    // Texts sort as the user's language orders them, letter case aside.
    FCollator.setCaseSensitivity(Qt::CaseInsensitive);
    setSortRole(SortRole);
    setFilterRole(FilterRole);
    // Rows inserted or reset in the source are filtered and placed in sort order as they arrive.
    setDynamicSortFilter(true);
}

void TResultsFilterModel::SetColumnFilter(int AColumn, const QString& AValue) {
    const auto it = FFilters.find(AColumn);
    // Setting the same value again neither re-filters nor calls OnFilterChanged.
    if (it != FFilters.end() && it->second == AValue) {
        return;
    }
    // One value per column; a new value replaces the previous one.
    FFilters[AColumn] = AValue;
    FiltersChanged();
}

void TResultsFilterModel::ClearColumnFilter(int AColumn) {
    if (FFilters.erase(AColumn) != 0) {
        FiltersChanged();
    }
}

void TResultsFilterModel::ClearFilter() {
    if (FFilters.empty()) {
        return;
    }
    FFilters.clear();
    FiltersChanged();
}

void TResultsFilterModel::FiltersChanged() {
    // Re-runs filterAcceptsRow over the rows, then notifies the listener if one is set.
    invalidateRowsFilter();
    if (OnFilterChanged) {
        OnFilterChanged();
    }
}

bool TResultsFilterModel::HasFilter(int AColumn) const {
    return FFilters.contains(AColumn);
}

std::optional<QString> TResultsFilterModel::ColumnFilter(int AColumn) const {
    const auto it = FFilters.find(AColumn);
    if (it == FFilters.end()) {
        return std::nullopt;
    }
    return it->second;
}

QString TResultsFilterModel::FilterDescription() const {
    QStringList parts;
    // Parts follow FFilters' iteration order. Each reads as "[caption] = 'value'", with the
    // caption taken from the source header so it is the translated one.
    for (const auto& [column, value] : FFilters) {
        const QString caption = sourceModel()->headerData(column, Qt::Horizontal).toString();
        parts << QStringLiteral("[%1] = '%2'").arg(caption, value);
    }
    return parts.join(QCoreApplication::translate(TranslationContext, FilterJoin));
}

bool TResultsFilterModel::PassesFilters(int ASourceRow, int AIgnoredColumn) const {
    for (const auto& [column, value] : FFilters) {
        // Lets FilterValues treat a column as if its own filter were off; -1 matches no column, so
        // every filter applies.
        if (column == AIgnoredColumn) {
            continue;
        }
        const QModelIndex index = sourceModel()->index(ASourceRow, column);
        // Exact, case-sensitive text comparison.
        if (index.data(FilterRole).toString() != value) {
            return false;
        }
    }
    return true;
}

bool TResultsFilterModel::filterAcceptsRow(int ASourceRow, const QModelIndex&) const {
    return PassesFilters(ASourceRow, -1);
}

bool TResultsFilterModel::lessThan(const QModelIndex& ALeft, const QModelIndex& ARight) const {
    const QVariant left = ALeft.data(SortRole);
    const QVariant right = ARight.data(SortRole);
    if (ALeft.column() == clnPrice) {
        return left.toLongLong() < right.toLongLong();
    }
    // Case-insensitive, so texts differing only in case compare equal and neither is less.
    return FCollator.compare(left.toString(), right.toString()) < 0;
}

QStringList TResultsFilterModel::FilterValues(int AColumn) const {
    const QAbstractItemModel* source = sourceModel();
    std::vector<QModelIndex> found;
    std::set<QString> seen;
    // Scans all source rows, not the proxy's. Example: filters on shop and producer: the shop list
    // shows the shops of rows matching the producer filter, so the user can switch to another
    // shop.
    for (int row = 0; row < source->rowCount(); ++row) {
        if (!PassesFilters(row, AColumn)) {
            continue;
        }
        const QModelIndex index = source->index(row, AColumn);
        // Keeps the first index of each distinct text. Case variants still count as separate
        // values here.
        if (seen.insert(index.data(FilterRole).toString()).second) {
            found.push_back(index);
        }
    }
    // Sorted as the column sorts; stable, so values the collator calls equal keep source order.
    std::stable_sort(found.begin(), found.end(),
                     [this](const QModelIndex& a, const QModelIndex& b) { return lessThan(a, b); });
    QStringList values;
    for (const QModelIndex& index : found) {
        values << index.data(FilterRole).toString();
    }
    return values;
}

} // namespace ortelan
