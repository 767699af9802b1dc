#pragma once
// Foxtoys: a Czech shop, searched in English (chosen by a cookie that its language page sets)
// with prices in euros; Windows-1250 pages, one heading and description block per offer.

#include "plugins/DiecastPlugin.h"
#include "plugins/RecogniserHelpers.h"

#include <cstdint>

namespace ortelan {

class TFoxtoysPlugin final : public TDiecastPlugin {
public:
    // Scheme and host of the shop; its links are paths on it.
    static constexpr std::u16string_view SiteAddress = u"http://www.foxtoys.cz";

    int ColumnCount() const override { return 7; }
    std::u16string GetColumnName(int AIndex) const override;
    bool IsProducerColumn(int AIndex) const override { return AIndex == 3; }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckEUR; }
    std::u16string URLTemplate() const override;
    std::u16string ResourceName() const override { return u"FOXTOYS.CZ"; }
    std::u16string ResourceURL() const override;
    std::u16string UID() const override { return u"{FFB9BD8D-375B-4800-B7FD-CEC8ADF06F34}"; }
    // The page that switches the shop to English; loaded for its cookie before the results.
    int AuxPageCount() const override { return 1; }
    std::u16string GetAuxPageURL(int AIndex) const override;
    char16_t GetThousandSeparator() const override { return u','; }
    char16_t GetDecimalSeparator() const override { return u'.'; }
    // The phrase percent-encoded in Windows-1250, spaces as "%20".
    std::u16string PrepareSearchText(std::u16string_view AText) const override;

private:
    enum TContentPosition : std::uint8_t {
        cpNone,
        cpAnchor,
        cpURL,
        cpTitle,
        cpThumbnail,
        cpScale,
        cpAvailability,
        cpShopNumber,
        cpProducerName,
        cpColor,
        cpPrice
    };
    using TContentPositions = plugin::TStateSet<TContentPosition>;

    void DoPageListBeforeParse(const void* Sender) override;
    void DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                       TPosition iEndPosition) override;
    void DoContentBeforeParse(const void* Sender) override;
    void DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                      TPosition iEndPosition) override;
    void DoContentText(TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) override;

    void TakeOfferTag(TTextArg szTagName, TAttributes Attributes);
    void OpenOfferBlock(TAttributes Attributes);
    void CloseDescriptionLevel();
    void TakeOfferLink(TAttributes Attributes);
    void TakePropertyIcon(TAttributes Attributes);
    void TakeScale(std::u16string_view AText);
    void AppendColor(std::u16string_view AText);
    void TakeLabel(std::u16string_view AText);

    // Page list.
    bool FPageLinksParsed = false;
    bool FInPager = false;

    // Content: where the recogniser is in the current offer.
    TOfferArea FOffers;
    TContentPosition FContentPosition = cpNone;
    TContentPositions FContentPositions;
    // Nesting depth of "div" elements inside the description block ("popis"); 0 outside it.
    std::int32_t FDescriptionDepth = 0;
    // Inside the category block ("cesta"), whose link text gives the scale.
    bool FInScaleBlock = false;
    // Inside the paragraph of property icons ("priznaky").
    bool FInIcons = false;
    // The offer's title, stored when its description closes, with the colour appended.
    std::u16string FTitle;
    // The scale taken from the category link, stored when the category block closes.
    std::u16string FScale;
};

} // namespace ortelan
