// ortelan-cli search [--shop ID]... [--json] [--sequential] PHRASE: the search control without
// the window. What reaches the result views is printed, in the order of a one-after-another
// search (each shop as soon as every shop above it has finished); the status-line texts go to
// standard error as pages arrive. Ctrl-C cancels the search as the cancel button does.
// --sequential searches the shops one after another instead of side by side.

#include "app/cli/Commands.h"
#include "app/cli/ItemJson.h"
#include "app/cli/TerminalText.h"
#include "core/SearchControl.h"
#include "plugins/ShopRegistry.h"
#include "util/Utf16Text.h"

#include <algorithm>
#include <csignal>
#include <ctime>
#include <vector>

namespace ortelan::cli {

namespace {

constexpr int ExitInterrupted = 130;
constexpr auto PumpInterval = std::chrono::milliseconds(50);

// Prints JSON lines as offers arrive, or collects them for one aligned table at the end. The
// table is for a person to read, so no text of a page reaches the terminal with its controls.
class TResultPrinter : public TComponent, public IShopItemsView {
public:
    TResultPrinter(std::ostream& out, bool json) : FOut(out), FJson(json) {}

    void AppendItemToView(const TShopItem& AItem) override {
        if (FJson) {
            FOut << ItemJson(AItem).Str() << '\n';
            return;
        }
        FRows.push_back({AItem.ShopName, AItem.ShopNumber, AItem.Name, PriceText(AItem),
                         AItem.ProducerName, AItem.Scale, AItem.URL});
    }
    void ClearView() override { FRows.clear(); }
    void LockViewUpdate() override {}
    void UnlockViewUpdate() override { FOut.flush(); }

    void PrintTable() const {
        if (FJson || FRows.empty()) {
            return;
        }
        std::vector<std::size_t> widths(Header.size(), 0);
        const auto measure = [&widths](const std::vector<std::u16string>& row) {
            for (std::size_t c = 0; c + 1 < row.size(); ++c) {
                widths[c] = std::max(widths[c], row[c].size());
            }
        };
        measure(Header);
        std::for_each(FRows.begin(), FRows.end(), measure);
        PrintRow(Header, widths);
        for (const auto& row : FRows) {
            PrintRow(row, widths);
        }
    }

private:
    static std::u16string PriceText(const TShopItem& item) {
        std::u16string price = FromAscii(CurrencyToFixed4(item.Price));
        price.resize(price.size() - 2); // two decimals are enough to read
        return item.CurrencyName().empty() ? price : price + u" " + item.CurrencyName();
    }

    void PrintRow(const std::vector<std::u16string>& row,
                  const std::vector<std::size_t>& widths) const {
        for (std::size_t c = 0; c < row.size(); ++c) {
            FOut << ToUtf8(TerminalText(row[c]));
            if (c + 1 < row.size()) {
                FOut << std::string(widths[c] - row[c].size() + 2, ' ');
            }
        }
        FOut << '\n';
    }

    inline static const std::vector<std::u16string> Header{
        u"Shop", u"Article", u"Title", u"Price", u"Producer", u"Scale", u"URL"};

    std::ostream& FOut;
    const bool FJson;
    std::vector<std::vector<std::u16string>> FRows;
};

// The status line, one message per line on standard error.
class TStderrStatusBar : public IStatusBar {
public:
    explicit TStderrStatusBar(std::ostream& err) : FErr(err) {}
    int PanelCount() const override { return 1; }
    void SetPanelText(int, std::u16string_view AText) override {
        FErr << ToUtf8(TerminalText(AText)) << std::endl;
    }

private:
    std::ostream& FErr;
};

class TCliSearchHost : public ISearchHost {
public:
    TCliSearchHost(std::u16string phrase, std::vector<TShopPlugin>& shops,
                   std::vector<TComponent*> components)
        : FPhrase(std::move(phrase)), FShops(shops), FComponents(std::move(components)) {}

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

struct TSearchOptions {
    std::vector<std::u16string> Shops;
    bool Json = false;
    bool Sequential = false;
    std::u16string Phrase;
};

bool ParseOptions(TCommandArgs args, TSearchOptions& options, std::ostream& err) {
    bool havePhrase = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            options.Json = true;
        } else if (args[i] == "--sequential") {
            options.Sequential = true;
        } else if (args[i] == "--shop" && i + 1 < args.size()) {
            options.Shops.push_back(FromUtf8(args[++i]));
        } else if (args[i].starts_with("--") || havePhrase) {
            err << "Usage: ortelan-cli search [--shop ID]... [--json] [--sequential] PHRASE\n";
            return false;
        } else {
            options.Phrase = FromUtf8(args[i]);
            havePhrase = true;
        }
    }
    if (!havePhrase || Trim(options.Phrase).empty()) {
        err << "ortelan-cli search: the phrase is empty\n";
        return false;
    }
    return true;
}

// Ticks only the named shops; all when none is named.
bool SelectShops(std::vector<TShopPlugin>& shops, const std::vector<std::u16string>& names,
                 std::ostream& err) {
    if (names.empty()) {
        return true;
    }
    for (TShopPlugin& shop : shops) {
        shop.Plugin->SetEnabled(false);
    }
    for (const std::u16string& name : names) {
        const TShopPlugin* shop = FindShop(shops, name);
        if (shop == nullptr) {
            err << "ortelan-cli search: unknown shop '" << ToUtf8(name)
                << "' (see ortelan-cli shops)\n";
            return false;
        }
        shop->Plugin->SetEnabled(true);
    }
    return true;
}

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

bool InterruptPending(const sigset_t& set) {
    const timespec noWait{0, 0};
    return sigtimedwait(&set, nullptr, &noWait) > 0;
}

} // namespace

int RunSearch(TCommandArgs args, std::ostream& out, std::ostream& err) {
    TSearchOptions options;
    if (!ParseOptions(args, options, err)) {
        return ExitUsage;
    }
    std::vector<TShopPlugin> shops = CreateShopPluginsInListOrder();
    if (!SelectShops(shops, options.Shops, err)) {
        return ExitUsage;
    }
    const sigset_t interrupts = BlockInterrupts();

    TQueueDispatcher dispatcher;
    TStderrStatusBar statusBar(err);
    TResultPrinter printer(out, options.Json);
    TStatusBarView statusView;
    statusView.SetStatusBar(&statusBar);
    TCliSearchHost host(options.Phrase, shops, {&printer, &statusView});
    TSearchSettings settings;
    settings.ShopsAtOnce = options.Sequential ? 1 : 0;
    TSearchControl control(host, dispatcher, statusView, std::move(settings));

    control.buSearchClick();
    bool interrupted = false;
    while (control.IsSearching()) {
        dispatcher.WaitAndProcess(PumpInterval);
        if (InterruptPending(interrupts)) {
            interrupted = true;
            control.CancelSearch();
        }
    }
    dispatcher.ProcessPending();
    printer.PrintTable();

    for (const TShopFailure& failure : control.FailedShops()) {
        err << "ortelan-cli: " << ToUtf8(TerminalText(failure.ResourceName)) << ": "
            << TerminalText(failure.ErrorMessage) << '\n';
    }
    if (interrupted) {
        return ExitInterrupted;
    }
    return control.FailedShops().empty() ? ExitOk : ExitFailed;
}

} // namespace ortelan::cli
