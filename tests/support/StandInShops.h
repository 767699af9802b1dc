#pragma once
// Stand-ins for the shops' web servers: pages served by Host header and request target, over
// HTTP and HTTPS on loopback, with every request recorded and failures on demand. The loader
// reaches them under the shops' real addresses through ORTELAN_CONNECT_TO, and trusts their
// certificates through ORTELAN_CA_BUNDLE.

#include "engine/web/SystemProxy.h"
#include "support/LocalServer.h"
#include "support/TestCertificates.h"
#include "support/TestEnvironment.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ortelan::test {

enum class TFailure {
    None,
    Status500, // an error page
    Stall,     // the answer is held back until the stand-ins stop
    Reset,     // the body breaks off in the middle
};

struct TReceivedRequest {
    std::string Scheme; // "http" or "https"
    std::string Host;   // the Host header without its port
    std::string Target; // path and query exactly as requested
    std::string Cookie; // the Cookie header, empty when none was sent
    // What it was answered with: the page's Source (empty for a 404 or a page not read from a
    // file) and the failure the page was set to give.
    std::string Source;
    TFailure Failure = TFailure::None;
};

struct TStandInPage {
    std::string Body;
    std::string ContentType = "text/html";
    std::vector<std::string> SetCookies;
    // The fixture file the body was read from, when it was; recorded with each request.
    std::string Source;
    TFailure Failure = TFailure::None;
    // Runs on the server's thread before the answer goes out, so a test can hold a page back
    // while it acts; it must return in bounded time.
    std::function<void()> BeforeAnswer;
};

class TStandInShops {
public:
    // Serves the given host names (certificates are made for them); starts at once.
    explicit TStandInShops(const std::vector<std::string>& hostNames);
    // Releases stalled answers, then stops both servers.
    ~TStandInShops();
    TStandInShops(const TStandInShops&) = delete;
    TStandInShops& operator=(const TStandInShops&) = delete;

    // What is served for exactly this host and target (path and query as sent, escapes
    // included); anything else answers 404. A target holding "*" is a pattern ("*" stands for
    // any run of characters), tried in the order set and only when no exact target matches.
    void SetPage(std::string_view host, std::string_view target, TStandInPage page);
    void SetPage(std::string_view host, std::string_view target, std::string body);
    // The page's bytes read from a file.
    void SetPageFromFile(std::string_view host, std::string_view target, const std::string& path);
    void SetFailure(std::string_view host, std::string_view target, TFailure failure);

    // Every answer waits this long first, as a shop far away does (0 unless set).
    void SetLatency(std::chrono::milliseconds ALatency);

    std::vector<TReceivedRequest> Requests() const;
    // "scheme://host/target" of every request, in order.
    std::vector<std::string> RequestedURLs() const;
    void ClearRequests();

    // ORTELAN_CONNECT_TO for every host on ports 80 and 443, and ORTELAN_CA_BUNDLE.
    std::string ConnectTo() const;
    std::string CABundle() const { return FCertificates.AuthorityFile().string(); }
    // Exactly these two variables, as a table (a child process's environment, say).
    TEnvironmentTable EnvironmentTable() const;
    // A lookup that gives the loader exactly these two variables and nothing else.
    TEnvironmentLookup Environment() const;

private:
    void Handle(const std::string& scheme, const httplib::Request& request,
                httplib::Response& response);
    static std::string Key(std::string_view host, std::string_view target);

    std::vector<std::string> FHostNames;
    TTestCertificates FCertificates;
    // Each shop is a server of its own, as the real shops are: one HTTP and one HTTPS server per
    // host. (One server for all would make shops searched side by side queue at its listener:
    // cpp-httplib listens with a backlog of 5, and a connect that finds the queue full is
    // retried only after a second.)
    struct THostServers {
        explicit THostServers(const TCertificateFiles& certificate) : Https(certificate) {}
        TLocalServer Http;
        TLocalServer Https;
    };
    std::vector<std::unique_ptr<THostServers>> FServers;
    mutable std::mutex FMutex;
    std::map<std::string, TStandInPage, std::less<>> FPages;
    std::vector<std::pair<std::string, TStandInPage>> FPatterns;
    std::vector<TReceivedRequest> FRequests;
    std::chrono::milliseconds FLatency{0};
    TGate FStallGate;
};

} // namespace ortelan::test
