/*
 * Writes each TShopItem property under a key of the same name: money as CurrencyToFixed4's text,
 * the currency kind by name, and availability as a JSON boolean. A caller may chain more keys onto
 * the returned object, as RunParse does with Page.
 */
#include "app/cli/ItemJson.h"

namespace ortelan::cli {

TJsonObject ItemJson(const TShopItem& item) {
    TJsonObject json;
    json.Add("Name", item.Name)
        .Add("Price", CurrencyToFixed4(item.Price))
        .Add("Discount", CurrencyToFixed4(item.Discount))
        .Add("CurrencyKind", CurrencyKindName(item.CurrencyKind))
        .Add("CurrencyName", item.CurrencyName())
        .Add("ProducerName", item.ProducerName)
        .Add("Scale", item.Scale)
        .Add("ShopName", item.ShopName)
        .Add("ShopURL", item.ShopURL)
        .Add("ShopNumber", item.ShopNumber)
        .Add("URL", item.URL)
        .AddBool("IsAvailable", item.IsAvailable);
    return json;
}

} // namespace ortelan::cli
