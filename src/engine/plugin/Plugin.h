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

    // The content pass; each does nothing unless a plugin overrides it.
    virtual void DoContentAfterParse(const void* /*Sender*/) {}
    virtual void DoContentAppletTag(TTextArg /*szText*/, const TWebAppletTag& /*Params*/,
                                    TAttributes /*Attributes*/, TPosition /*iStartPosition*/,
                                    TPosition /*iEndPosition*/) {}
    virtual void DoContentBeforeParse(const void* /*Sender*/) {}
    virtual void DoContentBodyTag(TTextArg /*szBody*/, TPosition /*iStartPosition*/,
                                  TPosition /*iEndPosition*/) {}
    virtual void DoContentDivTag(TAttributes /*Attributes*/, TPosition /*iStartPosition*/) {}
    virtual void DoContentEndTag(TTextArg /*szTagName*/, TPosition /*iStartPosition*/,
                                 TPosition /*iEndPosition*/) {}
    virtual void DoContentFontTag(TAttributes /*Attributes*/, TPosition /*iStartPosition*/) {}
    virtual void DoContentFormTag(TTextArg /*szForm*/, const TWebFormTag& /*Params*/,
                                  TAttributes /*Attributes*/, TPosition /*iStartPosition*/,
                                  TPosition /*iEndPosition*/) {}
    virtual void DoContentFrameSetTag(TTextArg /*szFrameSet*/, const TWebFrameSetTag& /*Params*/,
                                      TAttributes /*Attributes*/, TPosition /*iStartPosition*/,
                                      TPosition /*iEndPosition*/) {}
    virtual void DoContentFrameTag(const TWebFrameTag& /*Params*/, TAttributes /*Attributes*/,
                                   TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoContentHeadTag(TTextArg /*szHead*/, TPosition /*iStartPosition*/,
                                  TPosition /*iEndPosition*/) {}
    virtual void DoContentIFrameTag(const TWebIFrameTag& /*Params*/, TAttributes /*Attributes*/,
                                    TPosition /*iStartPosition*/) {}
    virtual void DoContentImageTag(const TWebImageTag& /*Params*/, TAttributes /*Attributes*/,
                                   TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoContentLinkTag(TTextArg /*szURL*/, TTextArg /*szTarget*/, TTextArg /*szText*/,
                                  TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoContentLiTag(TTextArg /*szText*/, TAttributes /*Attributes*/,
                                TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoContentMapTag(TTextArg /*szMap*/, TAttributes /*Attribute*/,
                                 TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoContentMetaTag(TAttributes /*Attribute*/, TPosition /*iStartPosition*/,
                                  TPosition /*iEndPosition*/) {}
    virtual void DoContentObjectTag(TTextArg /*szText*/, const TWebObjectTag& /*Params*/,
                                    TAttributes /*Attributes*/, TPosition /*iStartPosition*/,
                                    TPosition /*iEndPosition*/) {}
    virtual void DoContentOlTag(TTextArg /*List*/, TAttributes /*Attributes*/,
                                TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoContentScriptTag(TTextArg /*szScript*/, TWebHTMLScriptLanguage /*Language*/,
                                    TAttributes /*Attributes*/, TPosition /*iStartPosition*/,
                                    TPosition /*iEndPosition*/) {}
    virtual void DoContentStartTag(TTextArg /*szTagName*/, TAttributes /*Attributes*/,
                                   TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoContentStyleTag(TTextArg /*szStyle*/, TAttributes /*Attributes*/,
                                   TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoContentTableTag(const TWebTableTag& /*Params*/, TAttributes /*Attributes*/,
                                   TPosition /*iStartPosition*/) {}
    virtual void DoContentTag(TTextArg /*szTagName*/, TAttributes /*Attributes*/,
                              TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoContentTdTag(TTextArg /*szTd*/, const TWebTdTag& /*Params*/,
                                TAttributes /*Attributes*/, TPosition /*iStartPosition*/,
                                TPosition /*iEndPosition*/) {}
    virtual void DoContentText(TTextArg /*szText*/, TPosition /*iStartPosition*/,
                               TPosition /*iEndPosition*/) {}
    virtual void DoContentTitleTag(TTextArg /*szTitle*/, TPosition /*iStartPosition*/,
                                   TPosition /*iEndPosition*/) {}
    virtual void DoContentTrTag(const TWebTrTag& /*Params*/, TAttributes /*Attributes*/,
                                TPosition /*iStartPosition*/) {}
    virtual void DoContentUlTag(TTextArg /*List*/, TAttributes /*Attributes*/,
                                TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}

    // The page-list pass; each does nothing unless a plugin overrides it.
    virtual void DoPageListAfterParse(const void* /*Sender*/) {}
    virtual void DoPageListAppletTag(TTextArg /*szText*/, const TWebAppletTag& /*Params*/,
                                     TAttributes /*Attributes*/, TPosition /*iStartPosition*/,
                                     TPosition /*iEndPosition*/) {}
    virtual void DoPageListBeforeParse(const void* /*Sender*/) {}
    virtual void DoPageListBodyTag(TTextArg /*szBody*/, TPosition /*iStartPosition*/,
                                   TPosition /*iEndPosition*/) {}
    virtual void DoPageListDivTag(TAttributes /*Attributes*/, TPosition /*iStartPosition*/) {}
    virtual void DoPageListEndTag(TTextArg /*szTagName*/, TPosition /*iStartPosition*/,
                                  TPosition /*iEndPosition*/) {}
    virtual void DoPageListFontTag(TAttributes /*Attributes*/, TPosition /*iStartPosition*/) {}
    virtual void DoPageListFormTag(TTextArg /*szForm*/, const TWebFormTag& /*Params*/,
                                   TAttributes /*Attributes*/, TPosition /*iStartPosition*/,
                                   TPosition /*iEndPosition*/) {}
    virtual void DoPageListFrameSetTag(TTextArg /*szFrameSet*/, const TWebFrameSetTag& /*Params*/,
                                       TAttributes /*Attributes*/, TPosition /*iStartPosition*/,
                                       TPosition /*iEndPosition*/) {}
    virtual void DoPageListFrameTag(const TWebFrameTag& /*Params*/, TAttributes /*Attributes*/,
                                    TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoPageListHeadTag(TTextArg /*szHead*/, TPosition /*iStartPosition*/,
                                   TPosition /*iEndPosition*/) {}
    virtual void DoPageListIFrameTag(const TWebIFrameTag& /*Params*/, TAttributes /*Attributes*/,
                                     TPosition /*iStartPosition*/) {}
    virtual void DoPageListImageTag(const TWebImageTag& /*Params*/, TAttributes /*Attributes*/,
                                    TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoPageListLinkTag(TTextArg /*szURL*/, TTextArg /*szTarget*/, TTextArg /*szText*/,
                                   TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoPageListLiTag(TTextArg /*szText*/, TAttributes /*Attributes*/,
                                 TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoPageListMapTag(TTextArg /*szMap*/, TAttributes /*Attribute*/,
                                  TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoPageListMetaTag(TAttributes /*Attribute*/, TPosition /*iStartPosition*/,
                                   TPosition /*iEndPosition*/) {}
    virtual void DoPageListObjectTag(TTextArg /*szText*/, const TWebObjectTag& /*Params*/,
                                     TAttributes /*Attributes*/, TPosition /*iStartPosition*/,
                                     TPosition /*iEndPosition*/) {}
    virtual void DoPageListOlTag(TTextArg /*List*/, TAttributes /*Attributes*/,
                                 TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoPageListScriptTag(TTextArg /*szScript*/, TWebHTMLScriptLanguage /*Language*/,
                                     TAttributes /*Attributes*/, TPosition /*iStartPosition*/,
                                     TPosition /*iEndPosition*/) {}
    virtual void DoPageListStartTag(TTextArg /*szTagName*/, TAttributes /*Attributes*/,
                                    TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoPageListStyleTag(TTextArg /*szStyle*/, TAttributes /*Attributes*/,
                                    TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoPageListTableTag(const TWebTableTag& /*Params*/, TAttributes /*Attributes*/,
                                    TPosition /*iStartPosition*/) {}
    virtual void DoPageListTag(TTextArg /*szTagName*/, TAttributes /*Attributes*/,
                               TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
    virtual void DoPageListTdTag(TTextArg /*szTd*/, const TWebTdTag& /*Params*/,
                                 TAttributes /*Attributes*/, TPosition /*iStartPosition*/,
                                 TPosition /*iEndPosition*/) {}
    virtual void DoPageListText(TTextArg /*szText*/, TPosition /*iStartPosition*/,
                                TPosition /*iEndPosition*/) {}
    virtual void DoPageListTitleTag(TTextArg /*szTitle*/, TPosition /*iStartPosition*/,
                                    TPosition /*iEndPosition*/) {}
    virtual void DoPageListTrTag(const TWebTrTag& /*Params*/, TAttributes /*Attributes*/,
                                 TPosition /*iStartPosition*/) {}
    virtual void DoPageListUlTag(TTextArg /*List*/, TAttributes /*Attributes*/,
                                 TPosition /*iStartPosition*/, TPosition /*iEndPosition*/) {}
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

    // The handlers the page parsers connect to the scanner: the content pass and the page-list
    // pass. Each passes its arguments on to the operation of the same event, except that the
    // before-parse handlers first empty the value table or the page list, and the text handlers
    // turn tabs into spaces and decode character references.
    void ContentAfterParse(const void* Sender);
    void ContentAppletTagEvent(TTextArg szText, const TWebAppletTag& Params, TAttributes Attributes,
                               TPosition iStartPosition, TPosition iEndPosition);
    void ContentBeforeParse(const void* Sender);
    void ContentBodyTagEvent(TTextArg szBody, TPosition iStartPosition, TPosition iEndPosition);
    void ContentDivTagEvent(TAttributes Attributes, TPosition iStartPosition);
    void ContentEndTagEvent(TTextArg szTagName, TPosition iStartPosition, TPosition iEndPosition);
    void ContentFontTagEvent(TAttributes Attributes, TPosition iStartPosition);
    void ContentFormTagEvent(TTextArg szForm, const TWebFormTag& Params, TAttributes Attributes,
                             TPosition iStartPosition, TPosition iEndPosition);
    void ContentFrameSetTagEvent(TTextArg szFrameSet, const TWebFrameSetTag& Params,
                                 TAttributes Attributes, TPosition iStartPosition,
                                 TPosition iEndPosition);
    void ContentFrameTagEvent(const TWebFrameTag& Params, TAttributes Attributes,
                              TPosition iStartPosition, TPosition iEndPosition);
    void ContentHeadTagEvent(TTextArg szHead, TPosition iStartPosition, TPosition iEndPosition);
    void ContentIFrameTagEvent(const TWebIFrameTag& Params, TAttributes Attributes,
                               TPosition iStartPosition);
    void ContentImageTagEvent(const TWebImageTag& Params, TAttributes Attributes,
                              TPosition iStartPosition, TPosition iEndPosition);
    void ContentLinkTagEvent(TTextArg szURL, TTextArg szTarget, TTextArg szText,
                             TPosition iStartPosition, TPosition iEndPosition);
    void ContentLiTagEvent(TTextArg szText, TAttributes Attributes, TPosition iStartPosition,
                           TPosition iEndPosition);
    void ContentMapTagEvent(TTextArg szMap, TAttributes Attribute, TPosition iStartPosition,
                            TPosition iEndPosition);
    void ContentMetaTagEvent(TAttributes Attribute, TPosition iStartPosition,
                             TPosition iEndPosition);
    void ContentObjectTagEvent(TTextArg szText, const TWebObjectTag& Params, TAttributes Attributes,
                               TPosition iStartPosition, TPosition iEndPosition);
    void ContentOlTagEvent(TTextArg List, TAttributes Attributes, TPosition iStartPosition,
                           TPosition iEndPosition);
    void ContentScriptTagEvent(TTextArg szScript, TWebHTMLScriptLanguage Language,
                               TAttributes Attributes, TPosition iStartPosition,
                               TPosition iEndPosition);
    void ContentStartTagEvent(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                              TPosition iEndPosition);
    void ContentStyleTagEvent(TTextArg szStyle, TAttributes Attributes, TPosition iStartPosition,
                              TPosition iEndPosition);
    void ContentTableTagEvent(const TWebTableTag& Params, TAttributes Attributes,
                              TPosition iStartPosition);
    void ContentTagEvent(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                         TPosition iEndPosition);
    void ContentTdTagEvent(TTextArg szTd, const TWebTdTag& Params, TAttributes Attributes,
                           TPosition iStartPosition, TPosition iEndPosition);
    void ContentTextEvent(TTextArg szText, TPosition iStartPosition, TPosition iEndPosition);
    void ContentTitleTagEvent(TTextArg szTitle, TPosition iStartPosition, TPosition iEndPosition);
    void ContentTrTagEvent(const TWebTrTag& Params, TAttributes Attributes,
                           TPosition iStartPosition);
    void ContentUlTagEvent(TTextArg List, TAttributes Attributes, TPosition iStartPosition,
                           TPosition iEndPosition);

    void PageListAfterParse(const void* Sender);
    void PageListAppletTagEvent(TTextArg szText, const TWebAppletTag& Params,
                                TAttributes Attributes, TPosition iStartPosition,
                                TPosition iEndPosition);
    void PageListBeforeParse(const void* Sender);
    void PageListBodyTagEvent(TTextArg szBody, TPosition iStartPosition, TPosition iEndPosition);
    void PageListDivTagEvent(TAttributes Attributes, TPosition iStartPosition);
    void PageListEndTagEvent(TTextArg szTagName, TPosition iStartPosition, TPosition iEndPosition);
    void PageListFontTagEvent(TAttributes Attributes, TPosition iStartPosition);
    void PageListFormTagEvent(TTextArg szForm, const TWebFormTag& Params, TAttributes Attributes,
                              TPosition iStartPosition, TPosition iEndPosition);
    void PageListFrameSetTagEvent(TTextArg szFrameSet, const TWebFrameSetTag& Params,
                                  TAttributes Attributes, TPosition iStartPosition,
                                  TPosition iEndPosition);
    void PageListFrameTagEvent(const TWebFrameTag& Params, TAttributes Attributes,
                               TPosition iStartPosition, TPosition iEndPosition);
    void PageListHeadTagEvent(TTextArg szHead, TPosition iStartPosition, TPosition iEndPosition);
    void PageListIFrameTagEvent(const TWebIFrameTag& Params, TAttributes Attributes,
                                TPosition iStartPosition);
    void PageListImageTagEvent(const TWebImageTag& Params, TAttributes Attributes,
                               TPosition iStartPosition, TPosition iEndPosition);
    void PageListLinkTagEvent(TTextArg szURL, TTextArg szTarget, TTextArg szText,
                              TPosition iStartPosition, TPosition iEndPosition);
    void PageListLiTagEvent(TTextArg szText, TAttributes Attributes, TPosition iStartPosition,
                            TPosition iEndPosition);
    void PageListMapTagEvent(TTextArg szMap, TAttributes Attribute, TPosition iStartPosition,
                             TPosition iEndPosition);
    void PageListMetaTagEvent(TAttributes Attribute, TPosition iStartPosition,
                              TPosition iEndPosition);
    void PageListObjectTagEvent(TTextArg szText, const TWebObjectTag& Params,
                                TAttributes Attributes, TPosition iStartPosition,
                                TPosition iEndPosition);
    void PageListOlTagEvent(TTextArg List, TAttributes Attributes, TPosition iStartPosition,
                            TPosition iEndPosition);
    void PageListScriptTagEvent(TTextArg szScript, TWebHTMLScriptLanguage Language,
                                TAttributes Attributes, TPosition iStartPosition,
                                TPosition iEndPosition);
    void PageListStartTagEvent(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                               TPosition iEndPosition);
    void PageListStyleTagEvent(TTextArg szStyle, TAttributes Attributes, TPosition iStartPosition,
                               TPosition iEndPosition);
    void PageListTableTagEvent(const TWebTableTag& Params, TAttributes Attributes,
                               TPosition iStartPosition);
    void PageListTagEvent(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                          TPosition iEndPosition);
    void PageListTdTagEvent(TTextArg szTd, const TWebTdTag& Params, TAttributes Attributes,
                            TPosition iStartPosition, TPosition iEndPosition);
    void PageListTextEvent(TTextArg szText, TPosition iStartPosition, TPosition iEndPosition);
    void PageListTitleTagEvent(TTextArg szTitle, TPosition iStartPosition, TPosition iEndPosition);
    void PageListTrTagEvent(const TWebTrTag& Params, TAttributes Attributes,
                            TPosition iStartPosition);
    void PageListUlTagEvent(TTextArg List, TAttributes Attributes, TPosition iStartPosition,
                            TPosition iEndPosition);
    // Every scanner event bound to this plugin's handlers of one pass.
    TWebScanEvents ContentEvents();
    TWebScanEvents PageListEvents();

protected:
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
