/*
 * Provides a minimal shop plugin for search tests, together with helpers that write the pages it
 * parses. TTestShop holds the settings that the plugin's overrides report back. TTestShopPlugin
 * turns page links into pages in DoPageListTag. During content parsing it keeps FRow and FField as
 * a cursor: a paragraph opens a row, the bold and italic tags pick the column that the following
 * text goes to, and closing tags clear that column. TestPage writes offers in exactly the tag
 * layout the plugin reads, and NumberedOffers builds plain available offers from a prefix and a
 * count.
 */
#pragma once
// A small shop plugin for the search tests, and the pages it reads:
//   <p> starts an offer; <b>name</b>; <del> marks it not available; <a class="item" href=…> is its
//   address; <i>price</i>. Page links are <a class="page" href=…>.

#include "engine/plugin/Plugin.h"
#include "plugins/RecogniserHelpers.h"
#include "util/Utf16Text.h"

#include <string>
#include <vector>

namespace ortelan::test {

// Each field feeds one or more plugin overrides; Host also gives the resource name, upper-cased,
// and the resource URL.
struct TTestShop {
    std::u16string Host = u"shop-a.example";
    std::u16string Template{}; // default: http://HOST/search?q=%s
    std::vector<std::u16string> AuxPages{};
    bool BreakIfNotAvailable = false;
    bool SearchTextRequired = false;
};

class TTestShopPlugin : public TPlugin {
public:
    explicit TTestShopPlugin(TTestShop AShop) : FShop(std::move(AShop)) {}

    // Four columns, in the order of the indexes 0 to 3 that DoContentTag and DoContentText write:
    // name, availability, address, price.
    int ColumnCount() const override { return 4; }
    std::u16string GetColumnName(int AIndex) const override {
        static const std::u16string_view names[] = {columns::ItemName, columns::ItemAvailability,
                                                    columns::ItemURL, columns::ItemPrice};
        // An out-of-range index gives an empty name instead of reading past the table.
        return AIndex >= 0 && AIndex < 4 ? std::u16string(names[AIndex]) : std::u16string();
    }
    TTranslatorClass GetTranslatorClass(int) const override { return nullptr; }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckEUR; }
    std::u16string URLTemplate() const override {
        return FShop.Template.empty() ? u"http://" + FShop.Host + u"/search?q=%s" : FShop.Template;
    }
    // The upper-cased host, e.g. shop-a.example gives SHOP-A.EXAMPLE.
    std::u16string ResourceName() const override { return UpperAsciiCopy(FShop.Host); }
    std::u16string ResourceURL() const override { return u"http://" + FShop.Host + u"/"; }
    std::u16string UID() const override { return u"{11111111-2222-3333-4444-555555555555}"; }
    int AuxPageCount() const override { return static_cast<int>(FShop.AuxPages.size()); }
    std::u16string GetAuxPageURL(int AIndex) const override {
        if (AIndex >= 0 && AIndex < AuxPageCount()) {
            return FShop.AuxPages[static_cast<std::size_t>(AIndex)];
        }
        // Indexes outside AuxPages fall back to the base class answer.
        return TPlugin::GetAuxPageURL(AIndex);
    }
    bool SearchTextRequired() const override { return FShop.SearchTextRequired; }
    bool BreakIfNotAvailable() const override { return FShop.BreakIfNotAvailable; }
    // The plugin reports a space as the thousands separator and a comma as the decimal separator
    // for prices.
    char16_t GetThousandSeparator() const override { return u' '; }
    char16_t GetDecimalSeparator() const override { return u','; }

    // Only anchors with class "page" become pages, and their href is passed to AddPage as written.
    void DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition, TPosition) override {
        if (plugin::IsTag(szTagName, u"a") && plugin::AttributeIs(Attributes, u"class", u"page")) {
            AddPage(plugin::AttributeValue(Attributes, u"href"));
        }
    }
    // Resets the cursor before each content parse, so text before the first paragraph is ignored
    // and rows start at 0.
    void DoContentBeforeParse(const void*) override {
        FRow = -1;
        FField = -1;
    }
    void DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition, TPosition) override {
        using plugin::IsTag;
        if (IsTag(szTagName, u"p")) {
            // Each paragraph opens the next row and sets its name to empty, so column 0 has a
            // value before any text arrives.
            ++FRow;
            SetValue(FRow, 0, u"");
        } else if (IsTag(szTagName, u"b")) {
            FField = 0;
        } else if (IsTag(szTagName, u"i")) {
            FField = 3;
        } else if (IsTag(szTagName, u"/b") || IsTag(szTagName, u"/i")) {
            // Closing the name or price tag keeps the text after it out of that column.
            FField = -1;
        } else if (IsTag(szTagName, u"del") && FRow >= 0) {
            SetValue(FRow, 1, u"N");
        } else if (IsTag(szTagName, u"a") && FRow >= 0 &&
                   plugin::AttributeIs(Attributes, u"class", u"item")) {
            SetValue(FRow, 2, plugin::AttributeValue(Attributes, u"href"));
        }
    }
    void DoContentText(TTextArg szText, TPosition, TPosition) override {
        // Text is kept only inside the bold or italic tag of an open row.
        if (FRow < 0 || FField < 0) {
            return;
        }
        // The price column gets the price text of the parsed value, while the name is stored
        // trimmed.
        SetValue(FRow, FField,
                 FField == 3 ? plugin::PriceText(ParsePrice(szText, false))
                             : plugin::Trimmed(szText));
    }

private:
    TTestShop FShop;
    // Index of the last paragraph seen, or -1 before the first.
    int FRow = -1;
    // Column that receives text: 0 inside bold, 3 inside italic, -1 otherwise.
    int FField = -1;
};

// An offer of a test page: "Name", "!Name" (not available), optionally "|/address" and "$price".
struct TTestOffer {
    // Available defaults to true and the address and price to empty; TestPage leaves empty parts
    // and the del tag out of the markup.
    TTestOffer(std::string AName, bool AAvailable = true, std::string AURL = {},
               std::string APrice = {})
        : Name(std::move(AName)), Available(AAvailable), URL(std::move(AURL)),
          Price(std::move(APrice)) {}
    std::string Name;
    bool Available;
    std::string URL;
    std::string Price;
};

// Page links come before the offers, each on its own CRLF line; every offer becomes one paragraph
// line, with del, the item link and the price only when they are set.
inline std::string TestPage(const std::vector<TTestOffer>& offers,
                            const std::vector<std::string>& pageLinks = {}) {
    std::string html = "<html><body>\r\n";
    for (const std::string& link : pageLinks) {
        html += "<a class=\"page\" href=\"" + link + "\">page</a>\r\n";
    }
    for (const TTestOffer& offer : offers) {
        html += "<p><b>" + offer.Name + "</b>";
        if (!offer.Available) {
            html += "<del>sold out</del>";
        }
        if (!offer.URL.empty()) {
            html += "<a class=\"item\" href=\"" + offer.URL + "\">more</a>";
        }
        if (!offer.Price.empty()) {
            html += "<i>" + offer.Price + "</i>";
        }
        html += "</p>\r\n";
    }
    return html + "</body></html>\r\n";
}

// Names run from prefix1 to prefix plus count, and a count of 0 or less gives no offers; e.g.
// ("m", 3) gives m1, m2 and m3, all available.
inline std::vector<TTestOffer> NumberedOffers(const std::string& prefix, int count) {
    std::vector<TTestOffer> offers;
    for (int i = 1; i <= count; ++i) {
        offers.push_back({prefix + std::to_string(i)});
    }
    return offers;
}

} // namespace ortelan::test
