#pragma once
// ModelCarWorld: a German shop whose result pages list the offers in tables, each offer marked
// by an anchor named with its number; UTF-8 pages, prices in euros.

#include "plugins/DiecastPlugin.h"
#include "plugins/RecogniserHelpers.h"

#include <cstdint>

namespace ortelan {

class TModelCarWorldPlugin final : public TDiecastPlugin {
public:
    // Scheme and host of the shop; item addresses are made from it and the offer's number.
    static constexpr std::u16string_view SiteAddress = u"http://www.modelcarworld.de";

    int ColumnCount() const override { return 8; }
    std::u16string GetColumnName(int AIndex) const override;
    bool IsProducerColumn(int AIndex) const override { return AIndex == 3; }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckEUR; }
    std::u16string URLTemplate() const override;
    std::u16string ResourceName() const override { return u"MODELCARWORLD.DE"; }
    std::u16string ResourceURL() const override;
    std::u16string UID() const override { return u"{ACD96F9F-2EDF-402F-9836-9C0250D78C71}"; }
    char16_t GetThousandSeparator() const override { return u' '; }
    char16_t GetDecimalSeparator() const override { return u','; }

    // The scale in a product text line that begins with "Maßstab": "Maßstab 1:43" → "1:43".
    static std::u16string ScaleFromLine(std::u16string_view ALine);

private:
    enum TContentPosition : std::uint8_t {
        cpNone,
        cpProductTitle,
        cpProductText,
        cpScale,        // only ever a member of the set
        cpProducerName, // only ever a member of the set
        cpAvailability,
        cpProductURL,
        cpOldPrice,
        cpNewPrice
    };
    enum TPageListPosition : std::uint8_t { ppNone, ppWaitingData };

    // What has been seen of the current offer.
    using TContentPositions = plugin::TStateSet<TContentPosition>;

    void DoPageListBeforeParse(const void* Sender) override;
    void DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                       TPosition iEndPosition) override;
    void DoContentBeforeParse(const void* Sender) override;
    void DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                      TPosition iEndPosition) override;
    void DoContentText(TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) override;

    void TakeAnchor(TAttributes Attributes);
    void TakeProductText(std::u16string_view AText);
    std::u16string ItemURL() const;

    // Page list: waiting for the link after a navigation table (kept from one search to the
    // next), and whether the first offer has been reached.
    TPageListPosition FPageListPosition = ppNone;
    bool FPageLinksParsed = false;

    // Content: where the recogniser is in the current offer. The offer's number is its anchor's
    // (OfferNumber); an offer whose number is below 0 has its title ignored.
    TContentPosition FContentPosition = cpNone;
    TContentPositions FContentPositions;
};

} // namespace ortelan
