/*
 * Drives a real TSearchControl against a recording grid and status bar, while the test pumps the
 * queue dispatcher as the main thread.
 */
#include "support/SearchHarness.h"

namespace ortelan::test {

void TRecordingView::AppendItemToView(const TShopItem& AItem) {
    Items.push_back(AItem);
    ++FBatchSize;
}

void TRecordingView::ClearView() {
    Items.clear();
    Batches.clear();
    ++Clears;
}

void TRecordingView::LockViewUpdate() {
    // Nested locks count depth: only the outermost lock resets the count and only the outermost
    // unlock records it. Lock, Lock, three appends, Unlock, Unlock adds a single batch of 3.
    if (FLockDepth++ == 0) {
        FBatchSize = 0;
    }
}

void TRecordingView::UnlockViewUpdate() {
    if (--FLockDepth == 0) {
        Batches.push_back(FBatchSize);
    }
}

TSearchHarness::TSearchHarness(std::vector<TPlugin*> ARows, TSearchSettings ASettings)
    : FRows(std::move(ARows)) {
    // The status bar is attached before the control is built, because the control takes the view.
    FStatusBarView.SetStatusBar(&FStatusBar);
    FControl =
        std::make_unique<TSearchControl>(*this, FDispatcher, FStatusBarView, std::move(ASettings));
}

TSearchHarness::~TSearchHarness() {
    // The control is destroyed first; then the tasks it queued for the main thread run while the
    // dispatcher still exists.
    FControl.reset();
    FDispatcher.ProcessPending();
}

TPlugin& TSearchHarness::ShopRowPlugin(int ARow) const {
    return *FRows.at(static_cast<std::size_t>(ARow));
}

std::vector<TComponent*> TSearchHarness::Components() const {
    // The grid first, the status line created last, as in the window.
    return {const_cast<TRecordingView*>(&FView), const_cast<TStatusBarView*>(&FStatusBarView)};
}

void TSearchHarness::Start(std::u16string_view APhrase) {
    FPhrase = APhrase;
    FControl->buSearchClick();
}

bool TSearchHarness::PumpUntilIdle(std::chrono::milliseconds ALimit) {
    const auto deadline = std::chrono::steady_clock::now() + ALimit;
    while (FControl->IsSearching() && std::chrono::steady_clock::now() < deadline) {
        // Waits in 20 ms slices; the final ProcessPending runs tasks posted as the search ended. A
        // false result means ALimit passed first.
        FDispatcher.WaitAndProcess(std::chrono::milliseconds(20));
    }
    FDispatcher.ProcessPending();
    return !FControl->IsSearching();
}

bool TSearchHarness::Search(std::u16string_view APhrase, std::chrono::milliseconds ALimit) {
    Start(APhrase);
    return PumpUntilIdle(ALimit);
}

} // namespace ortelan::test
