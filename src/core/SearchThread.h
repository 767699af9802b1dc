#pragma once
// One shop searched for one phrase on a worker thread: the auxiliary pages for their cookies, the
// first result page through both passes, then every further page through the content pass, each
// page's offers handed to the main thread before the next page is loaded.

#include "core/MainThreadDispatcher.h"
#include "engine/plugin/PageParsers.h"
#include "engine/web/PageLoader.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace ortelan {

struct TSearchSettings {
    TPageLoaderSettings Loader;
    // The pause after each further result page, which keeps the program a polite client.
    std::chrono::milliseconds PagePause{100};
    // At most this many further result pages are asked of one shop, whatever its first page
    // offers: no real search comes near it, and a page listing thousands of pages cannot keep
    // a search going for hours.
    int MaxFurtherPages = 500;
    // How many shops are searched at once: 0 for every ticked shop side by side, 1 for one after
    // another. Shops share nothing, so side by side a search takes as long as its slowest shop.
    int ShopsAtOnce = 0;
};

// "%s" becomes AText and "%%" one percent sign; any other percent sequence throws
// std::invalid_argument. AText is inserted as it is, percent signs and all.
std::u16string FormatSearchURL(std::u16string_view AFormat, std::u16string_view AText);

class TSearchThread {
public:
    using TNotifyEvent = std::function<void(TSearchThread& Sender)>;

    // Created suspended; the plugin prepares the phrase here, once.
    TSearchThread(TPlugin& APlugin, std::u16string_view ASearchText,
                  IMainThreadDispatcher& ADispatcher, TSearchSettings ASettings = {});
    // Waits for the worker. Its owner destroys it only after OnTerminate has run.
    ~TSearchThread();
    TSearchThread(const TSearchThread&) = delete;
    TSearchThread& operator=(const TSearchThread&) = delete;

    // Throws when the worker thread cannot be started.
    void Start();
    // Returns at once. A page being loaded is abandoned at once (and not reported as a
    // failure); a page already loaded is still delivered; nothing further is asked.
    void Cancel();

    bool Canceled() const { return FCanceled.load(); }
    TPlugin& Plugin() const { return FPlugin; }
    const std::u16string& SearchText() const { return FSearchText; }

    // Read on the main thread during OnProcessResults: the page loaded last and its offers.
    const std::u16string& LastURL() const { return FPageLoader->LastURL(); }
    TShopItems& ResultItems() { return FContentParser->Items(); }

    // Read on the main thread in OnTerminate: why the search of the shop ended early.
    bool Failed() const { return FFailed; }
    const std::string& ErrorMessage() const { return FErrorMessage; }
    // How many further result pages the shop offered beyond MaxFurtherPages (not asked for).
    int PagesLeftOut() const { return FPagesLeftOut; }

    // Both run on the main thread while the worker waits.
    TNotifyEvent OnProcessResults;
    TNotifyEvent OnTerminate;

private:
    void Run();
    void Execute();
    void Deliver();
    void Fail(std::string_view AMessage);
    bool Terminated() const { return FTerminated.load(); }
    bool StopsAfterThisPage() const;

    TPlugin& FPlugin;
    const std::u16string FSearchText;
    IMainThreadDispatcher& FDispatcher;
    const TSearchSettings FSettings;
    // Before the loader, which watches FTerminated for as long as it lives.
    std::atomic<bool> FCanceled{false};
    std::atomic<bool> FTerminated{false};
    std::unique_ptr<TPageLoader> FPageLoader;
    std::unique_ptr<TPageListParser> FPageListParser;
    std::unique_ptr<TContentParser> FContentParser;
    bool FFailed = false;
    std::string FErrorMessage;
    int FPagesLeftOut = 0;
    std::thread FThread;
};

} // namespace ortelan
