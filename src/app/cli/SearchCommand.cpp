// ortelan-cli search [--shop ID]... [--json] [--sequential] PHRASE: the search control without
// the window. What reaches the result views is printed, in the order of a one-after-another
// search (each shop as soon as every shop above it has finished); the status-line texts go to
// standard error as pages arrive. Ctrl-C cancels the search as the cancel button does.
// --sequential searches the shops one after another instead of side by side.

#include "app/cli/Commands.h"
#include "app/cli/HeadlessSearch.h"
#include "app/cli/ItemJson.h"
#include "app/cli/TextTable.h"
#include "util/Utf16Text.h"

#include <vector>

namespace ortelan::cli {

namespace {

// Prints JSON lines as offers arrive, or collects them for one aligned table at the end.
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
        if (!FJson && !FRows.empty()) {
            PrintTextTable(FOut, Header, FRows);
        }
    }

private:
    static std::u16string PriceText(const TShopItem& item) {
        std::u16string price = FromAscii(CurrencyToFixed4(item.Price));
        price.resize(price.size() - 2); // two decimals are enough to read
        return item.CurrencyName().empty() ? price : price + u" " + item.CurrencyName();
    }

    inline static const TTextRow Header{u"Shop",     u"Article", u"Title", u"Price",
                                        u"Producer", u"Scale",   u"URL"};

    std::ostream& FOut;
    const bool FJson;
    std::vector<TTextRow> FRows;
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

} // namespace

int RunSearch(TCommandArgs args, std::ostream& out, std::ostream& err) {
    TSearchOptions options;
    if (!ParseOptions(args, options, err)) {
        return ExitUsage;
    }
    std::vector<TShopPlugin> shops = CreateShopPluginsInListOrder();
    if (!SelectShops(shops, options.Shops, "search", err)) {
        return ExitUsage;
    }
    TResultPrinter printer(out, options.Json);
    TSearchSettings settings;
    settings.ShopsAtOnce = options.Sequential ? 1 : 0;
    THeadlessSearch search(shops, {&printer}, err, std::move(settings));
    const bool finished = search.Run(options.Phrase);
    printer.PrintTable();
    search.ReportFailures();
    if (!finished) {
        return ExitInterrupted;
    }
    return search.Control().FailedShops().empty() ? ExitOk : ExitFailed;
}

} // namespace ortelan::cli
