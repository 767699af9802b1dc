#pragma once
// CK-Modelcars: a German shop, searched in English with prices in euros; UTF-8 pages, one block
// per offer.

#include "plugins/DiecastPlugin.h"
#include "plugins/RecogniserHelpers.h"

#include <cstdint>

namespace ortelan {

class TCKModelcarsPlugin final : public TDiecastPlugin {
public:
    // Scheme and host of the shop; item links on its pages are relative to it.
    static constexpr std::u16string_view SiteAddress = u"https://www.ck-modelcars.de";

    int ColumnCount() const override { return 8; }
    std::u16string GetColumnName(int AIndex) const override;
    bool IsProducerColumn(int AIndex) const override { return AIndex == 3; }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckEUR; }
    std::u16string URLTemplate() const override;
    std::u16string ResourceName() const override { return u"CK-MODELCARS.DE"; }
    std::u16string ResourceURL() const override;
    std::u16string UID() const override { return u"{4F718528-739A-46E6-8C0C-CFF4CDD69383}"; }
    char16_t GetThousandSeparator() const override { return u' '; }
    char16_t GetDecimalSeparator() const override { return u','; }
    // Words joined by "+", then UTF-8 percent-encoded ("+" stays).
    std::u16string PrepareSearchText(std::u16string_view AText) const override;

    struct TTitleParts {
        std::u16string Name;
        std::u16string Scale;
        std::u16string Producer;
    };
    // "Porsche 911 1:43 Minichamps" → "Porsche 911", "1:43", "Minichamps".
    static TTitleParts SplitTitle(std::u16string_view ATitle);

private:
    enum TContentPosition : std::uint8_t {
        cpNone,
        cpShopNumber,
        cpTitle,
        cpAvailability,
        cpOldPrice,
        cpPrice
    };
    enum TPageListPosition : std::uint8_t { ppNone, ppWaitingData };

    // The set of states whose data have been seen for the current offer.
    using TContentPositions = plugin::TStateSet<TContentPosition>;

    void DoPageListBeforeParse(const void* Sender) override;
    void DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                       TPosition iEndPosition) override;
    void DoContentBeforeParse(const void* Sender) override;
    void DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                      TPosition iEndPosition) override;
    void DoContentText(TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) override;

    void TakeOfferLink(TAttributes Attributes);
    void OpenDivBlock(TAttributes Attributes);
    void CloseDivBlock();
    void TakeTitle(std::u16string_view AText);

    // Page list: waiting for the link after a block of page numbers (kept from one search to the
    // next), and whether the offer list has been reached.
    TPageListPosition FPageListPosition = ppNone;
    bool FPageLinksParsed = false;

    // Content: where the recogniser is in the current offer.
    TContentPosition FContentPosition = cpNone;
    TContentPositions FContentPositions;
    // The offer's link as the page writes it, and the article number cut out of it.
    std::u16string FCurrentURL;
    std::u16string FCurrentArticle;
    // Nesting depth of "div" elements on the page, and the depth at which the block that set
    // the current state (offer, availability, price) opened: only its own "/div" ends it.
    std::int32_t FDivLevel = 0;
    std::int32_t FPositionDivLevel = 0;
};

} // namespace ortelan
