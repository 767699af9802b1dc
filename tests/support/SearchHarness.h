#pragma once
// A whole search as the window runs it, without the window: the real search control, search
// threads and page loader, a main thread pumped by the test, and views that record what they
// are given.

#include "core/SearchControl.h"

#include <chrono>
#include <string>
#include <vector>

namespace ortelan::test {

// Copies every offer it is given and the size of each batch.
class TRecordingView : public TComponent, public IShopItemsView {
public:
    void AppendItemToView(const TShopItem& AItem) override;
    void ClearView() override;
    void LockViewUpdate() override;
    void UnlockViewUpdate() override;

    std::vector<TShopItem> Items;
    std::vector<int> Batches;
    int Clears = 0;

private:
    int FLockDepth = 0;
    int FBatchSize = 0;
};

class TRecordingStatusBar : public IStatusBar {
public:
    int PanelCount() const override { return 1; }
    void SetPanelText(int, std::u16string_view AText) override { Texts.emplace_back(AText); }
    std::vector<std::u16string> Texts;
};

class TSearchHarness : public ISearchHost {
public:
    // ARows are the shop list in search order; the plugins stay owned by the caller.
    TSearchHarness(std::vector<TPlugin*> ARows, TSearchSettings ASettings);
    ~TSearchHarness() override;

    // Starts a search for APhrase and pumps the main thread until it has ended (or until
    // ALimit has passed, which fails the test). Returns whether it ended.
    bool Search(std::u16string_view APhrase,
                std::chrono::milliseconds ALimit = std::chrono::seconds(30));
    // Starts a search and returns at once; Pump drives it.
    void Start(std::u16string_view APhrase);
    bool PumpUntilIdle(std::chrono::milliseconds ALimit = std::chrono::seconds(30));

    TSearchControl& Control() { return *FControl; }
    TQueueDispatcher& Dispatcher() { return FDispatcher; }
    const TRecordingView& View() const { return FView; }
    const std::vector<std::u16string>& StatusTexts() const { return FStatusBar.Texts; }
    int EnterCount() const { return FEnterCount; }
    int LeaveCount() const { return FLeaveCount; }

    // ISearchHost
    std::u16string SearchText() const override { return FPhrase; }
    int ShopRowCount() const override { return static_cast<int>(FRows.size()); }
    TPlugin& ShopRowPlugin(int ARow) const override;
    std::vector<TComponent*> Components() const override;
    void EnterSearchMode() override { ++FEnterCount; }
    void LeaveSearchMode() override { ++FLeaveCount; }

private:
    std::vector<TPlugin*> FRows;
    std::u16string FPhrase;
    TQueueDispatcher FDispatcher;
    TRecordingView FView;
    TRecordingStatusBar FStatusBar;
    TStatusBarView FStatusBarView;
    std::unique_ptr<TSearchControl> FControl;
    int FEnterCount = 0;
    int FLeaveCount = 0;
};

} // namespace ortelan::test
