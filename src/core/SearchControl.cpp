#include "core/SearchControl.h"

#include "util/Utf16Text.h"

#include <algorithm>
#include <thread>

namespace ortelan {

namespace {

constexpr std::chrono::milliseconds CancelPollInterval{100};

// Unlocks the views however a batch ends.
class TBatchGuard {
public:
    explicit TBatchGuard(const TShopItemsViews& AViews) : FViews(AViews) {
        FViews.LockViewUpdate();
    }
    ~TBatchGuard() { FViews.UnlockViewUpdate(); }
    TBatchGuard(const TBatchGuard&) = delete;
    TBatchGuard& operator=(const TBatchGuard&) = delete;

private:
    const TShopItemsViews& FViews;
};

// One batch into every view of AViews: the offers of one page, or a copy held for later.
void HandOver(const TShopItemsViews& AViews, const std::vector<const TShopItem*>& AItems) {
    const TBatchGuard batch(AViews);
    for (const TShopItem* item : AItems) {
        AViews.AppendItemToView(*item);
    }
}

void HandOver(const TShopItemsViews& AViews, const std::vector<TShopItem>& AItems) {
    const TBatchGuard batch(AViews);
    for (const TShopItem& item : AItems) {
        AViews.AppendItemToView(item);
    }
}

// A page's offers counted into its shop's tally, before they are given the page's address.
void CountOffers(const TShopItems& AItems, TShopTally& ATally) {
    ++ATally.Pages;
    for (int i = 0; i < AItems.Count(); ++i) {
        const TShopItem& item = AItems.Items(i);
        if (!item.IsAvailable) {
            continue;
        }
        ++ATally.Offers;
        ATally.WithoutTitle += Trim(item.Name).empty() ? 1 : 0;
        ATally.WithoutPrice += item.Price > TCurrency{} ? 0 : 1;
        ATally.WithoutLink += item.URL.empty() ? 1 : 0;
    }
}

// The page's offers that reach the views, each without an address given the page's address.
std::vector<const TShopItem*> OffersToShow(TShopItems& AItems, const std::u16string& ALastURL) {
    std::vector<const TShopItem*> shown;
    shown.reserve(static_cast<std::size_t>(AItems.Count()));
    for (int i = 0; i < AItems.Count(); ++i) {
        TShopItem& item = AItems.Items(i);
        if (item.URL.empty()) {
            item.URL = ALastURL;
        }
        if (item.IsAvailable) {
            shown.push_back(&item);
        }
    }
    return shown;
}

} // namespace

TSearchControl::TSearchControl(ISearchHost& AHost, IMainThreadDispatcher& ADispatcher,
                               TStatusBarView& AStatusBarView, TSearchSettings ASettings)
    : FHost(AHost), FDispatcher(ADispatcher), FStatusBarView(AStatusBarView),
      FSettings(std::move(ASettings)) {
    FStatusBarView.OnGetSearchString = [this](const void* Sender, std::u16string& AText) {
        StatusBarViewGetSearchString(Sender, AText);
    };
    FStatusBarView.OnGetSearchResourceName = [this](const void* Sender, std::u16string& AText) {
        StatusBarViewGetSearchResourceName(Sender, AText);
    };
}

TSearchControl::~TSearchControl() {
    CancelSearch();
    FStatusBarView.OnGetSearchString = nullptr;
    FStatusBarView.OnGetSearchResourceName = nullptr;
}

void TSearchControl::buSearchClick() {
    // A start while a search runs is ignored before anything changes: the running search keeps
    // its phrase for the shops still to come.
    if (IsSearching()) {
        return;
    }
    FSearchText = TrimCopy(FHost.SearchText());
    if (FSearchText.empty() || FHost.ShopRowCount() == 0) {
        return;
    }
    CollectViews();
    if (FPlacedViews.Count() + FInOrderViews.Count() == 0) {
        return;
    }
    for (const TShopItemsViews* views : {&FPlacedViews, &FInOrderViews}) {
        for (int i = 0; i < views->Count(); ++i) {
            dynamic_cast<IShopItemsView&>(*views->Items(i)).ClearView();
        }
    }
    FFailedShops.clear();
    FShopsWithPagesLeftOut.clear();
    FShops.clear();
    FInOrderShop = 0;
    FCanceled = false;
    for (int row = FindNextEnabledPlugin(-1); row != -1; row = FindNextEnabledPlugin(row)) {
        TShopRun& run = FShops.emplace_back();
        run.Row = row;
        run.Tally.Row = row;
    }
    if (FShops.empty()) {
        return;
    }
    StartShops();
    if (!IsSearching()) {
        // Not one ticked shop could be started: the search is over before it began.
        FinishSearch();
        return;
    }
    FHost.EnterSearchMode();
}

// A view that can place batches takes them as they arrive; any other gets them in order.
void TSearchControl::CollectViews() {
    FPlacedViews.Clear();
    FInOrderViews.Clear();
    for (TComponent* component : FHost.Components()) {
        if (dynamic_cast<IShopItemsView*>(component) == nullptr) {
            continue;
        }
        if (dynamic_cast<IShopPlacedView*>(component) != nullptr) {
            FPlacedViews.Add(component);
        } else {
            FInOrderViews.Add(component);
        }
    }
}

int TSearchControl::FindNextEnabledPlugin(int AFrom) const {
    for (int row = AFrom + 1; row < FHost.ShopRowCount(); ++row) {
        if (FHost.ShopRowPlugin(row).Enabled()) {
            return row;
        }
    }
    return -1;
}

int TSearchControl::RunningShopCount() const {
    return static_cast<int>(std::count_if(
        FShops.begin(), FShops.end(), [](const TShopRun& run) { return run.Thread != nullptr; }));
}

int TSearchControl::FinishedShopCount() const {
    return static_cast<int>(std::count_if(FShops.begin(), FShops.end(),
                                          [](const TShopRun& run) { return run.Finished; }));
}

std::optional<TShopTally> TSearchControl::ShopTally(int ARow) const {
    const auto run = std::find_if(FShops.begin(), FShops.end(),
                                  [ARow](const TShopRun& shop) { return shop.Row == ARow; });
    if (run == FShops.end()) {
        return std::nullopt;
    }
    TShopTally tally = run->Tally;
    tally.Finished = run->Finished;
    return tally;
}

TSearchControl::TShopRun& TSearchControl::RunOf(const TSearchThread& AThread) {
    return *std::find_if(FShops.begin(), FShops.end(),
                         [&AThread](const TShopRun& run) { return run.Thread.get() == &AThread; });
}

std::unique_ptr<TSearchThread>
TSearchControl::CreateSearchThread(int ARow, const std::u16string& ASearchText) {
    auto thread = std::make_unique<TSearchThread>(FHost.ShopRowPlugin(ARow), ASearchText,
                                                  FDispatcher, FSettings);
    thread->OnTerminate = [this](TSearchThread& Sender) { SearchThreadTerminate(Sender); };
    thread->OnProcessResults = [this](TSearchThread& Sender) {
        SearchThreadProcessResults(Sender);
    };
    return thread;
}

// Starts the shops not yet started, in list order, as far as the limit of shops at once allows.
void TSearchControl::StartShops() {
    for (TShopRun& run : FShops) {
        if (FSettings.ShopsAtOnce > 0 && RunningShopCount() >= FSettings.ShopsAtOnce) {
            return;
        }
        if (!run.Started) {
            StartShop(run);
        }
    }
}

// A shop whose search cannot even start (its thread, its phrase) fails alone, reported like any
// other failure; the search goes on with the other ticked shops.
void TSearchControl::StartShop(TShopRun& ARun) {
    ARun.Started = true;
    try {
        ARun.Thread = CreateSearchThread(ARun.Row, FSearchText);
        ARun.Thread->Start();
    } catch (const std::exception& e) {
        ARun.Thread.reset();
        ARun.Finished = true;
        RecordFailure(ARun.Row, std::string("Cannot start the search: ") + e.what());
        CatchUpInOrder();
    }
}

void TSearchControl::RecordFailure(int ARow, std::string AMessage) {
    FFailedShops.push_back({ARow, FHost.ShopRowPlugin(ARow).ResourceName(), std::move(AMessage)});
}

void TSearchControl::SearchThreadProcessResults(TSearchThread& Sender) {
    TShopRun& run = RunOf(Sender);
    CountOffers(Sender.ResultItems(), run.Tally);
    const std::vector<const TShopItem*> shown =
        OffersToShow(Sender.ResultItems(), Sender.LastURL());
    FDeliveringRow = run.Row;
    struct TDelivered {
        int& Row;
        ~TDelivered() { Row = -1; }
    } const delivered{FDeliveringRow};
    for (int i = 0; i < FPlacedViews.Count(); ++i) {
        dynamic_cast<IShopPlacedView&>(*FPlacedViews.Items(i)).SetBatchShopPlace(run.Row);
    }
    HandOver(FPlacedViews, shown);
    HandOverInOrder(static_cast<std::size_t>(&run - FShops.data()), shown);
}

// The in-order views get the batch now when every shop above has finished; otherwise a copy
// waits for them (the items themselves live only until the shop's next page).
void TSearchControl::HandOverInOrder(std::size_t ARun,
                                     const std::vector<const TShopItem*>& AItems) {
    if (FInOrderViews.Count() == 0) {
        return;
    }
    if (ARun == FInOrderShop) {
        HandOver(FInOrderViews, AItems);
        return;
    }
    std::vector<TShopItem>& held = FShops[ARun].HeldBatches.emplace_back();
    held.reserve(AItems.size());
    for (const TShopItem* item : AItems) {
        held.push_back(*item);
    }
}

// Moves the in-order views on past the shops that have finished, handing each shop's held
// batches over as the views reach it.
void TSearchControl::CatchUpInOrder() {
    while (FInOrderShop < FShops.size()) {
        TShopRun& run = FShops[FInOrderShop];
        for (const std::vector<TShopItem>& batch : run.HeldBatches) {
            HandOver(FInOrderViews, batch);
        }
        run.HeldBatches.clear();
        if (!run.Finished) {
            return;
        }
        ++FInOrderShop;
    }
}

void TSearchControl::SearchThreadTerminate(TSearchThread& Sender) {
    TShopRun& run = RunOf(Sender);
    if (Sender.Failed()) {
        RecordFailure(run.Row, Sender.ErrorMessage());
    }
    run.PagesLeftOut = Sender.PagesLeftOut() > 0;
    run.Tally.Canceled = FCanceled && !Sender.Failed();
    run.Finished = true;
    ReleaseEndedThread(std::move(run.Thread));
    CatchUpInOrder();
    FHost.ShopFinished();
    if (!FCanceled) {
        StartShops();
    }
    if (IsSearching()) {
        return;
    }
    FHost.LeaveSearchMode();
    FinishSearch();
}

// The final status, with the failed shops and those with pages left out in list order, as a
// one-after-another search names them. After a cancel the in-order views get what the shops
// handed over, in order, so nothing found is lost.
void TSearchControl::FinishSearch() {
    for (TShopRun& run : FShops) {
        run.Tally.Canceled = run.Tally.Canceled || (FCanceled && !run.Finished);
        run.Finished = true;
    }
    CatchUpInOrder();
    std::stable_sort(FFailedShops.begin(), FFailedShops.end(),
                     [](const TShopFailure& a, const TShopFailure& b) { return a.Row < b.Row; });
    std::vector<std::u16string> failedNames;
    for (const TShopFailure& failure : FFailedShops) {
        failedNames.push_back(failure.ResourceName);
    }
    for (const TShopRun& run : FShops) {
        if (run.PagesLeftOut) {
            FShopsWithPagesLeftOut.push_back(FHost.ShopRowPlugin(run.Row).ResourceName());
        }
    }
    FStatusBarView.ShowFinalStatus(FCanceled, failedNames, FShopsWithPagesLeftOut,
                                   FSettings.MaxFurtherPages);
}

void TSearchControl::ProcessResults(TShopItems& AItems, const TShopItemsViews& AViews,
                                    const std::u16string& ALastURL) {
    HandOver(AViews, OffersToShow(AItems, ALastURL));
}

// The ended thread is still returning from this very notification; it is released by the main
// thread as soon as that has happened, so nothing ever refers to a freed thread.
void TSearchControl::ReleaseEndedThread(std::unique_ptr<TSearchThread> AThread) {
    std::shared_ptr<TSearchThread> ended(std::move(AThread));
    FDispatcher.Post([ended]() mutable { ended.reset(); });
}

void TSearchControl::CancelSearch() {
    if (!IsSearching()) {
        return;
    }
    FCanceled = true;
    for (TShopRun& run : FShops) {
        if (run.Thread != nullptr) {
            run.Thread->Cancel();
        }
    }
    while (IsSearching()) {
        std::this_thread::sleep_for(CancelPollInterval);
        FDispatcher.ProcessPending();
    }
}

void TSearchControl::StatusBarViewGetSearchString(const void*, std::u16string& AText) const {
    AText = FSearchText;
}

void TSearchControl::StatusBarViewGetSearchResourceName(const void*, std::u16string& AText) const {
    if (FDeliveringRow >= 0 && FDeliveringRow < FHost.ShopRowCount()) {
        AText = FHost.ShopRowPlugin(FDeliveringRow).ResourceName();
    }
}

} // namespace ortelan
