/*
 * Runs one shop's search on its own worker thread and reports back to the main thread through the
 * dispatcher. Start launches Run, which calls Execute and turns any exception into a failure
 * unless the search was cancelled, then runs OnTerminate through Synchronize. Execute loads the
 * auxiliary pages, then the first result page through both parsers, then at most MaxFurtherPages
 * further pages through the content parser. After each page it calls Deliver, which hands the
 * offers over before the next page loads. Cancel only sets atomic flags, which the loader and the
 * loops poll.
 */
#include "core/SearchThread.h"

#include "util/Utf16Text.h"

#include <algorithm>
#include <stdexcept>

namespace ortelan {

// Example: format "q=%s&p=%%" with "abc" gives "q=abc&p=%". A lone '%' at the very end sees '\0'
// as its next character and throws.
std::u16string FormatSearchURL(std::u16string_view AFormat, std::u16string_view AText) {
    std::u16string result;
    result.reserve(AFormat.size() + AText.size());
    for (std::size_t i = 0; i < AFormat.size(); ++i) {
        if (AFormat[i] != u'%') {
            result += AFormat[i];
            continue;
        }
        const char16_t next = i + 1 < AFormat.size() ? AFormat[i + 1] : u'\0';
        if (next == u's') {
            result += AText;
        } else if (next == u'%') {
            result += u'%';
        } else {
            throw std::invalid_argument("Format '" + ToUtf8(AFormat) +
                                        "' invalid or incompatible with argument");
        }
        // Skips the character after the percent sign, which the branch above has already used.
        ++i;
    }
    return result;
}

TSearchThread::TSearchThread(TPlugin& APlugin, std::u16string_view ASearchText,
                             IMainThreadDispatcher& ADispatcher, TSearchSettings ASettings)
    : FPlugin(APlugin), FSearchText(APlugin.PrepareSearchText(ASearchText)),
      FDispatcher(ADispatcher), FSettings(std::move(ASettings)),
      FPageLoader(std::make_unique<TPageLoader>(FSettings.Loader, &FTerminated)),
      FPageListParser(std::make_unique<TPageListParser>()),
      FContentParser(std::make_unique<TContentParser>()) {}

TSearchThread::~TSearchThread() {
    // The join has to come before the resets, because the worker uses the loader and both parsers
    // until it returns.
    if (FThread.joinable()) {
        FThread.join();
    }
    // The content parser, the page-list parser and the loader go in this order.
    FContentParser.reset();
    FPageListParser.reset();
    FPageLoader.reset();
}

void TSearchThread::Start() {
    // The lambda holds this, so the object must outlive the thread; the destructor's join ensures
    // it.
    FThread = std::thread([this] { Run(); });
}

void TSearchThread::Cancel() {
    FCanceled = true;
    FTerminated = true;
}

void TSearchThread::Run() {
    try {
        Execute();
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("unknown error");
    }
    // Nothing may leave the thread's function: that would end the program. The handler keeps
    // its own failures to itself; this is the last guard.
    try {
        // This is reached whether Execute returned or threw, so a failed, cancelled or disabled
        // shop still reports that it ended.
        FDispatcher.Synchronize([this] {
            if (OnTerminate) {
                OnTerminate(*this);
            }
        });
    } catch (...) {
    }
}

// Whatever a cancelled page load or parse throws is the cancel, not a failure of the shop.
void TSearchThread::Fail(std::string_view AMessage) {
    if (Terminated()) {
        return;
    }
    FFailed = true;
    FErrorMessage = AMessage;
}

void TSearchThread::Deliver() {
    FDispatcher.Synchronize([this] {
        if (OnProcessResults) {
            OnProcessResults(*this);
        }
    });
}

bool TSearchThread::StopsAfterThisPage() const {
    // True when the plugin asks to stop at unavailable offers and the page just parsed holds one.
    return FPlugin.BreakIfNotAvailable() && FContentParser->Items().ContainNotAvailable();
}

void TSearchThread::Execute() {
    // For a disabled plugin nothing is loaded or delivered, and Failed stays false.
    if (!FPlugin.Enabled()) {
        return;
    }
    TStringList lines;
    // The session is closed however the search of this shop ends.
    struct TSessionGuard {
        TPageLoader& Loader;
        ~TSessionGuard() {
            if (Loader.IsAlive()) {
                Loader.TerminateSession();
            }
        }
    } const sessionGuard{*FPageLoader};

    for (int i = 0; i < FPlugin.AuxPageCount() && !Terminated(); ++i) {
        // Every auxiliary page is loaded into the same list, which the first result page then
        // overwrites.
        FPageLoader->Execute(FPlugin.GetAuxPageURL(i), lines, true);
    }
    if (Terminated()) {
        return;
    }

    FPageLoader->Execute(FormatSearchURL(FPlugin.URLTemplate(), FSearchText), lines, true);
    // Only the first result page is run through the page-list parser; its items are the further
    // pages.
    FPageListParser->Execute(FPlugin, lines);
    FContentParser->Execute(FPlugin, lines);
    Deliver();
    if (Terminated() || StopsAfterThisPage()) {
        return;
    }

    const TStringList pages = FPageListParser->Items();
    // Example: 700 listed pages with MaxFurtherPages 500 gives 500 loads and 200 left out. A
    // negative setting counts as 0.
    const int pageCount = std::min(pages.Count(), std::max(FSettings.MaxFurtherPages, 0));
    FPagesLeftOut = pages.Count() - pageCount;
    for (int i = 0; i < pageCount; ++i) {
        const std::u16string url =
            FPlugin.SearchTextRequired() ? FormatSearchURL(pages[i], FSearchText) : pages[i];
        // The last argument is false only for the final further page.
        FPageLoader->Execute(url, lines, i < pageCount - 1);
        FContentParser->Execute(FPlugin, lines);
        Deliver();
        if (Terminated() || StopsAfterThisPage()) {
            break;
        }
        // The pause is skipped after the page that ends the loop by break.
        std::this_thread::sleep_for(FSettings.PagePause);
        if (Terminated()) {
            break;
        }
    }
}

} // namespace ortelan
