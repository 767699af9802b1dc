#pragma once
// A shop item as one JSON object, with the keys of its properties.

#include "app/cli/JsonWriter.h"
#include "engine/offers/ShopItems.h"

namespace ortelan::cli {

TJsonObject ItemJson(const TShopItem& item);

} // namespace ortelan::cli
