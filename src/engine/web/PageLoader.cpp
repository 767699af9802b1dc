#include "engine/web/PageLoader.h"

#include "util/PageText.h"
#include "util/Utf16Text.h"

#include <algorithm>
#include <array>
#include <curl/curl.h>
#include <exception>
#include <new>
#include <optional>

namespace ortelan {

namespace {

struct TEasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct TMultiCleanup {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct TSlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using TEasyHandle = std::unique_ptr<CURL, TEasyCleanup>;
using TMultiHandle = std::unique_ptr<CURLM, TMultiCleanup>;
using TStringSlist = std::unique_ptr<curl_slist, TSlistFree>;

// Protocols a page address, and a redirect, may use; anything else (file:, ftp:, ...) would let
// a shop's page make us read local files or talk to other services.
constexpr const char* WebProtocols = "http,https";
constexpr long MaxRedirects = 10;
constexpr std::size_t MiB = std::size_t{1} << 20;
// How long the transfer loop waits for the sockets before it looks at the cancel flag and the
// page's deadline again: a cancel takes effect within this, whatever the server does. libcurl's
// own progress callback is no substitute: on a quiet connection it comes only once a second.
constexpr int PollMilliseconds = 50;

// curl_global_init must run before any other thread uses libcurl and only once; a function-local
// static gives both, whichever thread opens the first session.
void InitialiseCurlOnce() {
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
        throw EPageLoadError(std::string("Cannot initialise libcurl: ") +
                             curl_easy_strerror(result));
    }
}

template <typename T> void SetOption(CURL* handle, CURLoption option, T value) {
    const CURLcode result = curl_easy_setopt(handle, option, value);
    if (result != CURLE_OK) {
        throw EPageLoadError(std::string("Cannot configure the HTTP client: ") +
                             curl_easy_strerror(result));
    }
}

std::string_view TrimBytes(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) {
        text.remove_suffix(1);
    }
    return text;
}

std::string SizeText(std::size_t bytes) {
    if (bytes % MiB == 0) {
        return std::to_string(bytes / MiB) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

// What one Get collects while curl runs. Nothing may be thrown through curl's C frames, so a
// failure inside the callback is kept here and rethrown afterwards.
struct TTransfer {
    std::string& Body;
    std::size_t MaxBodySize;
    bool TooLarge = false;
    std::exception_ptr Failure;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* userData) {
    TTransfer& transfer = *static_cast<TTransfer*>(userData);
    const std::size_t bytes = size * count;
    if (bytes > transfer.MaxBodySize - transfer.Body.size()) {
        transfer.TooLarge = true;
        return 0;
    }
    try {
        // Grown by doubling but never past the limit, so an endless body costs at most the limit
        // (a plain append could leave twice that reserved).
        std::string& body = transfer.Body;
        if (body.size() + bytes > body.capacity()) {
            body.reserve(
                std::min(transfer.MaxBodySize, std::max(body.size() + bytes, 2 * body.capacity())));
        }
        body.append(data, bytes);
    } catch (...) {
        transfer.Failure = std::current_exception();
        return 0;
    }
    return bytes;
}

void ApplyTransferSettings(CURL* handle, const TPageLoaderSettings& settings, char* errorText) {
    SetOption(handle, CURLOPT_NOSIGNAL, 1L);
    SetOption(handle, CURLOPT_ERRORBUFFER, errorText);
    SetOption(handle, CURLOPT_PROTOCOLS_STR, WebProtocols);
    SetOption(handle, CURLOPT_REDIR_PROTOCOLS_STR, WebProtocols);
    SetOption(handle, CURLOPT_FOLLOWLOCATION, 1L);
    SetOption(handle, CURLOPT_MAXREDIRS, MaxRedirects);
    // An empty file name switches the cookie engine on without reading any file.
    SetOption(handle, CURLOPT_COOKIEFILE, "");
    SetOption(handle, CURLOPT_CONNECTTIMEOUT_MS,
              static_cast<long>(settings.ConnectTimeout.count()));
    // curl has no plain read time-out: "less than one byte per second for that long" is the
    // same thing for a stalled server.
    SetOption(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    SetOption(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.ReadTimeout.count()));
    SetOption(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    SetOption(handle, CURLOPT_USERAGENT, std::string(UserAgentText).c_str());
    // A declared length over the limit fails before any of the body is read.
    SetOption(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.MaxBodySize));
    SetOption(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
}

void ApplyCertificateStore(CURL* handle, const TEnvironmentLookup& environment) {
    SetOption(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    SetOption(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    SetOption(handle, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
    SetOption(handle, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
    const std::optional<std::string> bundle = environment("ORTELAN_CA_BUNDLE");
    if (!bundle || bundle->empty()) {
        return;
    }
    // The bundle replaces the system store, for the shops and for an https proxy alike; the
    // system's certificate directory would still trust every public authority.
    SetOption(handle, CURLOPT_CAINFO, bundle->c_str());
    SetOption(handle, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    SetOption(handle, CURLOPT_PROXY_CAINFO, bundle->c_str());
    SetOption(handle, CURLOPT_PROXY_CAPATH, static_cast<const char*>(nullptr));
}

// The read time-out, and the page time-out with it, as ORTELAN_READ_TIMEOUT may shorten them.
std::chrono::seconds ApplyReadTimeoutHook(CURL* handle, const TPageLoaderSettings& settings) {
    const std::optional<std::chrono::seconds> timeout = ReadTimeoutOverride(settings.Environment);
    if (!timeout) {
        return settings.PageTimeout;
    }
    SetOption(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeout->count()));
    return std::min(settings.PageTimeout, *timeout * PageTimeoutInReadTimeouts);
}

TStringSlist ReadConnectTo(const TEnvironmentLookup& environment) {
    TStringSlist list;
    const std::optional<std::string> value = environment("ORTELAN_CONNECT_TO");
    if (!value) {
        return list;
    }
    std::string_view rest = *value;
    while (!rest.empty()) {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        const std::string entry(TrimBytes(rest.substr(0, comma)));
        rest.remove_prefix(std::min(comma + 1, rest.size()));
        if (entry.empty()) {
            continue;
        }
        curl_slist* head = curl_slist_append(list.get(), entry.c_str());
        if (head == nullptr) {
            throw std::bad_alloc();
        }
        (void)list.release();
        list.reset(head);
    }
    return list;
}

void ApplyProxy(CURL* handle, const TSystemProxy& proxy) {
    // Set even when empty: otherwise curl would read no_proxy from the process environment.
    SetOption(handle, CURLOPT_NOPROXY, ToUtf8(proxy.NoProxy).c_str());
    if (!proxy.Found) {
        // An empty proxy keeps curl from reading the proxy variables by rules of its own.
        SetOption(handle, CURLOPT_PROXY, "");
        return;
    }
    // A proxy the user set is never gone around: when it cannot be used, no page loads.
    if (const std::string problem = proxy.Problem(); !problem.empty()) {
        throw EPageLoadError("The proxy in " + proxy.Variable + " cannot be used: " + problem);
    }
    // The scheme in the address tells curl the kind of proxy. The user info goes separately, so
    // it is in no address curl may quote in a message.
    SetOption(handle, CURLOPT_PROXY, proxy.Address().c_str());
    SetOption(handle, CURLOPT_PROXYAUTH, static_cast<unsigned long>(CURLAUTH_BASIC));
    if (!proxy.UserName.empty()) {
        SetOption(handle, CURLOPT_PROXYUSERNAME, ToUtf8(proxy.UserName).c_str());
    }
    if (!proxy.Password.empty()) {
        SetOption(handle, CURLOPT_PROXYPASSWORD, ToUtf8(proxy.Password).c_str());
    }
}

std::string FailureText(const std::string& url, CURLcode code, std::string_view detail) {
    std::string text = "Cannot load " + url + ": " + curl_easy_strerror(code);
    if (!detail.empty()) {
        text += " (";
        text += detail;
        text += ")";
    }
    return text;
}

} // namespace

// One easy handle carries the session's settings and cookies; the multi handle drives its
// transfers, so that the loop between socket waits can stop a transfer at any moment, and keeps
// its connections open between keep-alive calls.
struct TPageRequest::TClient {
    TMultiHandle Multi;
    TEasyHandle Handle;
    // Must outlive the handle's requests: curl keeps the pointer, not a copy.
    TStringSlist ConnectTo;
    std::size_t MaxBodySize = 0;
    std::chrono::seconds PageTimeout{0};
    std::array<char, CURL_ERROR_SIZE> ErrorText{};

    // Runs the transfer set up on Handle to its end; the result is curl's.
    CURLcode Perform(const std::string& url, const TCancelFlag* cancel);
};

namespace {

// Takes the easy handle out of the multi handle however the transfer ends; its connection stays
// in the multi handle's cache for the next keep-alive call.
class TTransferGuard {
public:
    TTransferGuard(CURLM* multi, CURL* easy) : FMulti(multi), FEasy(easy) {
        const CURLMcode added = curl_multi_add_handle(FMulti, FEasy);
        if (added != CURLM_OK) {
            throw EPageLoadError(std::string("Cannot start the transfer: ") +
                                 curl_multi_strerror(added));
        }
    }
    ~TTransferGuard() { curl_multi_remove_handle(FMulti, FEasy); }
    TTransferGuard(const TTransferGuard&) = delete;
    TTransferGuard& operator=(const TTransferGuard&) = delete;

private:
    CURLM* FMulti;
    CURL* FEasy;
};

void CheckMulti(CURLMcode code) {
    if (code != CURLM_OK) {
        throw EPageLoadError(std::string("The HTTP client failed: ") + curl_multi_strerror(code));
    }
}

} // namespace

CURLcode TPageRequest::TClient::Perform(const std::string& url, const TCancelFlag* cancel) {
    const TTransferGuard transfer(Multi.get(), Handle.get());
    const auto deadline = std::chrono::steady_clock::now() + PageTimeout;
    for (;;) {
        int running = 0;
        CheckMulti(curl_multi_perform(Multi.get(), &running));
        if (running == 0) {
            break;
        }
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            throw EPageLoadCanceled("Loading " + url + " was cancelled");
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw EPageLoadError("Cannot load " + url + ": the page took longer than " +
                                 std::to_string(PageTimeout.count()) + " s");
        }
        CheckMulti(curl_multi_poll(Multi.get(), nullptr, 0, PollMilliseconds, nullptr));
    }
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(Multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == Handle.get()) {
            return message->data.result;
        }
    }
    return CURLE_FAILED_INIT;
}

TPageRequest::TPageRequest(const TPageLoaderSettings& settings)
    : FHTTP(std::make_unique<TClient>()) {
    InitialiseCurlOnce();
    FHTTP->Multi.reset(curl_multi_init());
    FHTTP->Handle.reset(curl_easy_init());
    if (!FHTTP->Multi || !FHTTP->Handle) {
        throw EPageLoadError("Cannot create an HTTP client");
    }
    CURL* handle = FHTTP->Handle.get();
    FHTTP->MaxBodySize = settings.MaxBodySize;
    ApplyTransferSettings(handle, settings, FHTTP->ErrorText.data());
    FHTTP->PageTimeout = ApplyReadTimeoutHook(handle, settings);
    ApplyCertificateStore(handle, settings.Environment);
    FHTTP->ConnectTo = ReadConnectTo(settings.Environment);
    if (FHTTP->ConnectTo) {
        SetOption(handle, CURLOPT_CONNECT_TO, FHTTP->ConnectTo.get());
    }
    ApplyProxy(handle, ReadSystemProxy(settings.Environment));
}

TPageRequest::~TPageRequest() = default;

void TPageRequest::Get(std::u16string_view AURL, std::string& ABuffer, const TCancelFlag* ACancel) {
    const std::string url = ToUtf8(AURL);
    CURL* handle = FHTTP->Handle.get();
    ABuffer.clear();
    TTransfer transfer{ABuffer, FHTTP->MaxBodySize, false, nullptr};
    SetOption(handle, CURLOPT_URL, url.c_str());
    SetOption(handle, CURLOPT_WRITEDATA, &transfer);
    FHTTP->ErrorText[0] = '\0';

    const CURLcode result = FHTTP->Perform(url, ACancel);
    if (transfer.Failure) {
        std::rethrow_exception(transfer.Failure);
    }
    if (transfer.TooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        throw EPageLoadError("Cannot load " + url + ": the page is larger than " +
                             SizeText(FHTTP->MaxBodySize));
    }
    if (result != CURLE_OK) {
        throw EPageLoadError(FailureText(url, result, FHTTP->ErrorText.data()));
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) {
        throw EPageLoadError("Cannot load " + url + ": the server answered with HTTP status " +
                             std::to_string(status));
    }
}

std::optional<std::chrono::seconds> ReadTimeoutOverride(const TEnvironmentLookup& environment) {
    const std::optional<std::string> value = environment("ORTELAN_READ_TIMEOUT");
    if (!value || value->empty() || value->size() > 6 ||
        value->find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::chrono::seconds seconds(std::stol(*value));
    if (seconds.count() == 0) {
        return std::nullopt;
    }
    return seconds;
}

TPageLoader::TPageLoader(TPageLoaderSettings settings, const TCancelFlag* ACancel)
    : FSettings(std::move(settings)), FCancel(ACancel) {}

TPageLoader::~TPageLoader() = default;

void TPageLoader::Execute(std::u16string_view AURL, TStringList& AResultText, bool AKeepAlive) {
    // Copied before the list is emptied: the address may be one of its lines.
    const std::u16string url(AURL);
    AResultText.Clear();
    std::string body;
    ExecuteBytes(url, body, AKeepAlive);
    AResultText = BytesToLines(body);
}

void TPageLoader::ExecuteBytes(std::u16string_view AURL, std::string& ABody, bool AKeepAlive) {
    FLastURL = AURL;
    ABody.clear();
    try {
        if (FCancel != nullptr && FCancel->load()) {
            throw EPageLoadCanceled("Loading " + ToUtf8(FLastURL) + " was cancelled");
        }
        if (!FRequest) {
            FRequest = std::make_unique<TPageRequest>(FSettings);
        }
        FRequest->Get(FLastURL, ABody, FCancel);
    } catch (...) {
        if (!AKeepAlive) {
            TerminateSession();
        }
        throw;
    }
    if (!AKeepAlive) {
        TerminateSession();
    }
}

void TPageLoader::TerminateSession() {
    FRequest.reset();
}

} // namespace ortelan
