/*
 * Helpers for the UI tests: they turn offer descriptions into shop items and grid rows, fill a
 * results grid in one locked batch, build test shop plugins from host names, pump the Qt event
 * loop until a condition holds, and send synthetic mouse moves. ReadCsv is a strict CSV parser
 * used to check CsvBytes output by round trip. It rejects anything that lacks the byte order mark,
 * is not valid UTF-8, has a record that does not end in CR LF, or has a stray quote. PrintTo lets
 * GoogleTest failure messages show QString values.
 */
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
    // PriceCents is in hundredths, so it is multiplied by Scale / 100. The row-export tests show
    // 123450 cents coming out as 1234.50, the same text raw 12345000 gives.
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
    // Every append of the batch sits between LockViewUpdate and UnlockViewUpdate.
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
        // Each plugin is registered under the UTF-8 form of its host and serves a test shop with
        // that host.
        shops.push_back({ToUtf8(host), std::make_unique<TTestShopPlugin>(TTestShop{.Host = host})});
    }
    return shops;
}

// The loop lets Qt run events for up to 20 ms, then sleeps 5 ms, until ADone holds or the deadline
// passes. The last processEvents runs events that were posted just before the loop stopped, which
// happens even when ALimit is zero. The result comes from ADone, not from whether time ran out.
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
    // A move reports no button of its own; AButtons are the buttons held during the move.
    // sendEvent delivers the event at once, so the stack event outlives its use.
    QMouseEvent event(QEvent::MouseMove, APos, AWidget->mapToGlobal(APos), Qt::NoButton, AButtons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(AWidget, &event);
}

std::optional<std::vector<QStringList>> ReadCsv(const QByteArray& ABytes) {
    const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");
    if (!ABytes.startsWith(bom)) {
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(ABytes.mid(bom.size()));
    // Invalid UTF-8 decodes to replacement characters, so encoding the text again no longer gives
    // the same bytes.
    if (text.toUtf8() != ABytes.mid(bom.size())) {
        return std::nullopt; // not UTF-8
    }
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        if (text[i] == u'"') { // a quoted field, up to its closing quote
            ++i;
            while (true) {
                if (i >= size) {
                    return std::nullopt; // never closed
                }
                if (text[i] == u'"') {
                    // A doubled quote inside a quoted field stands for one quote character.
                    if (i + 1 < size && text[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            // A comma, CR or LF ends an unquoted field, and an immediate delimiter yields an empty
            // field.
            while (i < size && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n') {
                if (text[i] == u'"') {
                    return std::nullopt; // a quote inside an unquoted field
                }
                field += text[i++];
            }
        }
        record << field;
        field.clear();
        // If a comma is the last character, the empty field after it could never be followed by CR
        // LF.
        if (i < size && text[i] == u',') {
            ++i;
            if (i == size) {
                return std::nullopt; // a record must end in CR LF
            }
            continue;
        }
        // At the end of the text, mid returns fewer than two characters, so the comparison fails.
        if (text.mid(i, 2) == QStringLiteral("\r\n")) {
            records.push_back(record);
            record.clear();
            i += 2;
            continue;
        }
        // This also rejects a closing quote followed by any other character, as in "a"b.
        return std::nullopt; // a bare CR or LF, or no line end at the end
    }
    if (!record.isEmpty()) {
        return std::nullopt;
    }
    // Text that holds nothing after the byte order mark gives an empty list of records.
    return records;
}

} // namespace ortelan::test
