#pragma once
// Tacot: a French shop of scale models with prices in euros; Windows-1252 listing pages, 50
// offers per page, the pages numbered from 0.

#include "plugins/DiecastPlugin.h"

#include <cstdint>

namespace ortelan {

class TTacotPlugin final : public TDiecastPlugin {
public:
    // Scheme and host of the shop; offer links on its pages are relative to it.
    static constexpr std::u16string_view SiteAddress = u"http://www.tacot.com";

    int ColumnCount() const override { return 6; }
    std::u16string GetColumnName(int AIndex) const override;
    bool IsProducerColumn(int AIndex) const override { return AIndex == 3; }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckEUR; }
    // The first listing page (page 0), still holding the "%s" of the keyword.
    std::u16string URLTemplate() const override;
    std::u16string ResourceName() const override { return u"TACOT.COM"; }
    std::u16string ResourceURL() const override;
    std::u16string UID() const override { return u"{BC5793A6-1D29-4700-A4EB-BD8DDF3FA8DD}"; }
    // The further page addresses keep the "%s" of the keyword too.
    bool SearchTextRequired() const override { return true; }
    char16_t GetThousandSeparator() const override { return u' '; }
    char16_t GetDecimalSeparator() const override { return u'.'; }
    // Words joined by "+", then UTF-8 percent-encoded ("+" stays).
    std::u16string PrepareSearchText(std::u16string_view AText) const override;

    // "Minichamps 400120" → "Minichamps": a last word holding a digit is the producer's
    // reference, not part of its name.
    static std::u16string RemoveNumberSuffix(std::u16string_view AText);

private:
    enum TContentPosition : std::uint8_t {
        cpNone,
        cpCarBrand,
        cpCarModel,
        cpColor,
        cpScale,
        cpProducerName,
        cpShopNumber,
        cpPrice
    };

    void DoPageListBeforeParse(const void* Sender) override;
    void DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                       TPosition iEndPosition) override;
    void DoContentBeforeParse(const void* Sender) override;
    void DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                      TPosition iEndPosition) override;
    void DoContentText(TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) override;

    // The listing address of page APage, keeping "%s" for the keyword.
    static std::u16string ListingAddress(int APage);
    void TakePageOption(TAttributes Attributes);
    void EnterCell(TAttributes Attributes);
    void TakeOfferLink(TAttributes Attributes);
    void StoreTitle();

    // Page list.
    bool FPageLinksStarted = false;
    bool FPageLinksParsed = false;

    // Content: the offer table's body, the cell being read and the offer's title and link.
    TOfferArea FOffers;
    TContentPosition FContentPosition = cpNone;
    std::u16string FCurrentTitle;
    std::u16string FCurrentURL;
};

} // namespace ortelan
