#pragma once
// A whole search without the window, as `search` and `check-shops` run it: the search control
// over the shop list, the status line on standard error, and Ctrl-C (or a termination request)
// cancelling the search as the cancel button does.

#include "app/cli/Commands.h"
#include "core/SearchControl.h"
#include "plugins/ShopRegistry.h"

#include <ostream>
#include <string>
#include <vector>

namespace ortelan::cli {

// The exit status after Ctrl-C, as shells give a program that a SIGINT ended.
constexpr int ExitInterrupted = 130;

// Ticks only the named shops (by ID or display name); all of them when none is named. False,
// with a message naming the command, for a name that is no shop.
bool SelectShops(std::vector<TShopPlugin>& AShops, const std::vector<std::u16string>& ANames,
                 std::string_view ACommand, std::ostream& err);

class THeadlessSearch {
public:
    // AShops in list order, ticked as they are to be searched; AViews the result views beside
    // the status line. Both must outlive the search.
    THeadlessSearch(std::vector<TShopPlugin>& AShops, std::vector<TComponent*> AViews,
                    std::ostream& err, TSearchSettings ASettings = {});
    ~THeadlessSearch();
    THeadlessSearch(const THeadlessSearch&) = delete;
    THeadlessSearch& operator=(const THeadlessSearch&) = delete;

    // Searches for APhrase until every shop has ended. False when an interrupt cancelled it.
    bool Run(std::u16string_view APhrase);

    const TSearchControl& Control() const;
    // Each failed shop on standard error, "ortelan-cli: NAME: error".
    void ReportFailures() const;

private:
    struct TParts;
    std::unique_ptr<TParts> FParts;
};

} // namespace ortelan::cli
