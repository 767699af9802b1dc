#pragma once
// Ritmonexx: a Russian shop with prices in roubles; Windows-1251 pages. The search is a filter
// of its catalogue; each offer of the listing is a small table of a picture, a title link and
// labelled links and lines.

#include "plugins/DiecastPlugin.h"
#include "plugins/RecogniserHelpers.h"

#include <cstdint>
#include <string_view>

namespace ortelan {

class TRitmonexxPlugin final : public TDiecastPlugin {
public:
    // Scheme and host of the shop.
    static constexpr std::u16string_view SiteAddress = u"http://www.ritmonexx.ru";
    // The catalogue filter the phrase is appended to: in-stock offers only, any price, category,
    // producer and scale, shown as columns. Sent exactly as it stands.
    static constexpr std::u16string_view CatalogueFilter =
        u"%D0%BA%D0%B0%D1%82%D0%B0%D0%BB%D0%BE%D0%B3::"
        u"%D0%B2_%D0%BD%D0%B0%D0%BB%D0%B8%D1%87%D0%B8%D0%B8_on,"
        u"%D0%BE%D1%82_,%D0%B4%D0%BE_,%D0%BA%D0%B0%D1%82%D0%B5%D0%B3%D0%BE%D1%80%D0%B8%D1%8F_,"
        u"%D0%BF%D1%80%D0%BE%D0%B8%D0%B7%D0%B2%D0%BE%D0%B4%D0%B8%D1%82%D0%B5%D0%BB%D1%8C_,"
        u"%D0%B2%D0%B8%D0%B4_columns,%D0%BC%D0%B0%D1%81%D1%88%D1%82%D0%B0%D0%B1_all/";

    int ColumnCount() const override { return 8; }
    std::u16string GetColumnName(int AIndex) const override;
    bool IsProducerColumn(int AIndex) const override { return AIndex == 3; }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckRUB; }
    std::u16string URLTemplate() const override;
    std::u16string ResourceName() const override { return u"RITMONEXX.RU"; }
    std::u16string ResourceURL() const override { return std::u16string(SiteAddress); }
    std::u16string UID() const override { return u"{4E1F2B52-2C11-4724-A4F0-4987690BAB45}"; }
    char16_t GetThousandSeparator() const override { return u','; }
    char16_t GetDecimalSeparator() const override { return u'.'; }
    // The catalogue filter followed by the words joined by "+" and UTF-8 percent-encoded.
    std::u16string PrepareSearchText(std::u16string_view AText) const override;

private:
    // cpURL and cpScale are only ever members of the set, never the state.
    enum TContentPosition : std::uint8_t {
        cpNone,
        cpThumbnail,
        cpTitle,
        cpURL,
        cpProducerName,
        cpShopNumber,
        cpScale,
        cpAvailability,
        cpPrice,
        cpOldPrice
    };
    using TContentPositions = plugin::TStateSet<TContentPosition>;

    void DoPageListBeforeParse(const void* Sender) override;
    void DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                       TPosition iEndPosition) override;
    void DoContentBeforeParse(const void* Sender) override;
    void DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                      TPosition iEndPosition) override;
    void DoContentText(TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) override;

    void ListingTag(TTextArg szTagName, TAttributes Attributes);
    void OfferLink(TAttributes Attributes);
    void StoreText();
    void LabelledLine();

    // Page list.
    bool FPageLinksParsed = false;
    bool FPageLinkAdded = false;

    // Content: the listing table, and where the recogniser is in the current offer.
    TOfferArea FListing;
    TContentPosition FContentPosition = cpNone;
    TContentPositions FContentPositions;
    // The last text run seen in the listing, trimmed: a label for the link after it.
    std::u16string FTextValue;
};

} // namespace ortelan
