// ortelan-cli parse --shop ID [--pass content|pagelist] FILE...: one page parser of a shop's
// plugin over page files, in order, through one plugin instance, so state the plugin keeps from
// page to page carries over as in a search.

#include "app/cli/Commands.h"
#include "app/cli/ItemJson.h"
#include "engine/plugin/PageParsers.h"
#include "plugins/ShopRegistry.h"
#include "util/PageText.h"
#include "util/Utf16Text.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace ortelan::cli {

namespace {

constexpr std::string_view Usage =
    "Usage: ortelan-cli parse --shop ID [--pass content|pagelist] FILE...\n";

// PageList false selects the content pass, which is also what runs when --pass is absent.
struct TParseOptions {
    std::string Shop;
    bool PageList = false;
    std::vector<std::string> Files;
};

// A later --shop or --pass overrides an earlier one. An option missing its value, such as a
// trailing --shop, falls to the starts_with test and fails. Both a shop and at least one file are
// required.
bool ParseOptions(TCommandArgs args, TParseOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--shop" && i + 1 < args.size()) {
            options.Shop = args[++i];
        } else if (args[i] == "--pass" && i + 1 < args.size()) {
            const std::string_view pass = args[++i];
            if (pass != "content" && pass != "pagelist") {
                return false;
            }
            options.PageList = pass == "pagelist";
        } else if (args[i].starts_with("--")) {
            return false;
        } else {
            options.Files.emplace_back(args[i]);
        }
    }
    return !options.Shop.empty() && !options.Files.empty();
}

// Reads the whole file in binary mode, so the bytes reach BytesToLines unchanged; returns false
// only when the file does not open.
bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    bytes = content.str();
    return true;
}

} // namespace

// Both parsers and the plugin are reused for every file, in the given order. Page numbers count
// files from zero: for a.html b.html the objects carry Page 0 and 1. An unreadable file stops the
// run with status 2, after the earlier files' lines have been printed.
int RunParse(TCommandArgs args, std::ostream& out, std::ostream& err) {
    TParseOptions options;
    if (!ParseOptions(args, options)) {
        err << Usage;
        return ExitUsage;
    }
    const std::vector<TShopPlugin> shops = CreateShopPlugins();
    const TShopPlugin* shop = FindShop(shops, FromUtf8(options.Shop));
    if (shop == nullptr) {
        err << "ortelan-cli parse: unknown shop '" << options.Shop << "' (see ortelan-cli shops)\n";
        return ExitUsage;
    }
    TPageListParser pageListParser;
    TContentParser contentParser;
    for (std::size_t page = 0; page < options.Files.size(); ++page) {
        std::string bytes;
        if (!ReadFile(options.Files[page], bytes)) {
            err << "ortelan-cli parse: cannot read " << options.Files[page] << '\n';
            return ExitFailed;
        }
        const TStringList lines = BytesToLines(bytes);
        const auto pageNumber = static_cast<std::int64_t>(page);
        // Each page-list URL is a line of its own; content items take the item shape with Page
        // appended last.
        if (options.PageList) {
            pageListParser.Execute(*shop->Plugin, lines);
            for (const std::u16string& url : pageListParser.Items()) {
                out << TJsonObject().Add("Page", pageNumber).Add("URL", url).Str() << '\n';
            }
            continue;
        }
        contentParser.Execute(*shop->Plugin, lines);
        for (int i = 0; i < contentParser.Items().Count(); ++i) {
            out << ItemJson(contentParser.Items().Items(i)).Add("Page", pageNumber).Str() << '\n';
        }
    }
    return ExitOk;
}

} // namespace ortelan::cli
