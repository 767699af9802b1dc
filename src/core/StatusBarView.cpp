/*
 * Counts offers and writes the search's progress as status text. ClearView resets the total and
 * shows the Start text with the phrase. Each outermost Lock/Unlock batch adds its appended offers
 * to the total and shows the Progress text with the shop name. ShowFinalStatus shows the total,
 * then the failed shops and the shops cut at the page limit. The phrase and the shop name come
 * from the two handlers.
 */
#include "core/StatusBarView.h"

namespace ortelan {

namespace {

// Fills the message's "%s" with text and "%d" with number; what is inserted is never read as a
// placeholder again, so a phrase holding "%d" shows as typed.
std::u16string FormatMessage(std::u16string_view format, std::u16string_view text, int number = 0) {
    std::u16string message;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A '%' at the end, or before any letter other than s or d, is copied as it stands.
        // Example: "50% %s" with "x" gives "50% x".
        const bool placeholder = format[i] == u'%' && i + 1 < format.size();
        if (placeholder && format[i + 1] == u's') {
            message += text;
            ++i;
        } else if (placeholder && format[i + 1] == u'd') {
            // When no number is passed, %d becomes "0".
            const std::string digits = std::to_string(number);
            message.append(digits.begin(), digits.end());
            ++i;
        } else {
            message += format[i];
        }
    }
    return message;
}

// "; PREFIX: A, B" after the message, nothing when no shop is named.
void AppendShopNames(std::u16string& message, std::u16string_view prefix,
                     std::u16string_view separator, std::span<const std::u16string> shops) {
    if (shops.empty()) {
        return;
    }
    message += prefix;
    for (std::size_t i = 0; i < shops.size(); ++i) {
        // Example: prefix "; P: " with shops A and B gives "; P: A, B".
        message += (i == 0 ? std::u16string_view{} : separator);
        message += shops[i];
    }
}

} // namespace

void TStatusBarView::AppendItemToView(const TShopItem&) {
    ++FItemCount;
}

void TStatusBarView::ClearView() {
    FTotalItemCount = 0;
    SetStatusText(FormatMessage(FTexts.Start, GetSearchString()));
}

void TStatusBarView::LockViewUpdate() {
    ++FLockCount;
    // The counter is reset at every lock, so it counts the appends made since the latest one.
    FItemCount = 0;
}

void TStatusBarView::UnlockViewUpdate() {
    --FLockCount;
    if (FLockCount != 0) {
        return;
    }
    // Only the outermost unlock reaches this point, adding the batch to the total once.
    FTotalItemCount += FItemCount;
    SetStatusText(FormatMessage(FTexts.Progress, GetSearchResourceName(), FItemCount));
}

void TStatusBarView::ShowFinalStatus(bool ACanceled, std::span<const std::u16string> AFailedShops,
                                     std::span<const std::u16string> AShopsWithPagesLeftOut,
                                     int AMaxPages) {
    std::u16string message = FormatMessage(
        FTexts.Final, ACanceled ? FTexts.Canceled : FTexts.Completed, FTotalItemCount);
    AppendShopNames(message, FTexts.FailedShopsPrefix, FTexts.ShopsSeparator, AFailedShops);
    // The prefix is built from its own format, with %d filled by AMaxPages.
    AppendShopNames(message, FormatMessage(FTexts.PagesLeftOut, {}, AMaxPages),
                    FTexts.ShopsSeparator, AShopsWithPagesLeftOut);
    SetStatusText(message);
}

void TStatusBarView::SetStatusText(std::u16string_view AText) {
    // With no status bar, or one without panels, the text is dropped.
    if (FStatusBar != nullptr && FStatusBar->PanelCount() > 0) {
        FStatusBar->SetPanelText(0, AText);
    }
}

std::u16string TStatusBarView::GetSearchString() const {
    std::u16string text;
    // Without a handler the text is empty.
    if (OnGetSearchString) {
        OnGetSearchString(this, text);
    }
    return text;
}

std::u16string TStatusBarView::GetSearchResourceName() const {
    std::u16string text;
    if (OnGetSearchResourceName) {
        OnGetSearchResourceName(this, text);
    }
    return text;
}

} // namespace ortelan
