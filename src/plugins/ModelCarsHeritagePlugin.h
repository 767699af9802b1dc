#pragma once
// ModelCarsHeritage: a Russian shop with prices in roubles; Windows-1251 pages, a search that
// takes the phrase as a "%" pattern and lists available offers only, one table row per offer.

#include "plugins/DiecastPlugin.h"
#include "plugins/RecogniserHelpers.h"

#include <cstdint>

namespace ortelan {

class TModelCarsHeritagePlugin final : public TDiecastPlugin {
public:
    // Scheme and host of the shop; its pager links are relative to the site root.
    static constexpr std::u16string_view SiteAddress = u"http://www.modelcarsheritage.ru";

    int ColumnCount() const override { return 5; }
    std::u16string GetColumnName(int AIndex) const override;
    bool IsProducerColumn(int AIndex) const override { return AIndex == 3; }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckRUB; }
    std::u16string URLTemplate() const override;
    std::u16string ResourceName() const override { return u"MODELCARSHERITAGE.RU"; }
    std::u16string ResourceURL() const override;
    std::u16string UID() const override { return u"{B4C4E7EA-ED08-47E3-AEC4-951E1FF814FA}"; }
    char16_t GetThousandSeparator() const override { return u' '; }
    char16_t GetDecimalSeparator() const override { return u','; }
    // "ford gt" → "%ford%25gt%25": the shop's pattern % ford % gt %, in Windows-1251.
    std::u16string PrepareSearchText(std::u16string_view AText) const override;

private:
    enum TContentPosition : std::uint8_t {
        cpNone,
        cpThumbnail,
        cpShopNumber,
        cpTitle,
        cpYear,
        cpScale,
        cpProducerName,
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

    // The address of a further result page from the "href" of a pager link; empty for a link
    // that names no page.
    std::u16string PageAddress(std::u16string_view AHref) const;
    void TakeOfferTag(TTextArg szTagName, TAttributes Attributes);

    // Page list.
    bool FPageLinksStarted = false;
    bool FPageLinksParsed = false;
    bool FPageLinkSkipped = false;

    // Content: the offer table, and where the recogniser is in the current offer.
    TOfferArea FOfferTable;
    TContentPosition FContentPosition = cpNone;
    TContentPositions FContentPositions;
};

} // namespace ortelan
