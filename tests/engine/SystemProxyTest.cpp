#include "engine/uSystemProxy.h"
#include "support/uTestEnvironment.h"
#include "util/uText.h"

#include <gtest/gtest.h>

namespace ortelan {
namespace {

struct TProxyListCase {
    std::u16string_view List;
    int Entry; // -1: no proxy found
    std::u16string_view Host;
    int Port;
    bool Usable;
};

const TProxyListCase ProxyListCases[] = {
    {u"ftp=a:21 https=b:8080", 1, u"b", 8080, true},
    {u"c:3128", 0, u"c", 3128, true},
    {u"http=d", 0, u"", 0, false}, // found, but no host: requests go direct
    {u"", -1, u"", 0, false},
    {u"ftp=a:21 socks=s:1080", -1, u"", 0, false},
    {u"HTTPS=e:443", 0, u"e", 443, true},
    {u"  ftp=a:21   f:8080  ", 1, u"f", 8080, true},
    {u"ftp=a:21 g:99 https=b:1", 1, u"g", 99, true},
    {u"http=h:abc", 0, u"h", 0, false},
    {u"http=i:1:2", 0, u"i", 0, false},
    {u"http=:8080", 0, u"", 8080, false},
    {u"http=j:99999999999", 0, u"j", 0, false},
    {u"http=k:-5", 0, u"k", -5, false},
};

TEST(ProxyList, FirstEntryForAllProtocolsOrForTheWebWins) {
    for (const TProxyListCase& c : ProxyListCases) {
        SCOPED_TRACE(ToUtf8(c.List));
        TSystemProxy proxy;
        EXPECT_EQ(ParseProxyList(c.List, proxy), c.Entry);
        EXPECT_EQ(proxy.Found, c.Entry >= 0);
        EXPECT_EQ(proxy.Host, c.Host);
        EXPECT_EQ(proxy.Port, c.Port);
        EXPECT_EQ(proxy.IsUsable(), c.Usable);
    }
}

struct TEnvironmentCase {
    std::string_view Name;
    test::TEnvironmentTable Environment;
    std::u16string List;
    std::u16string Host;
    int Port;
    std::u16string UserName;
    std::u16string Password;
};

const TEnvironmentCase EnvironmentCases[] = {
    {"nothing set", {}, u"", u"", 0, u"", u""},
    {"user info percent-decoded",
     {{"https_proxy", "http://u%3Ax:p%40ss@b:8080/"}},
     u"https=b:8080",
     u"b",
     8080,
     u"u:x",
     u"p@ss"},
    {"no scheme, no port: curl's 1080",
     {{"HTTP_PROXY", "proxy.corp"}},
     u"http=proxy.corp:1080",
     u"proxy.corp",
     1080,
     u"",
     u""},
    {"https before http before all",
     {{"all_proxy", "c:3128"}, {"http_proxy", "d:3128"}, {"HTTPS_PROXY", "e:1"}},
     u"https=e:1 http=d:3128 c:3128",
     u"e",
     1,
     u"",
     u""},
    {"lower case wins",
     {{"http_proxy", "a:1"}, {"HTTP_PROXY", "b:2"}},
     u"http=a:1",
     u"a",
     1,
     u"",
     u""},
    {"empty counts as unset",
     {{"http_proxy", ""}, {"HTTP_PROXY", "b:2"}},
     u"http=b:2",
     u"b",
     2,
     u"",
     u""},
    {"other schemes passed over",
     {{"https_proxy", "socks5://s:1080"}, {"http_proxy", "HTTP://d:3128"}},
     u"http=d:3128",
     u"d",
     3128,
     u"",
     u""},
    {"credentials trimmed",
     {{"all_proxy", "http://%20user%09:%20pw%20@c:3128"}},
     u"c:3128",
     u"c",
     3128,
     u"user",
     u"pw"},
    {"credentials of the chosen entry only",
     {{"https_proxy", "b:1"}, {"http_proxy", "u:p@d:2"}},
     u"https=b:1 http=d:2",
     u"b",
     1,
     u"",
     u""},
    {"UTF-8 user info",
     {{"http_proxy", "http://%D0%AF:%D0%96@h:1"}},
     u"http=h:1",
     u"h",
     1,
     u"Я",
     u"Ж"},
    {"no host", {{"https_proxy", "http://:8080"}}, u"https=:8080", u"", 8080, u"", u""},
    {"blank inside the address", {{"http_proxy", "a b:1"}}, u"", u"", 0, u"", u""},
};

TEST(ProxyEnvironment, VariablesBecomeAProxyListReadByTheSameRules) {
    for (const TEnvironmentCase& c : EnvironmentCases) {
        SCOPED_TRACE(std::string(c.Name));
        const auto environment = test::EnvironmentOf(c.Environment);
        std::u16string list;
        for (const TProxyListEntry& entry : ProxyListFromEnvironment(environment)) {
            list += (list.empty() ? u"" : u" ") + entry.Entry;
        }
        EXPECT_EQ(list, c.List);
        const TSystemProxy proxy = ReadSystemProxy(environment);
        EXPECT_EQ(proxy.Found, !c.List.empty());
        EXPECT_EQ(proxy.Host, c.Host);
        EXPECT_EQ(proxy.Port, c.Port);
        EXPECT_EQ(proxy.UserName, c.UserName);
        EXPECT_EQ(proxy.Password, c.Password);
    }
}

TEST(ProxyEnvironment, NoProxyIsKeptForCurl) {
    EXPECT_EQ(
        ReadSystemProxy(test::EnvironmentOf({{"no_proxy", " localhost,.shop.example "}})).NoProxy,
        u"localhost,.shop.example");
    EXPECT_EQ(ReadSystemProxy(test::EnvironmentOf({{"NO_PROXY", "*"}})).NoProxy, u"*");
    EXPECT_EQ(ReadSystemProxy(test::EnvironmentOf({})).NoProxy, u"");
}

} // namespace
} // namespace ortelan
