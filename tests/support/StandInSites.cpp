#include "support/StandInSites.h"

#include "plugins/ShopRegistry.h"
#include "support/PluginTestKit.h"
#include "util/Utf16Text.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ortelan::test {

namespace {

// Foxtoys' language page: loaded before the results, never parsed.
constexpr std::string_view AuxiliaryPageFile = "language-page.html";

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) {
        fields.push_back(field);
    }
    return fields;
}

TStandInSite ParseSiteLine(const std::string& line, int number) {
    const std::vector<std::string> fields = SplitTabs(line);
    const std::size_t slash = fields.size() == 3 ? fields[2].find('/') : std::string::npos;
    if (fields.size() != 3 || fields[0].empty() || !fields[1].starts_with('/') ||
        slash == std::string::npos || slash == 0 || slash + 1 == fields[2].size()) {
        throw std::runtime_error("stand-in sites, line " + std::to_string(number) +
                                 ": expected HOST<TAB>/TARGET<TAB>SHOP/FILE");
    }
    return {fields[0], fields[1], fields[2].substr(0, slash), fields[2].substr(slash + 1)};
}

} // namespace

std::vector<TStandInSite> ReadStandInSites(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::vector<TStandInSite> sites;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        sites.push_back(ParseSiteLine(line, number));
    }
    return sites;
}

std::filesystem::path StandInSitesPath() {
    return std::filesystem::path(ORTELAN_FIXTURES_DIR) / "standin-sites.tsv";
}

std::vector<std::string> StandInHosts(const std::vector<TStandInSite>& sites) {
    std::vector<std::string> hosts;
    for (const TStandInSite& site : sites) {
        if (std::find(hosts.begin(), hosts.end(), site.Host) == hosts.end()) {
            hosts.push_back(site.Host);
        }
    }
    return hosts;
}

const TStandInSite* ServedStandInSite(const std::vector<TStandInSite>& ASites,
                                      const TReceivedRequest& ARequest) {
    if (ARequest.Source.empty()) {
        return nullptr;
    }
    for (const TStandInSite& site : ASites) {
        if (FixturePath(site.Shop, site.File) == ARequest.Source) {
            return &site;
        }
    }
    return nullptr;
}

std::vector<TShopItem>
ExpectedStandInItems(const std::vector<TReceivedRequest>& ARequests,
                     const std::vector<TStandInSite>& ASites,
                     const std::function<TPlugin*(std::string_view)>& APluginFor) {
    // Shops side by side ask their pages in any interleaving; the views see them in list order.
    std::vector<std::string> listOrder;
    for (const TShopPlugin& shop : CreateShopPluginsInListOrder()) {
        std::string folder = shop.ID;
        std::transform(folder.begin(), folder.end(), folder.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        listOrder.push_back(std::move(folder));
    }
    const auto place = [&](const TReceivedRequest& request) {
        const TStandInSite* site = ServedStandInSite(ASites, request);
        const auto found = std::find(listOrder.begin(), listOrder.end(),
                                     site == nullptr ? std::string() : site->Shop);
        return found - listOrder.begin();
    };
    std::vector<TReceivedRequest> requests = ARequests;
    std::stable_sort(
        requests.begin(), requests.end(),
        [&](const TReceivedRequest& a, const TReceivedRequest& b) { return place(a) < place(b); });

    std::vector<TShopItem> expected;
    for (const TReceivedRequest& request : requests) {
        const TStandInSite* site = ServedStandInSite(ASites, request);
        if (site == nullptr || request.Failure != TFailure::None ||
            site->File == AuxiliaryPageFile) {
            continue;
        }
        TPlugin* plugin = APluginFor(site->Shop);
        if (plugin == nullptr) {
            throw std::runtime_error("no plugin for the stand-in shop " + site->Shop);
        }
        const std::u16string pageURL =
            FromAscii(request.Scheme + "://" + request.Host + request.Target);
        for (TShopItem item : ParseContent(*plugin, FixtureLines(site->Shop, site->File))) {
            if (!item.IsAvailable) {
                continue;
            }
            if (item.URL.empty()) {
                item.URL = pageURL;
            }
            expected.push_back(std::move(item));
        }
    }
    return expected;
}

void ServeStandInSites(TStandInShops& shops, const std::vector<TStandInSite>& sites) {
    for (const TStandInSite& site : sites) {
        shops.SetPageFromFile(site.Host, site.Target, FixturePath(site.Shop, site.File));
    }
}

} // namespace ortelan::test
