#include "LoaderTestSettings.h"
#include "engine/web/PageLoader.h"
#include "support/LocalServer.h"
#include "util/Utf16Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ortelan {
namespace {

using ::testing::HasSubstr;

void AnswerWithHost(httplib::Server& server) {
    server.Get("/", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content("Host=" + request.get_header_value("Host"), "text/plain");
    });
}

class PageLoaderTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Routes are added to all three servers before any of them starts.
        for (test::TLocalServer* server : {&Trusted, &Untrusted, &Plain}) {
            AnswerWithHost(server->Server());
        }
        Trusted.Server().Get("/to-plain", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("http://www.plain.example/");
        });
        for (test::TLocalServer* server : {&Trusted, &Untrusted, &Plain}) {
            server->Start();
        }
    }

    std::string Port(const test::TLocalServer& server) const {
        return std::to_string(server.Port());
    }

    // Declared first, so it is built before the servers that take their certificates from it,
    // because members are initialized in declaration order.
    test::TTestCertificates Certificates{{"localhost", "www.shop.example"}};
    test::TLocalServer Trusted{Certificates.Server()};
    test::TLocalServer Untrusted{Certificates.UntrustedServer()};
    test::TLocalServer Plain;
};

// Loading succeeds only when the authority comes through ORTELAN_CA_BUNDLE, the server's
// certificate comes from it and the requested name is one the certificate covers. Every other case
// must fail with a message mentioning the certificate.
TEST_F(PageLoaderTlsTest, PeerIsVerifiedAgainstTheTrustedAuthorities) {
    const std::string bundle = Certificates.AuthorityFile().string();
    const struct {
        std::string_view Name;
        std::string Url;
        test::TEnvironmentTable Environment;
        bool Loads;
    } cases[] = {
        {"authority in ORTELAN_CA_BUNDLE", Trusted.URL("/"), {{"ORTELAN_CA_BUNDLE", bundle}}, true},
        {"system store does not know the test authority", Trusted.URL("/"), {}, false},
        {"untrusted authority", Untrusted.URL("/"), {{"ORTELAN_CA_BUNDLE", bundle}}, false},
        {"name not in the certificate",
         "https://www.other.example/",
         {{"ORTELAN_CA_BUNDLE", bundle},
          {"ORTELAN_CONNECT_TO", "www.other.example:443:127.0.0.1:" + Port(Trusted)}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name));
        TPageLoader loader(SettingsWith(c.Environment));
        TStringList lines;
        if (c.Loads) {
            loader.Execute(FromUtf8(c.Url), lines, false);
            EXPECT_EQ(lines, TStringList{u"Host=localhost:" + FromAscii(Port(Trusted))});
            continue;
        }
        EXPECT_THAT(LoadError(loader, FromUtf8(c.Url), lines, false), HasSubstr("certificate"));
    }
}

// ORTELAN_CONNECT_TO maps two real names to local ports for the whole session, including the
// target of the redirect from the HTTPS shop to the plain HTTP host. Host shows each name without
// a port because the default ports 443 and 80 are used.
TEST_F(PageLoaderTlsTest, ConnectToReachesLocalServersUnderTheirRealNamesForTheWholeSession) {
    TPageLoader loader(SettingsWith({
        {"ORTELAN_CA_BUNDLE", Certificates.AuthorityFile().string()},
        {"ORTELAN_CONNECT_TO", "www.shop.example:443:127.0.0.1:" + Port(Trusted) +
                                   ", www.plain.example:80:127.0.0.1:" + Port(Plain)},
    }));
    TStringList lines;
    loader.Execute(u"https://www.shop.example/", lines, true);
    EXPECT_EQ(lines, TStringList{u"Host=www.shop.example"});
    loader.Execute(u"https://www.shop.example/to-plain", lines, false);
    EXPECT_EQ(lines, TStringList{u"Host=www.plain.example"});
}

} // namespace
} // namespace ortelan
