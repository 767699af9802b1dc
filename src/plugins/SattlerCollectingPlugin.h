#pragma once
// Sattler Collecting Shop: a German shop of collector's models; German pages in Windows-1252,
// prices in euros. Its result list has no producer column.

#include "plugins/DiecastPlugin.h"
#include "plugins/RecogniserHelpers.h"

#include <cstdint>

namespace ortelan {

// Each run of spaces becomes one space.
std::u16string CollapseSpaces(std::u16string_view AText);

class TSattlerCollectingPlugin final : public TDiecastPlugin {
public:
    // Scheme and host of the shop: search, item pages and home page.
    static constexpr std::u16string_view SiteAddress = u"https://www.sattler-collecting.de";

    int ColumnCount() const override { return 6; }
    std::u16string GetColumnName(int AIndex) const override;
    // No producer column, so nothing is translated.
    bool IsProducerColumn(int) const override { return false; }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckEUR; }
    std::u16string URLTemplate() const override;
    std::u16string ResourceName() const override { return u"Sattler Collecting Shop"; }
    std::u16string ResourceURL() const override { return std::u16string(SiteAddress); }
    std::u16string UID() const override { return u"{4C667584-7F89-4DB1-9911-6EE87C545CBA}"; }
    char16_t GetThousandSeparator() const override { return u' '; }
    char16_t GetDecimalSeparator() const override { return u','; }
    // Words joined by "+", then the Windows-1252 bytes percent-encoded ("+" stays).
    std::u16string PrepareSearchText(std::u16string_view AText) const override;

    // A page-navigation link with its search text encoded again, since the shop writes the
    // phrase into its links as typed: followed by further parameters, the value is
    // percent-encoded as it stands (a space is "%20"); at the end of the link, its spaces become
    // "+" as in the search address.
    std::u16string RewritePageLink(std::u16string_view AURL) const;

private:
    // cpThumbnail is never entered: the picture inside the item link is not read.
    enum TContentPosition : std::uint8_t {
        cpNone,
        cpTitle,
        cpURL,
        cpThumbnail,
        cpProductText,
        cpPrice,
        cpAvailability,
        cpShopNumber
    };
    // Which blocks of the current offer have been seen; decides what the next block is.
    using TContentPositions = plugin::TStateSet<TContentPosition>;

    void DoPageListBeforeParse(const void* Sender) override;
    void DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                       TPosition iEndPosition) override;
    void DoContentBeforeParse(const void* Sender) override;
    void DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                      TPosition iEndPosition) override;
    void DoContentText(TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) override;

    void TakePageLink(TAttributes Attributes);
    void CloseBlock();
    void OpenTitle(TAttributes Attributes);
    void TakeItemLink(TAttributes Attributes);
    void OpenPlainBlock(TAttributes Attributes);
    void TakeTitle(std::u16string_view szText);
    void TakeScale(std::u16string_view szText);
    void TakeAvailability(std::u16string_view szText);
    void TakeOrderNumber(std::u16string_view szText);

    // Page list.
    bool FPageLinksParsed = false;
    bool FPageLinkAdded = false;
    // The page's first navigation link has gone by; the later ones are added.
    bool FPageLinkAllowAppend = false;

    // Content: where the recogniser is in the current offer.
    TContentPosition FContentPosition = cpNone;
    TContentPositions FContentPositions;
    // False once the page's first bold text was a notice that it holds no offers: from then on
    // no title of the page is taken.
    bool FIsInfoAvailable = true;
};

} // namespace ortelan
