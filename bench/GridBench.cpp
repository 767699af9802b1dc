// The results grid under a long search: 10,000 offers appended in batches of 50 (one result
// page each), every batch appended and painted as the window would; then sorting and filtering
// the full grid; then the same filling around a selection of many rows. A batch must fit in one
// frame (16 ms) so the window stays smooth.

#include "ui/ResultsGrid.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

using ortelan::TResultsGrid;
using ortelan::TShopItem;
using Clock = std::chrono::steady_clock;

// Ten thousand offers in batches of 50 make 200 batches; the 1,000 offers filled before a
// selection make 20 batches, and the 9,000 after it make 180.
constexpr int ItemCount = 10000;
constexpr int BatchSize = 50;
// Summarise counts a batch as over the frame only when its time is strictly greater than this.
constexpr double FrameMs = 16.0;
// Offers in the grid when the user selects many rows.
constexpr std::size_t SelectedEarly = 1000;

// Offer picks from these tables by index arithmetic, so the spread of producers, models and scales
// follows from their sizes of 8, 6 and 4.
constexpr std::array<const char16_t*, 8> Producers{u"IXO",   u"Minichamps", u"Spark",   u"Autoart",
                                                   u"Norev", u"Schuco",     u"Bburago", u"Kyosho"};
constexpr std::array<const char16_t*, 6> Models{u"Porsche 911",  u"Ferrari F40",  u"BMW M1",
                                                u"Audi Quattro", u"Lancia Delta", u"Ford GT40"};
constexpr std::array<const char16_t*, 4> Scales{u"1:43", u"1:18", u"1:24", u"1:87"};

// Each decimal digit is ASCII, so widening each char gives the same digits as UTF-16.
std::u16string Number(int AValue) {
    const std::string digits = std::to_string(AValue);
    return {digits.begin(), digits.end()};
}

// Varied but repeatable offers.
TShopItem Offer(int AIndex) {
    TShopItem item;
    item.IsAvailable = true;
    // The table index is (AIndex * AStep) % size. For AIndex 5 this gives model 35 % 6 = 5 ("Ford
    // GT40"), producer 15 % 8 = 7 ("Kyosho") and scale 25 % 4 = 1 ("1:18"); with AIndex below
    // 10,000 the products stay far inside int.
    const auto pick = [AIndex](auto& ATable, int AStep) {
        return ATable[static_cast<std::size_t>((AIndex * AStep) % static_cast<int>(ATable.size()))];
    };
    // The shop number is always six digits, from 100000 to 999999; for AIndex 5 it is 100000 +
    // 39595 = 139595.
    item.ShopNumber = Number(100000 + (AIndex * 7919) % 900000);
    item.Name = std::u16string(pick(Models, 7)) + u" #" + Number((AIndex * 31) % 997) +
                u" Le Mans " + Number(1960 + AIndex % 60);
    // For AIndex 5 the raw price is (5 * 7877) % 250000 * 100 = 3,938,500.
    item.Price =
        ortelan::TCurrency::FromRaw(static_cast<std::int64_t>((AIndex * 7877) % 250000) * 100);
    // AIndex % 3 cycles through the three kinds 1, 2 and 3.
    item.CurrencyKind = static_cast<ortelan::TCurrencyKind>(1 + AIndex % 3);
    item.ProducerName = pick(Producers, 3);
    item.Scale = pick(Scales, 5);
    item.ShopName = u"CK-Modelcars";
    item.ShopURL = u"https://www.ck-modelcars.de/";
    item.URL = u"https://www.ck-modelcars.de/en/p/" + item.ShopNumber + u"/";
    return item;
}

double Milliseconds(Clock::duration ADuration) {
    return std::chrono::duration<double, std::milli>(ADuration).count();
}

// The time is wall time around the whole callable, so any paint it triggers is included.
double Timed(const std::function<void()>& AWork) {
    const auto start = Clock::now();
    AWork();
    return Milliseconds(Clock::now() - start);
}

