#include "plugins/uShopRegistry.h"

#include "plugins/uplgCKModelcars.h"
#include "plugins/uplgCarmodelItNew.h"
#include "plugins/uplgFoxtoys.h"
#include "plugins/uplgMiniKoleso.h"
#include "plugins/uplgModelCarWorld.h"
#include "plugins/uplgModelCarsHeritage.h"
#include "plugins/uplgModelissimo.h"
#include "plugins/uplgRitmonexx.h"
#include "plugins/uplgSattlerCollecting.h"
#include "plugins/uplgTacot.h"
#include "util/uText.h"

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
    TShopClass{"ModelCarWorld", Make<TMCWPlugin>},
    TShopClass{"SattlerCollecting", Make<TSattlerPlugin>},
    TShopClass{"CarmodelItNew", Make<TCarmodelNewPlugin>},
    TShopClass{"CKModelcars", Make<TCKModelcarsPlugin>},
    TShopClass{"Ritmonexx", Make<TRitmonexxPlugin>},
    TShopClass{"ModelCarsHeritage", Make<TMCHeritagePlugin>},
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
