/*
 * Checks the status-bar messages that TStatusBarView shows during a search. ClearView starts a
 * search and shows the start message with the phrase from OnGetSearchString. Each outermost
 * LockViewUpdate/UnlockViewUpdate pair shows one progress message with the count of items appended
 * inside it and the name from OnGetSearchResourceName. ShowFinalStatus shows the total, followed
 * by failed shops and pages left out when they are given. The fixture wires a recording bar that
 * keeps every text written to panel 0, so a test can compare the whole sequence of messages.
 */
#include "core/StatusBarView.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ortelan {
namespace {

// Records every text written to the bar; Panels lets a test report zero panels, and a write to any
// panel other than 0 fails the test.
struct TRecordingStatusBar : IStatusBar {
    int Panels = 1;
    std::vector<std::u16string> Texts;
    int PanelCount() const override { return Panels; }
    void SetPanelText(int AIndex, std::u16string_view AText) override {
        EXPECT_EQ(AIndex, 0);
        Texts.emplace_back(AText);
    }
};

class TStatusBarViewTest : public ::testing::Test {
protected:
    TStatusBarViewTest() {
        View.SetStatusBar(&Bar);
        // The phrase is read when the message is built, so a test can change Phrase before calling
        // ClearView; the sender must be the view itself.
        View.OnGetSearchString = [this](const void* Sender, std::u16string& AText) {
            EXPECT_EQ(Sender, &View);
            AText = Phrase;
        };
        View.OnGetSearchResourceName = [](const void*, std::u16string& AText) {
            AText = u"SHOP.EXAMPLE";
        };
    }

    // Appends offers items inside one lock pair, so the view shows one progress message with that
    // count when the lock is released.
    void Batch(int offers) {
        View.LockViewUpdate();
        for (int i = 0; i < offers; ++i) {
            View.AppendItemToView(TShopItem{});
        }
        View.UnlockViewUpdate();
    }

