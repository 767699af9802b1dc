#include "plugins/ShopRegistry.h"

#include "plugins/CKModelcarsPlugin.h"
#include "plugins/CarmodelItNewPlugin.h"
#include "plugins/FoxtoysPlugin.h"
#include "plugins/MiniKolesoPlugin.h"
#include "plugins/ModelCarWorldPlugin.h"
#include "plugins/ModelCarsHeritagePlugin.h"
#include "plugins/ModelissimoPlugin.h"
#include "plugins/RitmonexxPlugin.h"
#include "plugins/SattlerCollectingPlugin.h"
#include "plugins/TacotPlugin.h"
#include "util/Utf16Text.h"

#include <algorithm>
#include <array>

namespace ortelan {

namespace {

template <typename TShop> std::unique_ptr<TPlugin> Make() {
    return std::make_unique<TShop>();
}

struct TShopClass {
    std::string_view ID;
    std::unique_ptr<TPlugin> (*Create)();
};

// Creation order of the window's start-up; a shop not built yet is simply absent.
constexpr std::array ShopClasses{
    TShopClass{"Modelissimo", Make<TModelissimoPlugin>},
    TShopClass{"ModelCarWorld", Make<TModelCarWorldPlugin>},
    TShopClass{"SattlerCollecting", Make<TSattlerCollectingPlugin>},
    TShopClass{"CarmodelItNew", Make<TCarmodelItNewPlugin>},
    TShopClass{"CKModelcars", Make<TCKModelcarsPlugin>},
    TShopClass{"Ritmonexx", Make<TRitmonexxPlugin>},
    TShopClass{"ModelCarsHeritage", Make<TModelCarsHeritagePlugin>},
    TShopClass{"Foxtoys", Make<TFoxtoysPlugin>},
    TShopClass{"Tacot", Make<TTacotPlugin>},
    TShopClass{"MiniKoleso", Make<TMiniKolesoPlugin>},
};

bool LessByResourceName(const TShopPlugin& a, const TShopPlugin& b) {
    return LowerAsciiCopy(a.Plugin->ResourceName()) < LowerAsciiCopy(b.Plugin->ResourceName());
}

} // namespace

std::vector<TShopPlugin> CreateShopPlugins() {
    std::vector<TShopPlugin> shops;
    shops.reserve(ShopClasses.size());
    for (const TShopClass& shopClass : ShopClasses) {
        shops.push_back({std::string(shopClass.ID), shopClass.Create()});
    }
    return shops;
}

std::vector<TShopPlugin> CreateShopPluginsInListOrder() {
    std::vector<TShopPlugin> shops = CreateShopPlugins();
    std::stable_sort(shops.begin(), shops.end(), LessByResourceName);
    return shops;
}

const TShopPlugin* FindShop(const std::vector<TShopPlugin>& shops, std::u16string_view idOrName) {
    for (const TShopPlugin& shop : shops) {
        if (SameText(FromAscii(shop.ID), idOrName) ||
            SameText(shop.Plugin->ResourceName(), idOrName)) {
            return &shop;
        }
    }
    return nullptr;
}

} // namespace ortelan
