#include "LoaderTestSettings.h"
#include "engine/web/PageLoader.h"
#include "support/LocalServer.h"
#include "support/TestCertificates.h"
#include "util/Utf16Text.h"

#include <atomic>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ortelan {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::string_view Password = "s3cr3t!";

// Sets a variable of the process environment for one test and restores it afterwards: curl
// must never read these by itself.
class TProcessVariable {
public:
    // Keeps the old value, if there is one, for the destructor; only the name pointer is stored,
    // so the name must outlive the object.
    TProcessVariable(const char* name, const std::string& value) : FName(name) {
        if (const char* old = std::getenv(name)) {
            FOld = old;
        }
        setenv(name, value.c_str(), 1);
    }
    // Puts back the old value, or removes a variable that did not exist before.
    ~TProcessVariable() {
        if (FOld) {
            setenv(FName, FOld->c_str(), 1);
        } else {
            unsetenv(FName);
        }
    }
    // Copying is deleted so the restore runs exactly once.
    TProcessVariable(const TProcessVariable&) = delete;
    TProcessVariable& operator=(const TProcessVariable&) = delete;

private:
    const char* FName;
    std::optional<std::string> FOld;
};

class PageLoaderProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A forward proxy receives the whole address as the request target.
        Proxy.Server().Get(".*", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("Path=" + request.path + "\nProxy-Authorization=" +
                                     request.get_header_value("Proxy-Authorization"),
                                 "text/plain");
        });
        // Refuses every request with 407 and a Basic challenge, so any load through this proxy
        // fails.
        DenyingProxy.Server().Get(".*", [](const httplib::Request&, httplib::Response& response) {
            response.status = 407;
            response.set_header("Proxy-Authenticate", "Basic realm=\"test\"");
        });
        // Counts every request that reaches Target, whether direct or forwarded by the SOCKS test
        // proxy.
        Target.Server().Get("/page", [this](const httplib::Request&, httplib::Response& response) {
            ++TargetRequests;
            response.set_content("direct", "text/plain");
        });
        Proxy.Start();
        DenyingProxy.Start();
        Target.Start();
    }

    // The password is embedded in the proxy URL so tests can check it is kept out of messages.
    std::string ProxyURL(int port) const {
        return "http://user:" + std::string(Password) + "@127.0.0.1:" + std::to_string(port);
    }
    std::string TargetConnectTo() const {
        return "www.shop.example:80:127.0.0.1:" + std::to_string(Target.Port());
    }

    // The message of loading a shop page with these proxy variables, where the target would
    // answer the page if the loader went around the proxy.
    std::string FailureWith(const test::TEnvironmentTable& proxyVariables) {
        test::TEnvironmentTable environment = proxyVariables;
        // The mapping to Target means a load that ignored the proxy would succeed and be reported
        // by LoadError as a test failure.
        environment.emplace("ORTELAN_CONNECT_TO", TargetConnectTo());
        TPageLoader loader(SettingsWith(environment));
        TStringList lines;
        return LoadError(loader, u"http://www.shop.example/page", lines, false);
    }

    test::TLocalServer Proxy;
    test::TLocalServer DenyingProxy;
    test::TLocalServer Target;
    std::atomic<int> TargetRequests{0};
};

TEST_F(PageLoaderProxyTest, RequestGoesThroughTheProxyWithBasicCredentials) {
    // With no connect-to entry, the page can only come from the proxy's echo.
    TPageLoader loader(SettingsWith({{"http_proxy", ProxyURL(Proxy.Port())}}));
    TStringList lines;
    loader.Execute(u"http://www.shop.example/page", lines, false);
    // The request target is the absolute URL, and the header is the Basic value built from the
    // user and password in the proxy URL.
    EXPECT_EQ(lines, (TStringList{u"Path=http://www.shop.example/page",
                                  u"Proxy-Authorization=Basic dXNlcjpzM2NyM3Qh"}));
}

