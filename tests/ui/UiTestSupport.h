#pragma once
// Offers, shops and event helpers the window tests share.

#include "engine/offers/ShopItems.h"
#include "plugins/ShopRegistry.h"

#include <QByteArray>
#include <QPoint>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class QWidget;

// Failed comparisons show QStrings as GoogleTest shows strings, not as lists of code units.
void PrintTo(const QString& AText, std::ostream* AOut);

namespace ortelan {
class TResultsGrid;
}

namespace ortelan::test {

struct TOffer {
    std::u16string Article{};
    std::u16string Title{};
    std::int64_t PriceCents = 0;
    TCurrencyKind Currency = TCurrencyKind::ckEUR;
    std::u16string Producer = u"IXO";
    std::u16string Scale = u"1:43";
    std::u16string Shop = u"Shop";
    std::u16string URL = u"https://shop.example/item";
    std::u16string ShopURL = u"https://shop.example/";
};

TShopItem MakeItem(const TOffer& AOffer);
// One batch, as the search control hands a page over.
void AppendBatch(TResultsGrid& AGrid, const std::vector<TOffer>& AOffers);

// Shops with these host names (display names in capitals), in this creation order.
std::vector<TShopPlugin> TestShops(const std::vector<std::u16string>& AHosts);

// Runs the event loop until ADone or ALimit; returns ADone().
bool PumpUntil(const std::function<bool()>& ADone,
               std::chrono::milliseconds ALimit = std::chrono::seconds(30));

void SendMouseMove(QWidget* AWidget, QPoint APos, Qt::MouseButtons AButtons = Qt::NoButton);

// A CSV file as a spreadsheet reads it under RFC 4180, strictly: UTF-8 after a byte-order mark,
// records ending in CR LF (the last one too), fields split at commas, a quoted field holding
// commas, line breaks and doubled quotes. Nothing when the bytes break any of these rules.
std::optional<std::vector<QStringList>> ReadCsv(const QByteArray& ABytes);

} // namespace ortelan::test
