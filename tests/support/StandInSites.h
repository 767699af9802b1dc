#pragma once
// The stand-in shops' pages as one table: which fixture page each shop serves at which address.
// The offline demo and the end-to-end suite over all shops serve the same table, so what the
// demo shows is what the suite checks.

#include "engine/offers/ShopItems.h"
#include "engine/plugin/Plugin.h"
#include "support/StandInShops.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ortelan::test {

struct TStandInSite {
    std::string Host;
    std::string Target; // exact, or a pattern with "*" (the first result page for any phrase)
    std::string Shop;   // the fixture folder, which is also the shop's ID in lower case
    std::string File;
};

// Reads "HOST TARGET SHOP/FILE" lines separated by tabs; blank lines and lines starting with
// "#" are skipped. Throws std::runtime_error naming the line for anything else.
std::vector<TStandInSite> ReadStandInSites(const std::filesystem::path& path);

// tests/fixtures/standin-sites.tsv.
std::filesystem::path StandInSitesPath();

// Every host of the table, once each, in the table's order.
std::vector<std::string> StandInHosts(const std::vector<TStandInSite>& sites);

// The table's entry whose page answered the request; nullptr for anything else (a 404, a page
// set by a test).
const TStandInSite* ServedStandInSite(const std::vector<TStandInSite>& ASites,
                                      const TReceivedRequest& ARequest);

// What a search should have shown for the pages the stand-ins were asked for: the shops in
// shop-list order, each shop's pages in the order they were asked for, however the shops'
// requests interleaved; each read by one plugin (APluginFor gives it by fixture folder),
// available offers only, an offer without a link given the address of its page. Auxiliary pages
// and pages that were answered with a failure give nothing.
std::vector<TShopItem>
ExpectedStandInItems(const std::vector<TReceivedRequest>& ARequests,
                     const std::vector<TStandInSite>& ASites,
                     const std::function<TPlugin*(std::string_view)>& APluginFor);

// Serves every page of the table from the fixtures folder.
void ServeStandInSites(TStandInShops& shops, const std::vector<TStandInSite>& sites);

} // namespace ortelan::test
