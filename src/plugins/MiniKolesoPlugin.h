#pragma once
// Mini-Koleso: a Russian shop with prices in roubles; Windows-1251 pages, one table cell per
// offer. The search of this shop stops after the first page that shows an offer not available.

#include "plugins/DiecastPlugin.h"
#include "plugins/RecogniserHelpers.h"

#include <cstdint>
#include <string_view>

namespace ortelan {

class TMiniKolesoPlugin final : public TDiecastPlugin {
public:
    // Scheme and host of the shop; offer and page links on its pages are relative to it.
    static constexpr std::u16string_view SiteAddress = u"http://www.mini-koleso.ru";

    int ColumnCount() const override { return 7; }
    std::u16string GetColumnName(int AIndex) const override;
    bool IsProducerColumn(int AIndex) const override { return AIndex == 3; }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckRUB; }
    std::u16string URLTemplate() const override;
    std::u16string ResourceName() const override { return u"MINI-KOLESO.RU"; }
    std::u16string ResourceURL() const override;
    std::u16string UID() const override { return u"{BC3A5AFA-8625-4411-8A09-62B8C44D4E7E}"; }
    char16_t GetThousandSeparator() const override { return u' '; }
    char16_t GetDecimalSeparator() const override { return u','; }
    bool BreakIfNotAvailable() const override { return true; }
    // Words joined by "+", percent-encoded in Windows-1251.
    std::u16string PrepareSearchText(std::u16string_view AText) const override;

private:
    enum TContentPosition : std::uint8_t {
        cpNone,
        cpURL,
        cpThumbnail,
        cpProducerName,
        cpTitle,
        cpScale,
        cpDetails,
        cpShopNumber,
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

    void OpenOfferCell(TAttributes Attributes);
    void TakeOfferTag(TTextArg szTagName, TAttributes Attributes);
    void TakePictureLink(TAttributes Attributes);
    void StoreText(std::u16string_view AText);

    // Page list.
    bool FPageLinksParsed = false;

    // Content: the offer table, from its start to the end of the page, and where the recogniser
    // is in the current offer.
    TOfferArea FOfferTable;
    TContentPosition FContentPosition = cpNone;
    TContentPositions FContentPositions;

    // These three outlive the content page: an offer left open at the end of one page goes on at
    // the start of the next page's offer table. A new search's page-list pass clears them.
    // Inside an offer, from its cell to its price or not-available note.
    bool FReadingData = false;
    // Inside the article block.
    bool FWaitingShopNumber = false;
    // The offer's title, the details appended.
    std::u16string FTitle;
};

} // namespace ortelan
