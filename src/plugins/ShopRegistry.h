#pragma once
// The shops the program knows, created in the fixed order of the window's start-up.

#include "engine/plugin/Plugin.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ortelan {

struct TShopPlugin {
    std::string ID; // the shop's name in the command-line tool, e.g. "CKModelcars"
    std::unique_ptr<TPlugin> Plugin;
};

// One new plugin per shop, in creation order.
std::vector<TShopPlugin> CreateShopPlugins();

// The same shops in shop-list order: by display name, ascending, as the window lists them and a
// search visits them.
std::vector<TShopPlugin> CreateShopPluginsInListOrder();

// The shop whose ID or display name equals idOrName without regard to letter case, or null.
const TShopPlugin* FindShop(const std::vector<TShopPlugin>& shops, std::u16string_view idOrName);

} // namespace ortelan
