/*
 * Runs a whole search without the window. TParts ties together a queue dispatcher, a status bar
 * writing to standard error, a host that hands out the shop list and the phrase, and the search
 * control built over them. Run blocks SIGINT and SIGTERM and starts the search as the search
 * button would. It then pumps the dispatcher in 50 ms waits until the control stops searching,
 * polling for a pending signal each round and cancelling when one is found. SelectShops ticks
 * shops through their plugins before a search reads them row by row.
 */
#include "app/cli/HeadlessSearch.h"

#include "app/cli/TerminalText.h"
#include "util/Utf16Text.h"

#include <csignal>
#include <ctime>

namespace ortelan::cli {

namespace {

// Upper bound of each dispatcher wait, and so of how long a Ctrl-C can go unnoticed once the loop
// is running.
constexpr auto PumpInterval = std::chrono::milliseconds(50);

// The status line, one message per line on standard error.
class TStderrStatusBar : public IStatusBar {
public:
    explicit TStderrStatusBar(std::ostream& err) : FErr(err) {}
    int PanelCount() const override { return 1; }
    // The panel index is ignored since there is only one panel; std::endl flushes each line, so
    // status shows at once even when standard error is redirected.
    void SetPanelText(int, std::u16string_view AText) override {
        FErr << ToUtf8(TerminalText(AText)) << std::endl;
    }

private:
    std::ostream& FErr;
};

// Serves the search control: rows are indices into the shop vector, and the phrase is whatever Run
// last set. Entering or leaving search mode does nothing, as there are no widgets to lock.
class TCliSearchHost : public ISearchHost {
public:
    TCliSearchHost(std::vector<TShopPlugin>& shops, std::vector<TComponent*> components)
        : FShops(shops), FComponents(std::move(components)) {}

    void SetPhrase(std::u16string_view phrase) { FPhrase = phrase; }
    std::u16string SearchText() const override { return FPhrase; }
    int ShopRowCount() const override { return static_cast<int>(FShops.size()); }
    TPlugin& ShopRowPlugin(int ARow) const override {
        return *FShops.at(static_cast<std::size_t>(ARow)).Plugin;
    }
    std::vector<TComponent*> Components() const override { return FComponents; }
    void EnterSearchMode() override {}
    void LeaveSearchMode() override {}

private:
    std::u16string FPhrase;
    std::vector<TShopPlugin>& FShops;
    std::vector<TComponent*> FComponents;
};

// Ctrl-C and termination requests are taken by the main loop, not by a signal handler: they are
// blocked here, before any search thread exists, so every thread inherits the mask.
sigset_t BlockInterrupts() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return set;
}

// With a zero timeout sigtimedwait only polls: it takes one pending blocked signal off the queue
// and returns its number, or returns -1 at once when none is pending.
bool InterruptPending(const sigset_t& set) {
    const timespec noWait{0, 0};
    return sigtimedwait(&set, nullptr, &noWait) > 0;
}

std::vector<TComponent*> WithStatusLine(std::vector<TComponent*> views, TComponent* statusLine) {
    views.push_back(statusLine);
    return views;
}

} // namespace

// Clears every tick first, then ticks each named shop, so a name given twice is simply ticked
// twice. An unknown name stops the loop and leaves the list part-ticked, which RunCheckShops
// answers by exiting with status 1.
bool SelectShops(std::vector<TShopPlugin>& AShops, const std::vector<std::u16string>& ANames,
                 std::string_view ACommand, std::ostream& err) {
    if (ANames.empty()) {
        return true;
    }
    for (TShopPlugin& shop : AShops) {
        shop.Plugin->SetEnabled(false);
    }
    for (const std::u16string& name : ANames) {
        const TShopPlugin* shop = FindShop(AShops, name);
        if (shop == nullptr) {
            err << "ortelan-cli " << ACommand << ": unknown shop '" << ToUtf8(TerminalText(name))
                << "' (see ortelan-cli shops)\n";
            return false;
        }
        shop->Plugin->SetEnabled(true);
    }
    return true;
}

// Members are built in declaration order: Dispatcher, StatusView and Host all exist before
// Control, which takes them. Destruction runs in reverse, so Control goes first.
struct THeadlessSearch::TParts {
    TParts(std::vector<TShopPlugin>& shops, std::vector<TComponent*> views, std::ostream& err,
           TSearchSettings settings)
        : Err(err), StatusBar(err), Host(shops, WithStatusLine(std::move(views), &StatusView)),
          Control(Host, Dispatcher, StatusView, std::move(settings)) {
        StatusView.SetStatusBar(&StatusBar);
    }

    std::ostream& Err;
    TQueueDispatcher Dispatcher;
    TStderrStatusBar StatusBar;
    TStatusBarView StatusView;
    TCliSearchHost Host;
    TSearchControl Control;
};

THeadlessSearch::THeadlessSearch(std::vector<TShopPlugin>& AShops, std::vector<TComponent*> AViews,
                                 std::ostream& err, TSearchSettings ASettings)
    : FParts(std::make_unique<TParts>(AShops, std::move(AViews), err, std::move(ASettings))) {}

THeadlessSearch::~THeadlessSearch() = default;

// The mask is set before buSearchClick starts any search thread. After a cancel the loop keeps
// pumping until every shop has ended. The final ProcessPending delivers what the threads posted
// last, so Control() shows complete tallies.
bool THeadlessSearch::Run(std::u16string_view APhrase) {
    const sigset_t interrupts = BlockInterrupts();
    FParts->Host.SetPhrase(APhrase);
    FParts->Control.buSearchClick();
    bool interrupted = false;
    while (FParts->Control.IsSearching()) {
        FParts->Dispatcher.WaitAndProcess(PumpInterval);
        if (InterruptPending(interrupts)) {
            interrupted = true;
            FParts->Control.CancelSearch();
        }
    }
    FParts->Dispatcher.ProcessPending();
    return !interrupted;
}

const TSearchControl& THeadlessSearch::Control() const {
    return FParts->Control;
}

void THeadlessSearch::ReportFailures() const {
    for (const TShopFailure& failure : FParts->Control.FailedShops()) {
        FParts->Err << "ortelan-cli: " << ToUtf8(TerminalText(failure.ResourceName)) << ": "
                    << TerminalText(failure.ErrorMessage) << '\n';
    }
}

} // namespace ortelan::cli
