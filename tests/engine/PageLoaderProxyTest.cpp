#include "LoaderTestSettings.h"
#include "engine/uPageLoader.h"
#include "support/uLocalServer.h"
#include "util/uText.h"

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
    TProcessVariable(const char* name, const std::string& value) : FName(name) {
        if (const char* old = std::getenv(name)) {
            FOld = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~TProcessVariable() {
        if (FOld) {
            setenv(FName, FOld->c_str(), 1);
        } else {
            unsetenv(FName);
        }
    }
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
        DenyingProxy.Server().Get(".*", [](const httplib::Request&, httplib::Response& response) {
            response.status = 407;
            response.set_header("Proxy-Authenticate", "Basic realm=\"test\"");
        });
        Target.Server().Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("direct", "text/plain");
        });
        Proxy.Start();
        DenyingProxy.Start();
        Target.Start();
    }

    std::string ProxyURL(int port) const {
        return "http://user:" + std::string(Password) + "@127.0.0.1:" + std::to_string(port);
    }
    std::string TargetConnectTo() const {
        return "www.shop.example:80:127.0.0.1:" + std::to_string(Target.Port());
    }

    test::TLocalServer Proxy;
    test::TLocalServer DenyingProxy;
    test::TLocalServer Target;
};

TEST_F(PageLoaderProxyTest, RequestGoesThroughTheProxyWithBasicCredentials) {
    TPageLoader loader(SettingsWith({{"http_proxy", ProxyURL(Proxy.Port())}}));
    TStringList lines;
    loader.Execute(u"http://www.shop.example/page", lines, false);
    EXPECT_EQ(lines, (TStringList{u"Path=http://www.shop.example/page",
                                  u"Proxy-Authorization=Basic dXNlcjpzM2NyM3Qh"}));
}

TEST_F(PageLoaderProxyTest, NoProxyHostsAreReachedDirectly) {
    TPageLoader loader(SettingsWith({{"http_proxy", ProxyURL(Proxy.Port())},
                                     {"no_proxy", "www.shop.example"},
                                     {"ORTELAN_CONNECT_TO", TargetConnectTo()}}));
    TStringList lines;
    loader.Execute(u"http://www.shop.example/page", lines, false);
    EXPECT_EQ(lines, TStringList{u"direct"});
}

TEST_F(PageLoaderProxyTest, CurlNeverReadsTheProcessEnvironmentByItself) {
    {
        const TProcessVariable proxy("http_proxy", ProxyURL(Proxy.Port()));
        TPageLoader loader(SettingsWith({{"ORTELAN_CONNECT_TO", TargetConnectTo()}}));
        TStringList lines;
        loader.Execute(u"http://www.shop.example/page", lines, false);
        EXPECT_EQ(lines, TStringList{u"direct"});
    }
    {
        const TProcessVariable noProxy("no_proxy", "*");
        TPageLoader loader(SettingsWith({{"http_proxy", ProxyURL(Proxy.Port())}}));
        TStringList lines;
        loader.Execute(u"http://www.shop.example/page", lines, false);
        EXPECT_THAT(lines.Value(u"Path"), u"http://www.shop.example/page");
    }
}

TEST_F(PageLoaderProxyTest, PasswordAppearsInNoErrorMessage) {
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

} // namespace
} // namespace ortelan
