#include "ui/UiTestSupport.h"

#include "core/TestShopPlugin.h"
#include "ui/ResultsGrid.h"
#include "util/Utf16Text.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <thread>

void PrintTo(const QString& AText, std::ostream* AOut) {
    // As GoogleTest prints a std::string: control characters escaped, and the text itself when
    // it holds none.
    *AOut << ::testing::PrintToString(AText.toStdString());
}

namespace ortelan::test {

TShopItem MakeItem(const TOffer& AOffer) {
    TShopItem item;
    item.IsAvailable = true;
    item.ShopNumber = AOffer.Article;
    item.Name = AOffer.Title;
    item.Price = TCurrency::FromRaw(AOffer.PriceCents * (TCurrency::Scale / 100));
    item.CurrencyKind = AOffer.Currency;
    item.ProducerName = AOffer.Producer;
    item.Scale = AOffer.Scale;
    item.ShopName = AOffer.Shop;
    item.URL = AOffer.URL;
    item.ShopURL = AOffer.ShopURL;
    return item;
}

void AppendBatch(TResultsGrid& AGrid, const std::vector<TOffer>& AOffers) {
    AGrid.LockViewUpdate();
    for (const TOffer& offer : AOffers) {
        AGrid.AppendItemToView(MakeItem(offer));
    }
    AGrid.UnlockViewUpdate();
}

std::vector<TShopPlugin> TestShops(const std::vector<std::u16string>& AHosts) {
    std::vector<TShopPlugin> shops;
    shops.reserve(AHosts.size());
    for (const std::u16string& host : AHosts) {
        shops.push_back({ToUtf8(host), std::make_unique<TTestShopPlugin>(TTestShop{.Host = host})});
    }
    return shops;
}

bool PumpUntil(const std::function<bool()>& ADone, std::chrono::milliseconds ALimit) {
    const auto deadline = std::chrono::steady_clock::now() + ALimit;
    while (!ADone() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    QCoreApplication::processEvents();
    return ADone();
}

void SendMouseMove(QWidget* AWidget, QPoint APos, Qt::MouseButtons AButtons) {
    QMouseEvent event(QEvent::MouseMove, APos, AWidget->mapToGlobal(APos), Qt::NoButton, AButtons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(AWidget, &event);
}

} // namespace ortelan::test