    TRecordingStatusBar Bar;
    TStatusBarView View;
    std::u16string Phrase = u"porsche 911";
};

// Three batches give three progress messages, each with its own batch's count rather than a
// running sum, and the final message sums them: 20 + 20 + 7 = 47.
TEST_F(TStatusBarViewTest, MessagesOfAWholeSearch) {
    View.ClearView();
    Batch(20);
    Batch(20);
    Batch(7);
    View.ShowFinalStatus(false);
    EXPECT_EQ(Bar.Texts, (std::vector<std::u16string>{
                             u"Поиск моделей по строке 'porsche 911'...",
                             u"Поиск продолжается... Найдено моделей на SHOP.EXAMPLE: 20",
                             u"Поиск продолжается... Найдено моделей на SHOP.EXAMPLE: 20",
                             u"Поиск продолжается... Найдено моделей на SHOP.EXAMPLE: 7",
                             u"Поиск завершён. Всего найдено моделей: 47",
                         }));
}

// The final message uses the total at the time of the call and can be shown again without
// resetting it; failed shops follow the total after a prefix, joined by a separator.
TEST_F(TStatusBarViewTest, CancelledAndFailedShopsAreNamed) {
    View.ClearView();
    Batch(3);
    View.ShowFinalStatus(true);
    EXPECT_EQ(Bar.Texts.back(), u"Поиск прерван. Всего найдено моделей: 3");
    const std::u16string failed[] = {u"FOXTOYS.CZ", u"TACOT.COM"};
    View.ShowFinalStatus(false, failed);
    EXPECT_EQ(Bar.Texts.back(),
              u"Поиск завершён. Всего найдено моделей: 3; ошибки: FOXTOYS.CZ, TACOT.COM");
}

// An empty batch still shows a progress message, an inner lock pair neither shows nor counts until
// the outer one closes, and ClearView resets the total for the next search.
TEST_F(TStatusBarViewTest, EmptyBatchNestedBatchesAndANewSearch) {
    View.ClearView();
    Batch(0);
    EXPECT_EQ(Bar.Texts.back(), u"Поиск продолжается... Найдено моделей на SHOP.EXAMPLE: 0");
    View.LockViewUpdate();
    View.LockViewUpdate();
    View.AppendItemToView(TShopItem{});
    View.UnlockViewUpdate(); // nested: nothing shown, nothing summed
    // Two texts so far: the start message and the empty batch's progress message.
    EXPECT_EQ(Bar.Texts.size(), 2u);
    View.UnlockViewUpdate();
    // The outer unlock counts the item that was appended inside the inner pair.
    EXPECT_EQ(View.TotalItemCount(), 1);
    View.ClearView();
    Batch(2);
    View.ShowFinalStatus(false);
    EXPECT_EQ(Bar.Texts.back(), u"Поиск завершён. Всего найдено моделей: 2");
}

// The phrase is inserted as it stands, so format markers in it are not expanded a second time.
TEST_F(TStatusBarViewTest, PlaceholdersInThePhraseShowAsTyped) {
    Phrase = u"100%d %s";
    View.ClearView();
    EXPECT_EQ(Bar.Texts.back(), u"Поиск моделей по строке '100%d %s'...");
}

// The window's translation replaces every text; the placeholders are filled the same way.
TEST_F(TStatusBarViewTest, AnotherTableOfTextsReplacesEveryMessage) {
    // Start and Progress take %s/%d markers, Final joins the cancelled or completed word with the
    // total, and PagesLeftOut takes the page limit before the list of shops.
    View.SetTexts({.Start = u"Searching for '%s'...",
                   .Progress = u"Found on %s: %d",
                   .Final = u"%s. Found in all: %d",
                   .Canceled = u"Stopped",
                   .Completed = u"Finished",
                   .FailedShopsPrefix = u"; errors: ",
                   .ShopsSeparator = u" / ",
                   .PagesLeftOut = u"; only %d pages: "});
    // A marker in the phrase must still come out as typed under the replaced table.
    Phrase = u"%d";
    View.ClearView();
    Batch(4);
    View.ShowFinalStatus(true);
    const std::u16string shops[] = {u"FOXTOYS.CZ", u"TACOT.COM"};
    // The same list is passed as failed shops and as shops with pages left out, with a limit of
    // 500 pages, so both tails appear in order.
    View.ShowFinalStatus(false, shops, shops, 500);
    EXPECT_EQ(Bar.Texts,
              (std::vector<std::u16string>{
                  u"Searching for '%d'...",
                  u"Found on SHOP.EXAMPLE: 4",
                  u"Stopped. Found in all: 4",
                  u"Finished. Found in all: 4; errors: FOXTOYS.CZ / TACOT.COM; only 500 pages: "
                  u"FOXTOYS.CZ / TACOT.COM",
              }));
    // The program's own texts are the default, as the command-line tool prints them.
    EXPECT_EQ(TStatusBarView().Texts().Completed, u"Поиск завершён");
}

// Without a bar or handlers, ClearView and a batch still count; a bar that reports zero panels
// gets no text; once a bar is set, the start message has an empty phrase because no handler fills
// it.
TEST(StatusBarView, WithoutABarOrHandlersMessagesAreDroppedAndCountingGoesOn) {
    TStatusBarView view;
    view.ClearView();
    view.LockViewUpdate();
    view.AppendItemToView(TShopItem{});
    view.UnlockViewUpdate();
    EXPECT_EQ(view.TotalItemCount(), 1);
    TRecordingStatusBar noPanels;
    noPanels.Panels = 0;
    view.SetStatusBar(&noPanels);
    view.ShowFinalStatus(false);
    EXPECT_TRUE(noPanels.Texts.empty());
    TRecordingStatusBar bar;
    view.SetStatusBar(&bar);
    view.ClearView();
    EXPECT_EQ(bar.Texts.back(), u"Поиск моделей по строке ''...");
}

} // namespace
} // namespace ortelan