TEST_F(PageLoaderProxyTest, NoProxyHostsAreReachedDirectly) {
    // no_proxy names the shop host, so the loader goes straight to Target through the connect-to
    // entry.
    TPageLoader loader(SettingsWith({{"http_proxy", ProxyURL(Proxy.Port())},
                                     {"no_proxy", "www.shop.example"},
                                     {"ORTELAN_CONNECT_TO", TargetConnectTo()}}));
    TStringList lines;
    loader.Execute(u"http://www.shop.example/page", lines, false);
    EXPECT_EQ(lines, TStringList{u"direct"});
}

TEST_F(PageLoaderProxyTest, CurlNeverReadsTheProcessEnvironmentByItself) {
    {
        // An http_proxy set only in the process environment is ignored, so the page comes directly
        // from Target.
        const TProcessVariable proxy("http_proxy", ProxyURL(Proxy.Port()));
        TPageLoader loader(SettingsWith({{"ORTELAN_CONNECT_TO", TargetConnectTo()}}));
        TStringList lines;
        loader.Execute(u"http://www.shop.example/page", lines, false);
        EXPECT_EQ(lines, TStringList{u"direct"});
    }
    {
        // A process-level no_proxy of * would bypass every proxy, yet the Path line shows that the
        // table's proxy was still used.
        const TProcessVariable noProxy("no_proxy", "*");
        TPageLoader loader(SettingsWith({{"http_proxy", ProxyURL(Proxy.Port())}}));
        TStringList lines;
        loader.Execute(u"http://www.shop.example/page", lines, false);
        EXPECT_THAT(lines.Value(u"Path"), u"http://www.shop.example/page");
    }
}

TEST_F(PageLoaderProxyTest, PasswordAppearsInNoErrorMessage) {
    // One proxy that refuses with 407 and one port with nothing listening; both messages must name
    // the page URL but not the password.
    for (const int port : {DenyingProxy.Port(), test::UnusedLoopbackPort()}) {
        SCOPED_TRACE(port);
        TPageLoader loader(SettingsWith({{"http_proxy", ProxyURL(port)}}));
        TStringList lines;
        const std::string message =
            LoadError(loader, u"http://www.shop.example/page", lines, false);
        EXPECT_THAT(message, HasSubstr("http://www.shop.example/page"));
        EXPECT_THAT(message, Not(HasSubstr(Password)));
    }
}

// Whatever a proxy variable holds, a page either goes through the proxy or does not load.
TEST_F(PageLoaderProxyTest, UnusableProxyFailsEveryPageAndNothingGoesDirect) {
    const std::string secret(Password);
    const struct {
        std::string Variable;
        // Each value is unusable for its own reason: an ftp scheme, an empty host, port 0, a port
        // above 65535, a non-numeric port with no scheme, a space in the host and an unclosed IPv6
        // bracket.
        std::string Value;
    } cases[] = {
        {"https_proxy", "ftp://user:" + secret + "@127.0.0.1:21"},
        {"HTTP_PROXY", "http://user:" + secret + "@:3128"},
        {"all_proxy", "socks5h://user:" + secret + "@127.0.0.1:0"},
        {"http_proxy", "http://user:" + secret + "@127.0.0.1:99999"},
        {"http_proxy", "user:" + secret + "@127.0.0.1:abc"},
        {"http_proxy", "http://user:" + secret + "@local host:3128"},
        {"http_proxy", "http://user:" + secret + "@[::1:3128"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Variable + "=" + c.Value);
        TPageLoader loader(
            SettingsWith({{c.Variable, c.Value}, {"ORTELAN_CONNECT_TO", TargetConnectTo()}}));
        // Both connection modes must reject the proxy in the same way.
        for (const bool keepAlive : {true, false}) {
            TStringList lines;
            const std::string message =
                LoadError(loader, u"http://www.shop.example/page", lines, keepAlive);
            // The message names the variable that the proxy value came from.
            EXPECT_THAT(message, HasSubstr("The proxy in " + c.Variable + " cannot be used: "));
            EXPECT_THAT(message, Not(HasSubstr(Password)));
        }
    }
    // The first variable set is the proxy, even when a later one could be used.
    const std::string message = FailureWith(
        {{"https_proxy", "ftp://127.0.0.1:21"}, {"http_proxy", ProxyURL(Proxy.Port())}});
    EXPECT_THAT(message, HasSubstr("The proxy in https_proxy cannot be used: its scheme"));
    // Target got no request, so no case fell back to a direct load.
    EXPECT_EQ(TargetRequests, 0);
}

