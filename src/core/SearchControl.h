#pragma once
// Runs one search over the ticked shops, each on its own search thread: side by side, or one
// after another when the settings ask for it. Hands every batch of offers to the result views and
// ends with the final status. Whatever order the shops' pages arrive in, the views see the order
// of a one-after-another search: shops in list order, each shop's pages in order (a placed view
// by being told where each batch belongs, any other view by getting each shop's batches once the
// shops above it have finished). It touches the window only through ISearchHost, so the
// command-line tool and the tests drive it as well.

#include "core/MainThreadDispatcher.h"
#include "core/SearchThread.h"
#include "core/StatusBarView.h"
#include "engine/offers/ShopItems.h"
#include "engine/plugin/Plugin.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ortelan {

class ISearchHost {
public:
    virtual ~ISearchHost() = default;
    // The current text of the search edit.
    virtual std::u16string SearchText() const = 0;
    // The shop list, in the order a search visits it.
    virtual int ShopRowCount() const = 0;
    virtual TPlugin& ShopRowPlugin(int ARow) const = 0;
    // The host's components in creation order; those that are result views take part.
    virtual std::vector<TComponent*> Components() const = 0;
    // Find button, shop list and check-all box disabled, cancel button shown; and the reverse.
    virtual void EnterSearchMode() = 0;
    virtual void LeaveSearchMode() = 0;
    // A shop's search has ended (FinishedShopCount has grown).
    virtual void ShopFinished() {}
};

// A shop whose search ended with an error.
struct TShopFailure {
    int Row = -1;
    std::u16string ResourceName;
    std::string ErrorMessage;
};

// What one ticked shop of the last search gave, so that "this shop has nothing" can be told
// from "this shop's page is no longer understood".
struct TShopTally {
    int Row = -1;
    int Pages = 0;  // result pages loaded and read
    int Offers = 0; // offers shown
    // Of those: without a title, without a price, without an address of their own (they show
    // the address of their result page).
    int WithoutTitle = 0;
    int WithoutPrice = 0;
    int WithoutLink = 0;
    // The shop's search has ended (however it ended).
    bool Finished = false;
    // It ended because the search was cancelled, or never started for that reason: its count
    // says nothing of what the shop has.
    bool Canceled = false;
};

class TSearchControl {
public:
    // Binds the status-line view's text requests to this control.
    TSearchControl(ISearchHost& AHost, IMainThreadDispatcher& ADispatcher,
                   TStatusBarView& AStatusBarView, TSearchSettings ASettings = {});
    // Cancels a running search and waits for it.
    ~TSearchControl();
    TSearchControl(const TSearchControl&) = delete;
    TSearchControl& operator=(const TSearchControl&) = delete;

    // Starts a search for the trimmed phrase (the find button, and Enter in the search edit).
    void buSearchClick();
    // Cancels every running shop and waits, servicing the main thread's calls every 100 ms,
    // until the search's end has been handled.
    void CancelSearch();

    bool IsSearching() const { return RunningShopCount() > 0; }
    const std::u16string& SearchText() const { return FSearchText; }
    // The ticked shops of the last search, and how many of them have ended.
    int TickedShopCount() const { return static_cast<int>(FShops.size()); }
    int FinishedShopCount() const;
    // The shops of the last search that failed, in shop-list order.
    const std::vector<TShopFailure>& FailedShops() const { return FFailedShops; }
    // The tally of the shop in ARow in the last search; nothing when it was not ticked.
    std::optional<TShopTally> ShopTally(int ARow) const;
    // The shops of the last search that offered more further pages than are asked for.
    const std::vector<std::u16string>& ShopsWithPagesLeftOut() const {
        return FShopsWithPagesLeftOut;
    }

    // The first row after AFrom whose plugin is enabled, or -1.
    int FindNextEnabledPlugin(int AFrom) const;
    // Empty URLs get ALastURL; available items reach every view; one lock/unlock batch.
    static void ProcessResults(TShopItems& AItems, const TShopItemsViews& AViews,
                               const std::u16string& ALastURL);

private:
    // One ticked shop of the running search.
    struct TShopRun {
        int Row = -1;
        std::unique_ptr<TSearchThread> Thread; // while it runs
        bool Started = false;
        bool Finished = false;
        bool PagesLeftOut = false;
        TShopTally Tally;
        // Batches for the views that take shops in order, held while a shop above still runs.
        std::vector<std::vector<TShopItem>> HeldBatches;
    };

    void CollectViews();
    std::unique_ptr<TSearchThread> CreateSearchThread(int ARow, const std::u16string& ASearchText);
    void StartShops();
    void StartShop(TShopRun& ARun);
    int RunningShopCount() const;
    TShopRun& RunOf(const TSearchThread& AThread);
    void SearchThreadProcessResults(TSearchThread& Sender);
    void SearchThreadTerminate(TSearchThread& Sender);
    void ReleaseEndedThread(std::unique_ptr<TSearchThread> AThread);
    void HandOverInOrder(std::size_t ARun, const std::vector<const TShopItem*>& AItems);
    void CatchUpInOrder();
    void RecordFailure(int ARow, std::string AMessage);
    void FinishSearch();
    void StatusBarViewGetSearchString(const void* Sender, std::u16string& AText) const;
    void StatusBarViewGetSearchResourceName(const void* Sender, std::u16string& AText) const;

    ISearchHost& FHost;
    IMainThreadDispatcher& FDispatcher;
    TStatusBarView& FStatusBarView;
    const TSearchSettings FSettings;
    // Told where each batch belongs; they take batches as they arrive.
    TShopItemsViews FPlacedViews;
    // Take the batches in the order of a one-after-another search.
    TShopItemsViews FInOrderViews;
    std::vector<TShopRun> FShops;
    // The first shop of FShops that has not finished: the in-order views get its batches at once.
    std::size_t FInOrderShop = 0;
    // The row of the shop whose batch is being handed over; -1 between batches.
    int FDeliveringRow = -1;
    bool FCanceled = false;
    std::u16string FSearchText;
    std::vector<TShopFailure> FFailedShops;
    std::vector<std::u16string> FShopsWithPagesLeftOut;
};

} // namespace ortelan
