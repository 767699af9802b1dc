#pragma once
// The plugin contract: a shop plugin receives the scanner's events, fills a table of text values
// (one row per offer) or a list of further result pages, and describes its shop.

#include "engine/offers/ShopItems.h"
#include "engine/plugin/PluginValues.h"
#include "engine/plugin/Translator.h"
#include "html/WebScanEvents.h"
#include "util/Currency.h"
#include "util/StringList.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ortelan {

// The column names the content parser recognises (compared exactly).
namespace columns {
inline constexpr std::u16string_view ItemName = u"ItemName";
inline constexpr std::u16string_view ItemPrice = u"ItemPrice";
inline constexpr std::u16string_view ItemOldPrice = u"ItemOldPrice";
inline constexpr std::u16string_view ProducerName = u"ProducerName";
inline constexpr std::u16string_view ItemScale = u"ItemScale";
inline constexpr std::u16string_view ItemArticle = u"ItemArticle";
inline constexpr std::u16string_view ItemURL = u"ItemURL";
inline constexpr std::u16string_view ItemAvailability = u"ItemAvailability";
} // namespace columns

// The base of every shop plugin. One instance per shop lives for the whole program and serves
// every search, one pass at a time. Operations marked per-class depend only on the plugin's
// class: they read no instance state.
class TPlugin {
public:
    TPlugin() = default;
    virtual ~TPlugin() = default;
    TPlugin(const TPlugin&) = delete;
    TPlugin& operator=(const TPlugin&) = delete;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue) { FEnabled = AValue; }

    int PageCount() const { return FPages.Count(); }
    int RowCount() const { return FValues.RowCount(); }
    // Entry AIndex of the page list; std::out_of_range outside it.
    const std::u16string& Pages(int AIndex) const { return FPages[AIndex]; }
    std::u16string GetValue(int ARow, int ACol) const { return FValues.GetValue(ARow, ACol); }

    // What describes the shop.
    virtual int ColumnCount() const = 0;
    virtual std::u16string GetColumnName(int AIndex) const = 0;
    virtual TTranslatorClass GetTranslatorClass(int AIndex) const = 0;
    virtual TCurrencyKind CurrencyKind() const = 0;
    // The first result page's address, with one "%s" where the prepared search text goes.
    virtual std::u16string URLTemplate() const = 0;
    virtual std::u16string ResourceName() const = 0;
    virtual std::u16string ResourceURL() const = 0;
    virtual std::u16string UID() const = 0;
    // Pages loaded only for their cookies, before the first result page.
    virtual int AuxPageCount() const { return 0; }
    // An index outside 0..AuxPageCount-1 throws std::out_of_range("Out of bounds").
    virtual std::u16string GetAuxPageURL(int AIndex) const;
    // Each further page address holds a "%s" for the prepared search text.
    virtual bool SearchTextRequired() const { return false; }
    virtual char16_t GetThousandSeparator() const = 0; // per-class
    virtual char16_t GetDecimalSeparator() const = 0;  // per-class

    // The search stops after the first page that yields an offer not available (per-class).
    virtual bool BreakIfNotAvailable() const { return false; }
    // The phrase as it goes into the URL template (per-class): UTF-8 percent-encoded.
    virtual std::u16string PrepareSearchText(std::u16string_view AText) const;
    // Per-class; nothing in the program calls it.
    virtual std::u16string PrepareTextValue(std::u16string_view AText) const;

    // The price in AText read with the plugin's own separators (per-class): leading non-digits
    // skipped, the longest run of digits and separators kept, thousands separators dropped.
    // AIsInteger reads whole units only. 0 when there is no number.
    TCurrency ParsePrice(std::u16string_view AText, bool AIsInteger) const;

    // Every scanner event bound to this plugin's hook of the same event in one pass (see
    // Plugin.cpp for the two kinds of event that do more than pass their arguments on).
    TWebScanEvents ContentEvents();
    TWebScanEvents PageListEvents();

protected:
    // The hooks: one per scanner event and pass, named after the event (OnTdTagEvent ->
    // DoContentTdTag, DoPageListTdTag) and taking its parameters. Each does nothing unless a
    // plugin overrides it; the parameters keep their names for the reader, hence the pragma.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define ORTELAN_CONTENT_HOOK(Property, Hook, Parameters, Arguments)                                \
    virtual void DoContent##Hook Parameters {}
    ORTELAN_WEB_SCAN_EVENTS(ORTELAN_CONTENT_HOOK)
#undef ORTELAN_CONTENT_HOOK
#define ORTELAN_PAGE_LIST_HOOK(Property, Hook, Parameters, Arguments)                              \
    virtual void DoPageList##Hook Parameters {}
    ORTELAN_WEB_SCAN_EVENTS(ORTELAN_PAGE_LIST_HOOK)
#undef ORTELAN_PAGE_LIST_HOOK
#pragma GCC diagnostic pop

    // Stores AText, translated when the column has a translator. Negative indexes throw
    // std::out_of_range.
    void SetValue(int ARow, int ACol, std::u16string_view AText);
    // Appends a further result page with its spaces encoded, unless an entry equal to it without
    // regard to letter case is there already. Constant time on average, however long the list:
    // a page may offer tens of thousands of page links.
    void AddPage(std::u16string_view AURL);

private:
    TStringList FPages;
    // The entries of FPages folded as IndexOfText compares them.
    std::unordered_set<std::u16string> FPageKeys;
    TPluginValues FValues;
    bool FEnabled = true;
};

} // namespace ortelan
