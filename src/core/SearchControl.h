#pragma once
// Runs one search over the ticked shops, one after another, each on its own search thread; hands
// every batch of offers to the result views and ends with the final status. It touches the
// window only through ISearchHost, so the command-line tool and the tests drive it as well.

#include "core/MainThreadDispatcher.h"
#include "core/SearchThread.h"
#include "core/StatusBarView.h"
#include "engine/offers/ShopItems.h"
#include "engine/plugin/Plugin.h"

#include <memory>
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
};

// A shop whose search ended with an error.
struct TShopFailure {
    int Row = -1;
    std::u16string ResourceName;
    std::string ErrorMessage;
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
    // Cancels the running search and waits, servicing the main thread's calls every 100 ms,
    // until its end has been handled.
    void CancelSearch();

    bool IsSearching() const { return FSearchThread != nullptr; }
    const std::u16string& SearchText() const { return FSearchText; }
    int PluginIndex() const { return FPluginIndex; }
    // The shops of the last search that failed, in the order they were searched.
    const std::vector<TShopFailure>& FailedShops() const { return FFailedShops; }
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
    void CollectViews(TShopItemsViews& AList) const;
    std::unique_ptr<TSearchThread> CreateSearchThread(int ARow, const std::u16string& ASearchText);
    void StartNextShop(int AFrom);
    void RecordFailure(int ARow, std::string AMessage);
    void FinishSearch(bool ACanceled);
    void SearchThreadProcessResults(TSearchThread& Sender);
    void SearchThreadTerminate(TSearchThread& Sender);
    void ReleaseEndedThread(std::unique_ptr<TSearchThread> AThread);
    void StatusBarViewGetSearchString(const void* Sender, std::u16string& AText) const;
    void StatusBarViewGetSearchResourceName(const void* Sender, std::u16string& AText) const;

    ISearchHost& FHost;
    IMainThreadDispatcher& FDispatcher;
    TStatusBarView& FStatusBarView;
    const TSearchSettings FSettings;
    TShopItemsViews FViewList;
    int FPluginIndex = -1;
    std::unique_ptr<TSearchThread> FSearchThread;
    std::u16string FSearchText;
    std::vector<TShopFailure> FFailedShops;
    std::vector<std::u16string> FShopsWithPagesLeftOut;
};

} // namespace ortelan
