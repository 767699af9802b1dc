#include "core/SearchControl.h"

#include "util/Utf16Text.h"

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
    CollectViews(FViewList);
    if (FViewList.Count() == 0) {
        return;
    }
    for (int i = 0; i < FViewList.Count(); ++i) {
        dynamic_cast<IShopItemsView&>(*FViewList.Items(i)).ClearView();
    }
    FFailedShops.clear();
    FShopsWithPagesLeftOut.clear();
    if (FindNextEnabledPlugin(-1) == -1) {
        FPluginIndex = -1;
        return;
    }
    StartNextShop(-1);
    if (FSearchThread == nullptr) {
        // Not one ticked shop could be started: the search is over before it began.
        FinishSearch(false);
        return;
    }
    FHost.EnterSearchMode();
}

void TSearchControl::CollectViews(TShopItemsViews& AList) const {
    AList.Clear();
    for (TComponent* component : FHost.Components()) {
        if (dynamic_cast<IShopItemsView*>(component) != nullptr) {
            AList.Add(component);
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

// A shop whose search cannot even start (its thread, its phrase) fails alone, reported like any
// other failure; the search goes on with the next ticked shop.
void TSearchControl::StartNextShop(int AFrom) {
    for (int row = FindNextEnabledPlugin(AFrom); row != -1; row = FindNextEnabledPlugin(row)) {
        FPluginIndex = row;
        try {
            FSearchThread = CreateSearchThread(row, FSearchText);
            FSearchThread->Start();
            return;
        } catch (const std::exception& e) {
            FSearchThread.reset();
            RecordFailure(row, std::string("Cannot start the search: ") + e.what());
        }
    }
    FPluginIndex = -1;
}

void TSearchControl::RecordFailure(int ARow, std::string AMessage) {
    FFailedShops.push_back({ARow, FHost.ShopRowPlugin(ARow).ResourceName(), std::move(AMessage)});
}

void TSearchControl::SearchThreadProcessResults(TSearchThread& Sender) {
    ProcessResults(Sender.ResultItems(), FViewList, Sender.LastURL());
}

void TSearchControl::ProcessResults(TShopItems& AItems, const TShopItemsViews& AViews,
                                    const std::u16string& ALastURL) {
    const TBatchGuard batch(AViews);
    for (int i = 0; i < AItems.Count(); ++i) {
        TShopItem& item = AItems.Items(i);
        if (item.URL.empty()) {
            item.URL = ALastURL;
        }
        if (item.IsAvailable) {
            AViews.AppendItemToView(item);
        }
    }
}

void TSearchControl::SearchThreadTerminate(TSearchThread& Sender) {
    const bool canceled = Sender.Canceled();
    if (Sender.Failed()) {
        RecordFailure(FPluginIndex, Sender.ErrorMessage());
    }
    if (Sender.PagesLeftOut() > 0) {
        FShopsWithPagesLeftOut.push_back(Sender.Plugin().ResourceName());
    }
    ReleaseEndedThread(std::move(FSearchThread));
    if (!canceled) {
        StartNextShop(FPluginIndex);
    }
    if (FSearchThread != nullptr) {
        return;
    }
    FHost.LeaveSearchMode();
    FinishSearch(canceled);
}

void TSearchControl::FinishSearch(bool ACanceled) {
    std::vector<std::u16string> failedNames;
    for (const TShopFailure& failure : FFailedShops) {
        failedNames.push_back(failure.ResourceName);
    }
    FStatusBarView.ShowFinalStatus(ACanceled, failedNames, FShopsWithPagesLeftOut,
                                   FSettings.MaxFurtherPages);
}

// The ended thread is still returning from this very notification; it is released by the main
// thread as soon as that has happened, so nothing ever refers to a freed thread.
void TSearchControl::ReleaseEndedThread(std::unique_ptr<TSearchThread> AThread) {
    std::shared_ptr<TSearchThread> ended(std::move(AThread));
    FDispatcher.Post([ended]() mutable { ended.reset(); });
}

void TSearchControl::CancelSearch() {
    if (FSearchThread == nullptr) {
        return;
    }
    FSearchThread->Cancel();
    while (FSearchThread != nullptr) {
        std::this_thread::sleep_for(CancelPollInterval);
        FDispatcher.ProcessPending();
    }
}

void TSearchControl::StatusBarViewGetSearchString(const void*, std::u16string& AText) const {
    AText = FSearchText;
}

void TSearchControl::StatusBarViewGetSearchResourceName(const void*, std::u16string& AText) const {
    if (FPluginIndex >= 0 && FPluginIndex < FHost.ShopRowCount()) {
        AText = FHost.ShopRowPlugin(FPluginIndex).ResourceName();
    }
}

} // namespace ortelan
