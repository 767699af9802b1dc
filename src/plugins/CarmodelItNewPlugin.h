#pragma once
// Carmodel: an Italian shop with prices in euros; all results are asked for on one page, one
// "product" block per offer.

#include "plugins/DiecastPlugin.h"
#include "plugins/RecogniserHelpers.h"

#include <cstdint>

namespace ortelan {

class TCarmodelItNewPlugin final : public TDiecastPlugin {
public:
    // Scheme and host of the shop; page-navigation links on its pages are relative to it.
    static constexpr std::u16string_view SiteAddress = u"http://www.carmodel.it";

    int ColumnCount() const override { return 8; }
    std::u16string GetColumnName(int AIndex) const override;
    bool IsProducerColumn(int AIndex) const override { return AIndex == 3; }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckEUR; }
    std::u16string URLTemplate() const override;
    std::u16string ResourceName() const override { return u"CARMODEL.IT"; }
    std::u16string ResourceURL() const override;
    std::u16string UID() const override { return u"{62E95EB6-8D2D-43A3-AB40-4FE1457D854F}"; }
    char16_t GetThousandSeparator() const override { return u' '; }
    char16_t GetDecimalSeparator() const override { return u'.'; }
    // Words joined by "+"; nothing else is encoded.
    std::u16string PrepareSearchText(std::u16string_view AText) const override;

private:
    // cpURL is only ever a member of the set, never the state.
    enum TContentPosition : std::uint8_t {
        cpNone,
        cpShopNumber,
        cpProducerName,
        cpProducerNumber,
        cpScale,
        cpTitle,
        cpColor,
        cpOldPrice,
        cpPrice,
        cpURL,
        cpBrand,
        cpDescription,
        cpArticle
    };
    // The states already met for the current offer.
    using TContentPositions = plugin::TStateSet<TContentPosition>;

    void DoPageListBeforeParse(const void* Sender) override;
    void DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                       TPosition iEndPosition) override;
    void DoContentBeforeParse(const void* Sender) override;
    void DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                      TPosition iEndPosition) override;
    void DoContentText(TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) override;

    void TrackProductDepth(std::u16string_view szTagName);
    void EndProduct();
    void TakeValueTag(std::u16string_view szTagName, TAttributes Attributes);
    void EnterValueElement(std::u16string_view szTagName, TAttributes Attributes);
    void AppendToTitle(std::u16string_view AText);

    // Page list.
    bool FPageLinkAdded = false;
    bool FPageLinksParsed = false;

    // Content: the product block being read, and where the recogniser is in it.
    // Nesting depth of "div" elements inside the current product block; 0 outside one.
    std::int32_t FProductLevel = 0;
    TContentPosition FContentPosition = cpNone;
    TContentPositions FContentPositions;
    // The offer's title, built from brand, description and colour.
    std::u16string FModelName;
};

} // namespace ortelan
