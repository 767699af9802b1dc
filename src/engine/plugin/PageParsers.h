#pragma once
// The page parsers: one pass of one plugin over the lines of one loaded page. The page-list
// parser yields the further result pages, the content parser the page's offers.

#include "engine/offers/ShopItems.h"
#include "engine/plugin/Plugin.h"
#include "util/StringList.h"

#include <memory>

namespace ortelan {

class TWebHTMLScan;

class TParser {
public:
    TParser();
    virtual ~TParser();
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    // Runs the pass of APlugin over AText. The plugin is bound to the scanner only for this call
    // (also when the scanner or the plugin throws); on an error the result stays empty.
    void Execute(TPlugin& APlugin, const TStringList& AText);

protected:
    virtual void CollectResults(TPlugin& APlugin) = 0;
    virtual void AttachPlugin(TPlugin& APlugin) = 0;
    void DetachPlugin();
    virtual void ClearResults() = 0;

    TWebHTMLScan& Scanner() { return *FScanner; }

private:
    std::unique_ptr<TWebHTMLScan> FScanner;
};

class TPageListParser : public TParser {
public:
    // The further result pages the plugin found, in its order.
    const TStringList& Items() const { return FItems; }

protected:
    void CollectResults(TPlugin& APlugin) override;
    void AttachPlugin(TPlugin& APlugin) override;
    void ClearResults() override { FItems.Clear(); }

private:
    TStringList FItems;
};

class TContentParser : public TParser {
public:
    // The offers of the page parsed last; they live until the next Execute.
    TShopItems& Items() { return FItems; }
    const TShopItems& Items() const { return FItems; }

protected:
    void CollectResults(TPlugin& APlugin) override;
    void AttachPlugin(TPlugin& APlugin) override;
    void ClearResults() override { FItems.Clear(); }

private:
    TShopItems FItems;
};

} // namespace ortelan
