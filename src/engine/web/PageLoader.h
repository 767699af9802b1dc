#pragma once
// Loading web pages over HTTP and HTTPS: one libcurl client per session, its cookies kept for
// the session's pages, the response body turned into the text lines the page parsers read.

#include "engine/web/SystemProxy.h"
#include "util/StringList.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ortelan {

// Sent with every request; the shops see a desktop browser.
inline constexpr std::string_view UserAgentText =
    "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0";

struct TPageLoaderSettings {
    std::chrono::milliseconds ConnectTimeout{30000};
    // A transfer that receives nothing for this long fails.
    std::chrono::seconds ReadTimeout{30};
    // A whole page, redirects included, fails when it takes longer than this, so a server that
    // drips a byte now and then (too fast for the read time-out) still ends.
    std::chrono::seconds PageTimeout{120};
    // A larger body fails the page, so an endless response cannot exhaust memory. No shop's page
    // comes near it.
    std::size_t MaxBodySize = std::size_t{32} << 20; // 32 MiB
    // Where the proxy variables and the test hooks ORTELAN_CONNECT_TO and ORTELAN_CA_BUNDLE are
    // read, once per session.
    TEnvironmentLookup Environment = ProcessEnvironment();
};

// ORTELAN_READ_TIMEOUT: whole seconds above zero that replace the read time-out, so tests and
// the demo can make a stalled shop fail quickly; nothing for any other value.
std::optional<std::chrono::seconds> ReadTimeoutOverride(const TEnvironmentLookup& environment);

// How many read time-outs a whole page may take when ORTELAN_READ_TIMEOUT shortens them: the
// page time-out shrinks with it (30 s gives the usual two minutes).
inline constexpr int PageTimeoutInReadTimeouts = 4;

// Set from another thread to stop the page being loaded (and every later one) at once.
using TCancelFlag = std::atomic<bool>;

// A page could not be loaded: unreachable, timed out, refused by TLS, an error status, too
// large, or the proxy set cannot be used. The message names the address, or the proxy variable;
// it never holds the proxy password.
class EPageLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The page was abandoned because its search was cancelled; not a failure of the shop.
class EPageLoadCanceled : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One configured HTTP client: cookies on from the first request, redirects followed (http and
// https only), certificates verified, the system proxy applied.
class TPageRequest {
public:
    explicit TPageRequest(const TPageLoaderSettings& settings);
    ~TPageRequest();
    TPageRequest(const TPageRequest&) = delete;
    TPageRequest& operator=(const TPageRequest&) = delete;

    // GET of AURL; ABuffer receives the body of the final response (after redirects) byte for
    // byte. Throws EPageLoadError when the request fails or the status is 400 or above, and
    // EPageLoadCanceled as soon as ACancel (when given) is set.
    void Get(std::u16string_view AURL, std::string& ABuffer, const TCancelFlag* ACancel = nullptr);

private:
    struct TClient;
    std::unique_ptr<TClient> FHTTP;
};

// Loads pages into line lists through a session that stays open across keep-alive calls.
// Used by one thread at a time; ACancel, when given, may be set from any thread and must outlive
// the loader.
class TPageLoader {
public:
    explicit TPageLoader(TPageLoaderSettings settings = {}, const TCancelFlag* ACancel = nullptr);
    ~TPageLoader();
    TPageLoader(const TPageLoader&) = delete;
    TPageLoader& operator=(const TPageLoader&) = delete;

    // Loads AURL into AResultText (emptied first). Opens a session when none is open; closes it
    // afterwards unless AKeepAlive, also when loading fails or is cancelled. Errors reach the
    // caller after that.
    void Execute(std::u16string_view AURL, TStringList& AResultText, bool AKeepAlive);
    // The same, giving the body's bytes exactly as the server sent them, undecoded.
    void ExecuteBytes(std::u16string_view AURL, std::string& ABody, bool AKeepAlive);

    // Closes the session, if one is open; its cookies go with it.
    void TerminateSession();

    bool IsAlive() const { return FRequest != nullptr; }

    // The address passed to the last Execute, as requested (not where redirects led).
    const std::u16string& LastURL() const { return FLastURL; }

private:
    TPageLoaderSettings FSettings;
    const TCancelFlag* FCancel;
    std::unique_ptr<TPageRequest> FRequest;
    std::u16string FLastURL;
};

} // namespace ortelan