// Before, an IPv6 proxy and any scheme but http were dropped and the page went out directly.
TEST_F(PageLoaderProxyTest, ProxyOfEveryKindThatCannotBeReachedFailsThePage) {
    // One unused loopback port serves every combination, so each proxy is unreachable.
    const std::string port = std::to_string(test::UnusedLoopbackPort());
    for (const std::string_view scheme :
         {"http", "https", "socks4", "socks4a", "socks5", "socks5h"}) {
        // Each scheme is tried with an IPv4 host and a bracketed IPv6 loopback host.
        for (const std::string_view host : {"127.0.0.1", "[::1]"}) {
            const std::string value = std::string(scheme) + "://user:" + std::string(Password) +
                                      "@" + std::string(host) + ":" + port;
            SCOPED_TRACE(value);
            const std::string message = FailureWith({{"http_proxy", value}});
            EXPECT_THAT(message, HasSubstr("http://www.shop.example/page"));
            EXPECT_THAT(message, Not(HasSubstr(Password)));
        }
    }
    // No combination fell back to a direct request to Target.
    EXPECT_EQ(TargetRequests, 0);
}

TEST_F(PageLoaderProxyTest, SocksFiveProxyCarriesTheRequest) {
    const std::string target = std::to_string(Target.Port());
    const struct {
        std::string_view Scheme;
        std::string URL;
        // socks5h hands the name to the proxy; socks5 resolves it first.
        std::string Requested;
    } cases[] = {
        {"socks5h", "http://www.shop.example/page", "www.shop.example:80"},
        {"socks5", "http://127.0.0.1:" + target + "/page", "127.0.0.1:" + target},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Scheme));
        // A fresh SOCKS5 test proxy for each case forwards to Target and records the address the
        // loader asked for.
        test::TSocks5Proxy socks(Target.Port());
        TPageLoader loader(
            SettingsWith({{"all_proxy", std::string(c.Scheme) + "://user:" + std::string(Password) +
                                            "@127.0.0.1:" + std::to_string(socks.Port())}}));
        TStringList lines;
        loader.Execute(FromUtf8(c.URL), lines, false);
        EXPECT_EQ(lines, TStringList{u"direct"});
        EXPECT_EQ(socks.RequestedAddress(), c.Requested);
    }
    // One request per case, both forwarded by the SOCKS proxy.
    EXPECT_EQ(TargetRequests, 2);
}

TEST_F(PageLoaderProxyTest, HttpsProxyIsReachedOverVerifiedTls) {
    // A server certificate for localhost signed by a test authority, whose file is passed below as
    // ORTELAN_CA_BUNDLE.
    const test::TTestCertificates certificates({"localhost"});
    test::TLocalServer tlsProxy(certificates.Server());
    tlsProxy.Server().Get(".*", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content("Path=" + request.path, "text/plain");
    });
    tlsProxy.Start();
    const std::string proxy =
        "https://user:" + std::string(Password) + "@127.0.0.1:" + std::to_string(tlsProxy.Port());
    {
        // With the test authority as the CA bundle, TLS to the proxy verifies and the proxy echoes
        // the absolute URL.
        TPageLoader loader(SettingsWith(
            {{"http_proxy", proxy}, {"ORTELAN_CA_BUNDLE", certificates.AuthorityFile().string()}}));
        TStringList lines;
        loader.Execute(u"http://www.shop.example/page", lines, false);
        EXPECT_EQ(lines, TStringList{u"Path=http://www.shop.example/page"});
    }
    // The system store does not know the test authority.
    const std::string message = FailureWith({{"http_proxy", proxy}});
    // Without the bundle the load fails on the certificate, still names no password and sends
    // nothing to Target.
    EXPECT_THAT(message, HasSubstr("certificate"));
    EXPECT_THAT(message, Not(HasSubstr(Password)));
    EXPECT_EQ(TargetRequests, 0);
}

} // namespace
} // namespace ortelan
