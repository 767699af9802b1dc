/*
 * Stands in for real shops in tests: each host name gets a local HTTP server and a local HTTPS
 * server sharing one certificate made for all the names plus localhost, and every request goes to
 * Handle. Tests register pages, wildcard patterns, failures and latency by host and target. Handle
 * copies the matching page under FMutex, records the request, and answers normally or with a 404,
 * a 500, a stall or a cut-off body. ConnectTo and Environment tell the program under test to send
 * each host's ports 80 and 443 to these servers.
 */
#include "support/StandInShops.h"

#include "support/TestEnvironment.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace ortelan::test {

namespace {

constexpr auto LongestStall = std::chrono::seconds(30);

std::string HostWithoutPort(const std::string& host) {
    // Cuts at the last colon: "shop.test:8443" gives "shop.test", and a host without a colon is
    // kept whole.
    return host.substr(0, host.rfind(':') == std::string::npos ? host.size() : host.rfind(':'));
}

std::vector<std::string> CertificateNames(const std::vector<std::string>& hostNames) {
    std::vector<std::string> names = hostNames;
    // Localhost is added because the HTTPS servers' own URLs use that name.
    names.push_back("localhost");
    return names;
}

// "*" in a pattern stands for any run of characters; everything else matches itself.
bool MatchesPattern(std::string_view text, std::string_view pattern) {
    // A greedy match that backtracks to the last star. For text "/pxq" and pattern "/p*q" the star
    // is recorded at 2, q fails against x, the star absorbs x, and q then matches q, using up the
    // whole pattern.
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starText = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "/p*" matches "/p".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

TStandInShops::TStandInShops(const std::vector<std::string>& hostNames)
    : FHostNames(hostNames), FCertificates(CertificateNames(hostNames)) {
    for (std::size_t i = 0; i < FHostNames.size(); ++i) {
        auto servers = std::make_unique<THostServers>(FCertificates.Server());
        for (auto [server, scheme] :
             {std::pair{&servers->Http, "http"}, {&servers->Https, "https"}}) {
            server->Server().Get(
                ".*", [this, scheme](const httplib::Request& request, httplib::Response& response) {
                    Handle(scheme, request, response);
                });
            server->Start();
        }
        FServers.push_back(std::move(servers));
    }
}

TStandInShops::~TStandInShops() {
    // Releases stalled handlers, because each server's destructor waits for its thread and a
    // handler waiting on the gate would hold that up for LongestStall.
    FStallGate.Open();
}

std::string TStandInShops::Key(std::string_view host, std::string_view target) {
    // Plain concatenation: host "shop.test" and target "/list?p=1" give "shop.test/list?p=1".
    return std::string(host) + std::string(target);
}

void TStandInShops::SetPage(std::string_view host, std::string_view target, TStandInPage page) {
    const std::lock_guard lock(FMutex);
    // A target with a star becomes a pattern, tried in insertion order and only when no exact key
    // matches; setting an exact key again replaces the earlier page.
    if (target.find('*') != std::string_view::npos) {
        FPatterns.push_back({Key(host, target), std::move(page)});
        return;
    }
    FPages[Key(host, target)] = std::move(page);
}

void TStandInShops::SetPage(std::string_view host, std::string_view target, std::string body) {
    TStandInPage page;
    page.Body = std::move(body);
    SetPage(host, target, std::move(page));
}

void TStandInShops::SetPageFromFile(std::string_view host, std::string_view target,
                                    const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("Cannot read the fixture " + path);
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    TStandInPage page;
    page.Body = bytes.str();
    page.Source = path;
    SetPage(host, target, std::move(page));
}

void TStandInShops::SetFailure(std::string_view host, std::string_view target, TFailure failure) {
    const std::lock_guard lock(FMutex);
    // Operator[] creates an empty page when none was set, so the target is then found and answers
    // with the failure.
    FPages[Key(host, target)].Failure = failure;
}

void TStandInShops::SetLatency(std::chrono::milliseconds ALatency) {
    const std::lock_guard lock(FMutex);
    FLatency = ALatency;
}

void TStandInShops::Handle(const std::string& scheme, const httplib::Request& request,
                           httplib::Response& response) {
    TReceivedRequest received;
    received.Scheme = scheme;
    received.Host = HostWithoutPort(request.get_header_value("Host"));
    received.Target = request.target;
    received.Cookie = request.get_header_value("Cookie");
    TStandInPage page;
    bool found = false;
    std::chrono::milliseconds latency{0};
    {
        // The page is copied under the lock, while the sleep and BeforeAnswer run outside it so
        // other requests and setup calls are not blocked. Every request is recorded, including
        // those that get a 404.
        const std::lock_guard lock(FMutex);
        latency = FLatency;
        const std::string key = Key(received.Host, received.Target);
        if (const auto entry = FPages.find(key); entry != FPages.end()) {
            page = entry->second;
            found = true;
        }
        for (auto pattern = FPatterns.begin(); !found && pattern != FPatterns.end(); ++pattern) {
            if (MatchesPattern(key, pattern->first)) {
                page = pattern->second;
                found = true;
            }
        }
        received.Source = page.Source;
        received.Failure = page.Failure;
        FRequests.push_back(received);
    }
    std::this_thread::sleep_for(latency);
    if (!found) {
        response.status = 404;
        response.set_content("<html><body>Not found</body></html>", "text/html");
        return;
    }
    if (page.BeforeAnswer) {
        page.BeforeAnswer();
    }
    // Each cookie goes out as its own Set-Cookie header.
    for (const std::string& cookie : page.SetCookies) {
        response.set_header("Set-Cookie", cookie);
    }
    switch (page.Failure) {
    case TFailure::Status500:
        response.status = 500;
        response.set_content("<html><body>Internal Server Error</body></html>", "text/html");
        return;
    case TFailure::Stall:
        // Holds the answer until the test's gate opens or LongestStall passes.
        FStallGate.WaitFor(LongestStall);
        response.set_content(page.Body, page.ContentType);
        return;
    case TFailure::Reset: {
        // Half the body, then the connection ends without the rest of the declared length.
        const std::string half = page.Body.substr(0, page.Body.size() / 2);
        // The declared length is one more than the body, and only half the body is written before
        // the provider returns false: a 10-byte body declares 11 and sends 5 bytes.
        response.set_content_provider(
            page.Body.size() + 1, page.ContentType,
            [half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset < half.size()) {
                    sink.write(half.data() + offset, half.size() - offset);
                    return true;
                }
                return false;
            });
        return;
    }
    case TFailure::None:
        response.set_content(page.Body, page.ContentType);
        return;
    }
}

std::vector<TReceivedRequest> TStandInShops::Requests() const {
    const std::lock_guard lock(FMutex);
    return FRequests;
}

std::vector<std::string> TStandInShops::RequestedURLs() const {
    std::vector<std::string> urls;
    for (const TReceivedRequest& request : Requests()) {
        urls.push_back(request.Scheme + "://" + request.Host + request.Target);
    }
    return urls;
}

void TStandInShops::ClearRequests() {
    const std::lock_guard lock(FMutex);
    FRequests.clear();
}

std::string TStandInShops::ConnectTo() const {
    std::string value;
    for (std::size_t i = 0; i < FHostNames.size(); ++i) {
        const THostServers& servers = *FServers[i];
        for (const auto& [port, target] :
             {std::pair{80, servers.Http.Port()}, {443, servers.Https.Port()}}) {
            value += (value.empty() ? "" : ",") + FHostNames[i] + ":" + std::to_string(port) +
                     ":127.0.0.1:" + std::to_string(target);
        }
    }
    return value;
}

TEnvironmentTable TStandInShops::EnvironmentTable() const {
    return {{"ORTELAN_CONNECT_TO", ConnectTo()}, {"ORTELAN_CA_BUNDLE", CABundle()}};
}

TEnvironmentLookup TStandInShops::Environment() const {
    return EnvironmentOf(EnvironmentTable());
}

} // namespace ortelan::test
