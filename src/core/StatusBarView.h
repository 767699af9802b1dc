#pragma once
// The second result view: counts the offers and writes the progress of a search into the first
// panel of a status bar.

#include "engine/offers/ShopItems.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace ortelan {

// Where status texts go: the window's status bar, or standard error in the command-line tool.
class IStatusBar {
public:
    virtual ~IStatusBar() = default;
    virtual int PanelCount() const = 0;
    virtual void SetPanelText(int AIndex, std::u16string_view AText) = 0;
};

// The status line's texts: formats whose "%s" and "%d" the view fills. The defaults are the
// program's own (Russian) texts, which the command-line tool prints; the window gives its
// translation.
struct TStatusTexts {
    std::u16string Start = u"Поиск моделей по строке '%s'...";                    // %s: the phrase
    std::u16string Progress = u"Поиск продолжается... Найдено моделей на %s: %d"; // shop, batch
    std::u16string Final = u"%s. Всего найдено моделей: %d"; // %s: Canceled or Completed
    std::u16string Canceled = u"Поиск прерван";
    std::u16string Completed = u"Поиск завершён";
    std::u16string FailedShopsPrefix = u"; ошибки: ";
    std::u16string ShopsSeparator = u", ";
    std::u16string PagesLeftOut = u"; загружены только первые %d страниц: "; // %d: the limit
};

// Asked for a text; the handler fills AText.
using TGetTextEvent = std::function<void(const void* Sender, std::u16string& AText)>;

// Placed, so that it reports each page as it arrives, whichever shop it comes from.
class TStatusBarView : public TComponent, public IShopItemsView, public IShopPlacedView {
public:
    IStatusBar* StatusBar() const { return FStatusBar; }
    void SetStatusBar(IStatusBar* AValue) { FStatusBar = AValue; }

    TGetTextEvent OnGetSearchString;
    TGetTextEvent OnGetSearchResourceName;

    void AppendItemToView(const TShopItem& AItem) override;
    void ClearView() override;
    void LockViewUpdate() override;
    void UnlockViewUpdate() override;
    // Where a batch goes does not matter to a count.
    void SetBatchShopPlace(int) override {}

    // "Поиск прерван" or "Поиск завершён" with the total. Shops whose search failed are named
    // after it, so a failure is never reported as a plain success; so are shops of which only
    // the first AMaxPages further pages were asked for.
    void ShowFinalStatus(bool ACanceled, std::span<const std::u16string> AFailedShops = {},
                         std::span<const std::u16string> AShopsWithPagesLeftOut = {},
                         int AMaxPages = 0);

    int TotalItemCount() const { return FTotalItemCount; }

    const TStatusTexts& Texts() const { return FTexts; }
    void SetTexts(TStatusTexts ATexts) { FTexts = std::move(ATexts); }

private:
    void SetStatusText(std::u16string_view AText);
    std::u16string GetSearchString() const;
    std::u16string GetSearchResourceName() const;

    TStatusTexts FTexts;
    IStatusBar* FStatusBar = nullptr;
    int FItemCount = 0;
    int FTotalItemCount = 0;
    int FLockCount = 0;
};

} // namespace ortelan