struct TBatchFigures {
    double Total = 0;
    double Mean = 0;
    double Slowest = 0;
    int OverFrame = 0;
};

// The vector must not be empty, because the mean divides by its size and the slowest dereferences
// max_element. Every AppendRange call in this file has at least one batch.
TBatchFigures Summarise(const std::vector<double>& ABatches) {
    TBatchFigures figures;
    figures.Total = std::accumulate(ABatches.begin(), ABatches.end(), 0.0);
    figures.Mean = figures.Total / static_cast<double>(ABatches.size());
    figures.Slowest = *std::max_element(ABatches.begin(), ABatches.end());
    figures.OverFrame = static_cast<int>(
        std::count_if(ABatches.begin(), ABatches.end(), [](double ms) { return ms > FrameMs; }));
    return figures;
}

void PrintBatches(const char* AWhat, const TBatchFigures& AFigures) {
    std::printf("%-46s total %7.1f ms   batch mean %6.2f ms   slowest %6.2f ms   over 16 ms: %d\n",
                AWhat, AFigures.Total, AFigures.Mean, AFigures.Slowest, AFigures.OverFrame);
}

// Appends the offers [AFirst, ALast) in batches, painting the grid after each batch as the event
// loop would; prints the appending alone and the appending with the paint.
void AppendRange(TResultsGrid& AGrid, const std::vector<TShopItem>& AItems, std::size_t AFirst,
                 std::size_t ALast, const char* AWhat) {
    std::vector<double> appends;
    std::vector<double> frames;
    // std::min below shortens the last batch when the range is not a multiple of 50. Every range
    // here is a multiple of 50, so each batch is full.
    for (std::size_t first = AFirst; first < ALast; first += BatchSize) {
        const auto start = Clock::now();
        AGrid.LockViewUpdate();
        const std::size_t last = std::min(ALast, first + BatchSize);
        for (std::size_t i = first; i < last; ++i) {
            AGrid.AppendItemToView(AItems[i]);
        }
        AGrid.UnlockViewUpdate();
        const auto appended = Clock::now();
        // repaint paints at once rather than scheduling a paint, so the paint falls inside the
        // timed span.
        AGrid.View()->viewport()->repaint();
        const auto painted = Clock::now();
        // Both figures start at the same instant, so the paint's share is frames minus appends.
        appends.push_back(Milliseconds(appended - start));
        frames.push_back(Milliseconds(painted - start));
        // Pending events run between batches, outside both timings, so work the appends queued is
        // not counted in either figure.
        QCoreApplication::processEvents();
    }
    std::printf("%s\n", AWhat);
    PrintBatches("  append (lock, 50 offers, unlock)", Summarise(appends));
    PrintBatches("  append and paint", Summarise(frames));
}

void AppendAll(TResultsGrid& AGrid, const std::vector<TShopItem>& AItems, const char* AWhat) {
    AppendRange(AGrid, AItems, 0, AItems.size(), AWhat);
}

