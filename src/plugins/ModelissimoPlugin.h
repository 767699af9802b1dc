#pragma once
// Modelissimo: a German shop whose search pages come from its hosting provider's secure server;
// German pages in Windows-1252, prices in euros; each offer opens with an anchor named by a
// number.

#include "plugins/DiecastPlugin.h"
#include "plugins/RecogniserHelpers.h"

#include <cstdint>

namespace ortelan {

class TModelissimoPlugin final : public TDiecastPlugin {
public:
    // Scheme and host of the provider's secure server that serves the shop's search pages.
    static constexpr std::u16string_view SiteAddress = u"https://ssl.kundenserver.de";
    // The shop's own domain: its path segment on the secure server, its home page, its name.
    static constexpr std::u16string_view ShopDomain = u"modelissimo.de";
    // The shop links its detail pages with this Ident, whatever the search session's Ident is.
    static constexpr std::u16string_view DetailIdent = u"8249061737";

    // The search session's Ident is drawn at random, once for the plugin's life.
    TModelissimoPlugin();
    // A fixed Ident, so that the search address is known in advance.
    explicit TModelissimoPlugin(std::int32_t ASessionID);

    std::int32_t SessionID() const { return FSessionID; }

    int ColumnCount() const override { return 7; }
    std::u16string GetColumnName(int AIndex) const override;
    bool IsProducerColumn(int AIndex) const override { return AIndex == 3; }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckEUR; }
    std::u16string URLTemplate() const override;
    std::u16string ResourceName() const override { return u"MODELISSIMO.DE"; }
    std::u16string ResourceURL() const override;
    std::u16string UID() const override { return u"{43719ECE-512C-47AF-B3D0-FE91F0C7D670}"; }
    char16_t GetThousandSeparator() const override { return u' '; }
    char16_t GetDecimalSeparator() const override { return u','; }
    // The phrase's Windows-1252 bytes, percent-encoded (a space is "%20").
    std::u16string PrepareSearchText(std::u16string_view AText) const override;

    // The address of the detail page of article AArticle.
    static std::u16string DetailURL(std::int64_t AArticle);

    struct TTitleParts {
        std::u16string Name;
        std::u16string Producer;
        std::u16string Scale;
    };
    // "Minichamps Strassenfahrzeuge Porsche 911 Maßstab 1:43" → "Porsche 911", "Minichamps",
    // "1:43": the shop's category name separates producer and model. AText is the title as the
    // page text carries it, read in the ANSI code page (the "ß" of "Maßstab" arrives as "Я").
    static TTitleParts SplitTitle(std::u16string_view AText);

private:
    enum TContentPosition : std::uint8_t {
        cpNone,
        cpTitle,
        cpProducerName,
        cpScale,
        cpOldPrice,
        cpNewPrice,
        cpURL,
        cpShopNumber
    };
    enum TPageListPosition : std::uint8_t { ppNone, ppStartSpan, ppWaitingData, ppLink };

    // What has been stored for the current offer.
    using TContentPositions = plugin::TStateSet<TContentPosition>;

    void DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                       TPosition iEndPosition) override;
    void DoPageListText(TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) override;
    void DoContentBeforeParse(const void* Sender) override;
    void DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                      TPosition iEndPosition) override;
    void DoContentText(TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) override;

    void StartOffer(TAttributes Attributes);
    void OpenDivBlock(TAttributes Attributes);
    void TakeTitle(std::u16string_view AText);
    void TakeTitleDetail(std::u16string_view AText);
    void TakeArticle(std::u16string_view AText);

    // Page list, kept from one search to the next: where the recogniser is, and the address of
    // the last page-number link, added once its number has been read.
    TPageListPosition FPageListPosition = ppNone;
    std::u16string FPageLink;

    // Content: where the recogniser is in the current offer. The offer's number is its anchor's
    // (OfferNumber); the blocks of an offer whose number is below 0 are not read.
    TContentPosition FContentPosition = cpNone;
    TContentPositions FContentPositions;

    std::int32_t FSessionID = 0;
};

} // namespace ortelan
