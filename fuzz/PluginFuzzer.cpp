// Fuzz target for the shop plugins: the input is one result page, turned into lines the way page
// loading does, and every shop's plugin reads it as a search reads a first page, with the real
// page parsers: the page-list pass, then the content pass. The same plugin then reads the page
// once more through the same content parser, as the search reads each further page: a
// recogniser keeps its state from one page to the next, and what is left of the first page must
// not change how it reads the second. Last, the plugin reads the page once more as the first
// page of a new search, which must read it exactly as the first time.
//
// Each input gets new plugins and parsers. In the program one plugin per shop serves every
// search; reusing them here would make an input's outcome depend on every input before it, and
// a finding would not replay from its file. The second content pass is what stands in for the
// plugin's earlier life.
//
// An input is a finding when any shop breaks one of the checks below; every shop reads it first,
// and the report names each shop that failed and how, then aborts.

#include "engine/plugin/PageParsers.h"
#include "plugins/ShopRegistry.h"
#include "util/PageText.h"
#include "util/Utf16Text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ortelan::fuzz {
namespace {

// What a pass that throws is. The search catches it and fails the shop, so it is no crash; but
// nothing a pass calls throws on page content by design (the engine's throws guard indexes that
// the recognisers keep in range, and a code-page converter that cannot be made), so an exception
// is a recogniser bug that fails a real search. FailsTheShop instead drops the shop for the rest
// of the input, as the search does, to fuzz past a known one.
enum class TThrowingPass { Finding, FailsTheShop };
constexpr TThrowingPass OnThrowingPass = TThrowingPass::Finding;

// Every further page address and every offer link must be empty or absolute http(s): the loader
// fetches the one and the window opens the other. Switch it off to fuzz past recognisers that
// still build a link without the shared resolver.
constexpr bool RequireWebLinks = true;

// A recogniser starts its content state afresh on each page, so reading a page after the same
// page must give the same offers as reading it first; and a new search (its page-list pass
// first) starts afresh for every recogniser. Switch it off to fuzz past a recogniser that still
// carries something over.
constexpr bool RequireRepeatableContentPass = true;

// Recognisers whose shop may leave an offer open at the end of a page for the next page of the
// same search to finish: for them only a new search must start afresh.
constexpr std::array<std::string_view, 1> ShopsCarryingOffersAcrossPages{"MiniKoleso"};

bool CarriesOffersAcrossPages(std::string_view shop) {
    return std::find(ShopsCarryingOffersAcrossPages.begin(), ShopsCarryingOffersAcrossPages.end(),
                     shop) != ShopsCarryingOffersAcrossPages.end();
}

// A recogniser adds at most one further page, and starts at most one offer, for each tag it
// reads, and each tag begins with "<"; the one beyond is an offer filled before any tag started
// one.
constexpr std::size_t EntriesBeyondTags = 1;

// No value may outgrow the page by more than percent-encoding does (a UTF-16 unit as up to three
// UTF-8 bytes of three characters each) plus the addresses and labels a plugin adds itself.
constexpr std::size_t ValueGrowth = 9;
constexpr std::size_t ValueSlack = 1024;

// The page text as a report shows it: printable ASCII as it is, anything else escaped, and cut
// short, so that no page can write control sequences to the terminal.
std::string Printable(std::u16string_view text) {
    constexpr std::size_t Shown = 160;
    std::string out;
    for (const char16_t c : text.substr(0, Shown)) {
        if (c >= 0x20 && c < 0x7F && c != u'\\') {
            out += static_cast<char>(c);
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
        out += escaped;
    }
    if (text.size() > Shown) {
        out += "...";
    }
    return out;
}

bool IsWebLink(std::u16string_view link) {
    const auto startsWith = [link](std::u16string_view scheme) {
        return link.size() >= scheme.size() && SameTextAscii(link.substr(0, scheme.size()), scheme);
    };
    return link.empty() || startsWith(u"http://") || startsWith(u"https://");
}

// What one page allows.
struct TPageLimits {
    std::size_t Entries;
    std::size_t ValueLength;
};

TPageLimits LimitsOf(const TStringList& lines) {
    std::size_t tags = 0;
    std::size_t units = 0;
    for (const std::u16string& line : lines) {
        tags += static_cast<std::size_t>(std::count(line.begin(), line.end(), u'<'));
        units += line.size();
    }
    return {tags + EntriesBeyondTags, ValueGrowth * units + ValueSlack};
}

// The first field in which two offers differ, as a report shows it; empty when they are alike.
std::string DifferenceOf(const TShopItem& a, const TShopItem& b) {
    struct TTextField {
        const char* Name;
        std::u16string TShopItem::*Field;
    };
    static constexpr TTextField TextFields[] = {
        {"name", &TShopItem::Name},
        {"producer", &TShopItem::ProducerName},
        {"scale", &TShopItem::Scale},
        {"article", &TShopItem::ShopNumber},
        {"link", &TShopItem::URL},
        {"shop", &TShopItem::ShopName},
        {"shop address", &TShopItem::ShopURL},
    };
    for (const TTextField& text : TextFields) {
        if (a.*text.Field != b.*text.Field) {
            return std::string(text.Name) + " \"" + Printable(a.*text.Field) + "\" then \"" +
                   Printable(b.*text.Field) + "\"";
        }
    }
    if (a.Price != b.Price || a.Discount != b.Discount || a.CurrencyKind != b.CurrencyKind) {
        return "price";
    }
    if (a.IsAvailable != b.IsAvailable) {
        return "availability";
    }
    return {};
}

// The checks of one shop over one input; what failed, in the order found.
class TShopCheck {
public:
    TShopCheck(std::string shop, TPageLimits limits) : FShop(std::move(shop)), FLimits(limits) {}

    const std::string& Shop() const { return FShop; }
    const std::vector<std::string>& Failures() const { return FFailures; }

    // Each check reports the first entry of a pass that breaks it, not every one.
    void PageList(const TStringList& pages) {
        const char* const pass = "page-list pass";
        Count(pass, static_cast<std::size_t>(pages.Count()));
        TFirstOnly longValue;
        TFirstOnly badLink;
        for (const std::u16string& page : pages) {
            if (IsTooLong(page) && longValue.First()) {
                TooLong(pass, "page address", page);
            }
            if (RequireWebLinks && !IsWebLink(page) && badLink.First()) {
                NotWebLink(pass, "page address", page);
            }
        }
    }

    void Content(const char* pass, const TShopItems& items) {
        Count(pass, static_cast<std::size_t>(items.Count()));
        TFirstOnly longValue;
        TFirstOnly badLink;
        for (int i = 0; i < items.Count(); ++i) {
            const TShopItem& item = items.Items(i);
            for (const std::u16string* value :
                 {&item.Name, &item.ProducerName, &item.Scale, &item.ShopNumber, &item.URL}) {
                if (IsTooLong(*value) && longValue.First()) {
                    TooLong(pass, "offer value", *value);
                }
            }
            if (RequireWebLinks && !IsWebLink(item.URL) && badLink.First()) {
                NotWebLink(pass, "offer link", item.URL);
            }
        }
    }

    // The offers of a later content pass against those of the first; what names the later pass.
    void Repeated(const std::vector<TShopItem>& first, const TShopItems& second,
                  std::string_view pass = "second content pass") {
        if (!RequireRepeatableContentPass) {
            return;
        }
        if (static_cast<int>(first.size()) != second.Count()) {
            Fail(std::string(pass) + " gave " + std::to_string(second.Count()) +
                 " offers, the first " + std::to_string(first.size()));
            return;
        }
        for (int i = 0; i < second.Count(); ++i) {
            const std::string difference =
                DifferenceOf(first[static_cast<std::size_t>(i)], second.Items(i));
            if (!difference.empty()) {
                Fail(std::string(pass) + " read offer " + std::to_string(i) +
                     " otherwise: " + difference);
                return;
            }
        }
    }

    void Threw(const char* pass, const char* what) {
        Fail(std::string(pass) + " threw: " + Printable(FromUtf8(what)));
    }

private:
    void Count(const char* pass, std::size_t count) {
        if (count > FLimits.Entries) {
            Fail(std::string(pass) + " gave " + std::to_string(count) +
                 " entries, the page allows " + std::to_string(FLimits.Entries));
        }
    }
    // True the first time only.
    class TFirstOnly {
    public:
        bool First() { return !std::exchange(FSeen, true); }

    private:
        bool FSeen = false;
    };

    bool IsTooLong(std::u16string_view value) const { return value.size() > FLimits.ValueLength; }
    void TooLong(const char* pass, const char* what, std::u16string_view value) {
        Fail(std::string(pass) + ": " + what + " of " + std::to_string(value.size()) +
             " units, the page allows " + std::to_string(FLimits.ValueLength));
    }
    void NotWebLink(const char* pass, const char* what, std::u16string_view link) {
        Fail(std::string(pass) + ": " + what + " is not http(s): \"" + Printable(link) + "\"");
    }
    void Fail(std::string what) { FFailures.push_back(FShop + ": " + std::move(what)); }

    std::string FShop;
    TPageLimits FLimits;
    std::vector<std::string> FFailures;
};

// Runs one pass; false when it threw, which the check has then recorded unless the shop is only
// to fail.
template <typename TPass> bool Guarded(TShopCheck& check, const char* pass, TPass run) {
    try {
        run();
        return true;
    } catch (const std::exception& e) {
        if (OnThrowingPass == TThrowingPass::Finding) {
            check.Threw(pass, e.what());
        }
    } catch (...) {
        if (OnThrowingPass == TThrowingPass::Finding) {
            check.Threw(pass, "an exception of no standard type");
        }
    }
    return false;
}

// The passes a search makes over a first page and then a further one, by one plugin; a pass
// that throws ends the shop's search, so the passes after it do not run.
void ReadPage(TPlugin& plugin, const TStringList& lines, TShopCheck& check) {
    TPageListParser pageList;
    if (!Guarded(check, "page-list pass", [&] { pageList.Execute(plugin, lines); })) {
        return;
    }
    check.PageList(pageList.Items());
    TContentParser content;
    if (!Guarded(check, "content pass", [&] { content.Execute(plugin, lines); })) {
        return;
    }
    check.Content("content pass", content.Items());
    std::vector<TShopItem> first;
    first.reserve(static_cast<std::size_t>(content.Items().Count()));
    for (int i = 0; i < content.Items().Count(); ++i) {
        first.push_back(content.Items().Items(i));
    }
    if (!Guarded(check, "second content pass", [&] { content.Execute(plugin, lines); })) {
        return;
    }
    check.Content("second content pass", content.Items());
    if (!CarriesOffersAcrossPages(check.Shop())) {
        check.Repeated(first, content.Items());
    }
    // The same page as the first page of a new search through the same plugin.
    if (!Guarded(check, "new search's page-list pass", [&] { pageList.Execute(plugin, lines); }) ||
        !Guarded(check, "new search's content pass", [&] { content.Execute(plugin, lines); })) {
        return;
    }
    check.Repeated(first, content.Items(), "new search's content pass");
}

} // namespace
} // namespace ortelan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ortelan;
    using namespace ortelan::fuzz;
    const TStringList lines = BytesToLines({reinterpret_cast<const char*>(data), size});
    const TPageLimits limits = LimitsOf(lines);

    std::vector<std::string> failures;
    for (const TShopPlugin& shop : CreateShopPluginsInListOrder()) {
        TShopCheck check(shop.ID, limits);
        ReadPage(*shop.Plugin, lines, check);
        failures.insert(failures.end(), check.Failures().begin(), check.Failures().end());
    }
    if (failures.empty()) {
        return 0;
    }
    for (const std::string& failure : failures) {
        std::fprintf(stderr, "fuzz_plugins: %s\n", failure.c_str());
    }
    std::abort();
}