// The user selects many rows early in a search (Ctrl+A over the first offers, or every other
// row by Ctrl+click) and the search goes on filling the grid around the selection.
void AppendAroundASelection(const std::vector<TShopItem>& AItems, bool ASorted, bool AEveryOtherRow,
                            const char* AWhat) {
    TResultsGrid grid;
    // A fixed, shown window gives each paint a real viewport of the same size in every scenario.
    grid.resize(1400, 800);
    grid.show();
    // The sort is set before any offer arrives, so every append goes into a sorted grid.
    if (ASorted) {
        grid.tbvResultsColumnHeaderClick(ortelan::clnTitle);
    }
    QCoreApplication::processEvents();
    AppendRange(grid, AItems, 0, SelectedEarly, "  (filling the first offers, not shown)");
    QItemSelectionModel& selection = *grid.View()->selectionModel();
    if (AEveryOtherRow) {
        // Stepping by two over the first 1,000 filtered rows selects rows 0, 2, …, 998, which is
        // 500 rows, each as a whole row.
        for (int row = 0; row < grid.FilterModel()->rowCount(); row += 2) {
            selection.select(grid.FilterModel()->index(row, 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    } else {
        grid.View()->selectAll();
    }
    QCoreApplication::processEvents();
    AppendRange(grid, AItems, SelectedEarly, AItems.size(), AWhat);
    // The count shows how many rows are still selected after the other 9,000 offers were appended
    // around them.
    std::printf("  rows selected at the end: %d\n",
                static_cast<int>(selection.selectedRows().size()));
}

void PrintOne(const char* AWhat, double AMs) {
    std::printf("  %-44s %8.1f ms\n", AWhat, AMs);
}

} // namespace

int main(int argc, char* argv[]) {
    // Without a display the grid is drawn offscreen, but a platform the user set explicitly is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // All offers are built before any timing, so the cost of Offer never enters a figure.
    std::vector<TShopItem> items;
    items.reserve(ItemCount);
    for (int i = 0; i < ItemCount; ++i) {
        items.push_back(Offer(i));
    }

    std::printf("Results grid, %d offers in batches of %d (each batch appended and painted)\n",
                ItemCount, BatchSize);
    {
        // Each scenario's grid lives in its own block and is destroyed before the next scenario
        // starts.
        TResultsGrid grid;
        grid.resize(1400, 800);
        grid.show();
        QCoreApplication::processEvents();
        AppendAll(grid, items, "Unsorted, unfiltered:");

        auto paint = [&grid] { grid.View()->viewport()->repaint(); };
        std::printf("The full grid of %d offers:\n", ItemCount);
        PrintOne("sort by title (click) + paint", Timed([&] {
                     grid.tbvResultsColumnHeaderClick(ortelan::clnTitle);
                     paint();
                 }));
        PrintOne("sort by price (click) + paint", Timed([&] {
                     grid.tbvResultsColumnHeaderClick(ortelan::clnPrice);
                     paint();
                 }));
        // The producer index is (3 * i) % 8, which is 0 exactly when i % 8 == 0, so 1,250 of the
        // 10,000 offers remain.
        PrintOne("filter producer = IXO + paint", Timed([&] {
                     grid.FilterModel()->SetColumnFilter(ortelan::clnProducer, "IXO");
                     paint();
                 }));
        PrintOne("filter drop-down values (title column)", Timed([&] {
                     // This times computing the drop-down values alone; the result is discarded
                     // and nothing is painted.
                     static_cast<void>(grid.FilterModel()->FilterValues(ortelan::clnTitle));
                 }));
        PrintOne("clear the filter + paint", Timed([&] {
                     grid.FilterModel()->ClearFilter();
                     paint();
                 }));
        PrintOne("clear the grid (new search)", Timed([&] { grid.ClearView(); }));
    }
    {
        // The harder case: a sort and a filter active while a search fills the grid.
        TResultsGrid grid;
        grid.resize(1400, 800);
        grid.show();
        grid.tbvResultsColumnHeaderClick(ortelan::clnTitle);
        // The scale index is (5 * i) % 4, which is 0 exactly when i % 4 == 0, so 2,500 of the
        // 10,000 offers pass while the grid fills.
        grid.FilterModel()->SetColumnFilter(ortelan::clnScale, "1:43");
        QCoreApplication::processEvents();
        AppendAll(grid, items, "Sorted by title and filtered by scale while filling:");
    }
    // Each scenario builds its own grid, so no selection, sort or filter carries over from one to
    // the next.
    AppendAroundASelection(items, false, false,
                           "Unsorted, the first 1,000 rows selected (Ctrl+A), then filling:");
    AppendAroundASelection(items, true, false,
                           "Sorted by title, the first 1,000 rows selected, then filling between:");
    AppendAroundASelection(items, true, true,
                           "Sorted by title, every other of the first 1,000 rows selected:");
    return 0;
}
