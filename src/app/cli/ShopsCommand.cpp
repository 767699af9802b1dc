// ortelan-cli shops [--json]: the shops in shop-list order, the order a search visits them.

#include "app/cli/Commands.h"
#include "app/cli/JsonWriter.h"
#include "plugins/ShopRegistry.h"
#include "util/Utf16Text.h"

namespace ortelan::cli {

int RunShops(TCommandArgs args, std::ostream& out, std::ostream& err) {
    bool json = false;
    for (const std::string_view arg : args) {
        if (arg != "--json") {
            err << "Usage: ortelan-cli shops [--json]\n";
            return ExitUsage;
        }
        json = true;
    }
    for (const TShopPlugin& shop : CreateShopPluginsInListOrder()) {
        const TPlugin& plugin = *shop.Plugin;
        if (!json) {
            out << shop.ID << '\t' << ToUtf8(plugin.ResourceName()) << '\t'
                << ToUtf8(plugin.ResourceURL()) << '\n';
            continue;
        }
        out << TJsonObject()
                   .Add("ID", shop.ID)
                   .Add("ResourceName", plugin.ResourceName())
                   .Add("ResourceURL", plugin.ResourceURL())
                   .Add("URLTemplate", plugin.URLTemplate())
                   .Add("CurrencyKind", CurrencyKindName(plugin.CurrencyKind()))
                   .Add("UID", plugin.UID())
                   .Str()
            << '\n';
    }
    return ExitOk;
}

} // namespace ortelan::cli
