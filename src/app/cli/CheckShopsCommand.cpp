// ortelan-cli check-shops [--shop ID]... [--phrase TEXT] [--json]: searches every shop (or the
// named ones) for a phrase every model-car shop stocks, side by side as a search does, and says
// of each whether its pages are still understood. A shop whose pages change keeps answering
// normally but gives nothing: this is where that shows, instead of as a silent empty result.

#include "app/cli/Commands.h"
#include "app/cli/HeadlessSearch.h"
#include "app/cli/JsonWriter.h"
#include "app/cli/TextTable.h"
#include "util/Utf16Text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ortelan::cli {

namespace {

constexpr std::u16string_view DefaultPhrase = u"porsche";
constexpr std::string_view Usage =
    "Usage: ortelan-cli check-shops [--shop ID]... [--phrase TEXT] [--json]\n";

// An empty Shops list leaves every shop ticked, because SelectShops does nothing then; a repeated
// --shop just adds another name.
struct TCheckOptions {
    std::vector<std::u16string> Shops;
    std::u16string Phrase{DefaultPhrase};
    bool Json = false;
};

// Each --shop or --phrase takes the next argument as its value; given last with nothing after it,
// the flag falls to the usage branch. A later --phrase replaces an earlier one. The phrase is
// checked after the loop: `--phrase '  '` passes the loop, but Trim leaves it empty, so it is
// refused without the usage text.
bool ParseOptions(TCommandArgs args, TCheckOptions& options, std::ostream& err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            options.Json = true;
        } else if (args[i] == "--shop" && i + 1 < args.size()) {
            options.Shops.push_back(FromUtf8(args[++i]));
        } else if (args[i] == "--phrase" && i + 1 < args.size()) {
            options.Phrase = FromUtf8(args[++i]);
        } else {
            err << Usage;
            return false;
        }
    }
    if (Trim(options.Phrase).empty()) {
        err << "ortelan-cli check-shops: the phrase is empty\n";
        return false;
    }
    return true;
}

enum class TVerdict { vdOk, vdNoOffers, vdFailed, vdNotSearched };

// What one shop's search says about the shop.
struct TShopCheck {
    // Points into the vector given to ChecksOf, so it is valid only while that vector lives.
    const TShopPlugin* Shop = nullptr;
    TShopTally Tally;
    TVerdict Verdict = TVerdict::vdOk;
    std::string Error;
};

std::string VerdictText(const TShopCheck& check) {
    switch (check.Verdict) {
    case TVerdict::vdOk:
        return "ok";
    case TVerdict::vdNoOffers:
        return "no offers: the recogniser may be out of date";
    case TVerdict::vdFailed:
        return "failed: " + check.Error;
    case TVerdict::vdNotSearched:
        return "not searched (interrupted)";
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

// Rows the control has no tally for are left out, so the result can be shorter than shops. The
// verdict is chosen in order: a recorded failure wins even over offers found; otherwise any offer
// means ok. Zero offers gives 'no offers' if the shop finished and 'not searched' if it did not.
std::vector<TShopCheck> ChecksOf(const std::vector<TShopPlugin>& shops,
                                 const TSearchControl& control) {
    std::vector<TShopCheck> checks;
    for (std::size_t row = 0; row < shops.size(); ++row) {
        // Row numbers equal indices into shops, because the headless host serves FShops[row] for
        // each row.
        const std::optional<TShopTally> tally = control.ShopTally(static_cast<int>(row));
        if (!tally) {
            continue;
        }
        TShopCheck& check = checks.emplace_back();
        check.Shop = &shops[row];
        check.Tally = *tally;
        const auto failure =
            std::find_if(control.FailedShops().begin(), control.FailedShops().end(),
                         [row](const TShopFailure& f) { return f.Row == static_cast<int>(row); });
        if (failure != control.FailedShops().end()) {
            check.Verdict = TVerdict::vdFailed;
            check.Error = failure->ErrorMessage;
        } else if (check.Tally.Offers > 0) {
            check.Verdict = TVerdict::vdOk;
        } else {
            check.Verdict = check.Tally.Finished ? TVerdict::vdNoOffers : TVerdict::vdNotSearched;
        }
    }
    return checks;
}

std::u16string Number(int value) {
    return FromAscii(std::to_string(value));
}

// JSON gives the verdict 'failed' alone, with the message under its own Error key, so a script can
// compare verdicts; the table puts the message into the Verdict column.
void PrintChecks(std::ostream& out, const std::vector<TShopCheck>& checks, bool json) {
    if (json) {
        for (const TShopCheck& check : checks) {
            TJsonObject line;
            line.Add("ID", check.Shop->ID)
                .Add("ResourceName", check.Shop->Plugin->ResourceName())
                .Add("Pages", check.Tally.Pages)
                .Add("Offers", check.Tally.Offers)
                .Add("WithoutTitle", check.Tally.WithoutTitle)
                .Add("WithoutPrice", check.Tally.WithoutPrice)
                .Add("WithoutLink", check.Tally.WithoutLink)
                .Add("Verdict", check.Verdict == TVerdict::vdFailed ? std::string("failed")
                                                                    : VerdictText(check));
            if (check.Verdict == TVerdict::vdFailed) {
                line.Add("Error", check.Error);
            }
            out << line.Str() << '\n';
        }
        return;
    }
    std::vector<TTextRow> rows;
    rows.reserve(checks.size());
    for (const TShopCheck& check : checks) {
        rows.push_back({check.Shop->Plugin->ResourceName(), Number(check.Tally.Pages),
                        Number(check.Tally.Offers), Number(check.Tally.WithoutTitle),
                        Number(check.Tally.WithoutPrice), Number(check.Tally.WithoutLink),
                        FromUtf8(VerdictText(check))});
    }
    PrintTextTable(out,
                   {u"Shop", u"Pages", u"Offers", u"No title", u"No price", u"No link", u"Verdict"},
                   rows);
}

} // namespace

// Results are printed even after an interrupt. The status is then 130 for an interrupt, 0 when
// every check is ok, and 2 otherwise; with no tallied shop all_of holds and the status is 0. Shops
// come in list order, so rows follow a search's order.
int RunCheckShops(TCommandArgs args, std::ostream& out, std::ostream& err) {
    TCheckOptions options;
    if (!ParseOptions(args, options, err)) {
        return ExitUsage;
    }
    std::vector<TShopPlugin> shops = CreateShopPluginsInListOrder();
    if (!SelectShops(shops, options.Shops, "check-shops", err)) {
        return ExitUsage;
    }
    // No result views are added; only the status line, on standard error, follows the search.
    THeadlessSearch search(shops, {}, err);
    const bool finished = search.Run(options.Phrase);
    const std::vector<TShopCheck> checks = ChecksOf(shops, search.Control());
    PrintChecks(out, checks, options.Json);
    if (!finished) {
        return ExitInterrupted;
    }
    const bool allOk = std::all_of(checks.begin(), checks.end(), [](const TShopCheck& check) {
        return check.Verdict == TVerdict::vdOk;
    });
    return allOk ? ExitOk : ExitFailed;
}

} // namespace ortelan::cli
