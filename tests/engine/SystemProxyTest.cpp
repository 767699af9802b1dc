/*
 * Tests the two ways a proxy is found. ParseProxyList reads a space-separated list of
 * "protocol=address" or bare "address" entries, returns the index of the first entry that serves
 * web pages, and fills a TSystemProxy from it. ProxyListFromEnvironment turns the proxy
 * environment variables into such entries, and ReadSystemProxy takes the first of them, adding
 * credentials and the NO_PROXY text. The tables give the expected scheme, host, port, credentials
 * and the address handed to curl. They include values that are found but unusable, whose Problem
 * text must name the fault without quoting the password.
 */
#include "engine/web/SystemProxy.h"

#include "support/TestEnvironment.h"
#include "util/Utf16Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ortelan {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct TProxyListCase {
    std::u16string_view List;
    // The index counts whitespace-separated entries, so in "ftp=a:21 https=b:8080" the https entry
    // is 1.
    int Entry; // -1: no proxy found
    std::u16string_view Scheme;
    std::u16string_view Host;
    int Port;
    bool Usable;
};

// Only http=, https= or untagged entries are taken, with the tag matched in any case, while ftp=
// and socks= entries are skipped. The scheme is http unless the address carries one, which is
// stored in lower case, and bracketed IPv6 hosts lose their brackets. An entry with no host, an
// unsupported scheme or a port that is not a number from 1 to 65535 is still returned but not
// usable. For example, "http=j:99999999999" leaves port 0, while "http=k:-5" keeps -5.
const TProxyListCase ProxyListCases[] = {
    {u"ftp=a:21 https=b:8080", 1, u"http", u"b", 8080, true},
    {u"c:3128", 0, u"http", u"c", 3128, true},
    {u"http=d", 0, u"http", u"", 0, false}, // found, but no host: no page loads
    {u"", -1, u"", u"", 0, false},
    {u"ftp=a:21 socks=s:1080", -1, u"", u"", 0, false},
    {u"HTTPS=e:443", 0, u"http", u"e", 443, true},
    {u"  ftp=a:21   f:8080  ", 1, u"http", u"f", 8080, true},
    {u"ftp=a:21 g:99 https=b:1", 1, u"http", u"g", 99, true},
    {u"http=h:abc", 0, u"http", u"h", 0, false},
    {u"http=i:1:2", 0, u"http", u"i", 0, false},
    {u"http=:8080", 0, u"http", u"", 8080, false},
    {u"http=j:99999999999", 0, u"http", u"j", 0, false},
    {u"http=k:-5", 0, u"http", u"k", -5, false},
    {u"http=l:65536", 0, u"http", u"l", 65536, false},
    // The address carries the kind of proxy and IPv6 hosts in brackets.
    {u"socks=s:1080 http=SOCKS5H://s:1080", 1, u"socks5h", u"s", 1080, true},
    {u"https=socks4a://[::1]:1080", 0, u"socks4a", u"::1", 1080, true},
    {u"[2001:db8::7]:3128", 0, u"http", u"2001:db8::7", 3128, true},
    {u"http=https://m:443", 0, u"https", u"m", 443, true},
    {u"http=ftp://n:21", 0, u"ftp", u"n", 21, false},
    {u"http=[::1]", 0, u"http", u"", 0, false}, // no port, as for "http=d"
    {u"http=[::1:3128", 0, u"http", u"[", 0, false},
    {u"http=[::1]x:3128", 0, u"http", u"[::1]x", 3128, false},
    {u"http=[name]:3128", 0, u"http", u"[name]", 3128, false},
};

TEST(ProxyList, FirstEntryForAllProtocolsOrForTheWebWins) {
    for (const TProxyListCase& c : ProxyListCases) {
        SCOPED_TRACE(ToUtf8(c.List));
        // A fresh proxy for each case, so no field from an earlier list carries over.
        TSystemProxy proxy;
        EXPECT_EQ(ParseProxyList(c.List, proxy), c.Entry);
        // Found must agree with the return value, being true exactly when an index is returned.
        EXPECT_EQ(proxy.Found, c.Entry >= 0);
        EXPECT_EQ(proxy.Scheme, c.Scheme);
        EXPECT_EQ(proxy.Host, c.Host);
        EXPECT_EQ(proxy.Port, c.Port);
        EXPECT_EQ(proxy.IsUsable(), c.Usable);
    }
}

// Joins the environment's entries with single spaces into the form ParseProxyList reads, so each
// case can state them as one string.
std::u16string ListOf(const TEnvironmentLookup& environment) {
    std::u16string list;
    for (const TProxyListEntry& entry : ProxyListFromEnvironment(environment)) {
        // Not (u"" or u" ") + entry: GCC 12 at -O3 warns of an overlapping copy there
        // (-Wrestrict, a false positive).
        if (!list.empty()) {
            list += u' ';
        }
        list += entry.ListEntry();
    }
    return list;
}

struct TEnvironmentCase {
    std::string_view Name;
    test::TEnvironmentTable Environment;
    std::u16string List;
    // Names the environment variable whose value became the proxy.
    std::string Variable; // the chosen one
    std::u16string Scheme;
    std::u16string Host;
    int Port = 0;
    // Both may be left out of a case: none given.
    std::u16string UserName{};
    std::u16string Password{};
    std::string Address; // what curl is given
};

// These cases fix the order https_proxy, then http_proxy, then all_proxy, with the lower-case name
// before the upper-case one and an empty value treated as unset. A value without scheme or port
// gets http and 1080. The scheme keeps its case in the list entry but is lower-cased in Scheme and
// Address. User info never reaches the entry or the address; it is split at its first raw colon,
// then percent-decoded as UTF-8 and trimmed. For example, "u%3Ax:p%40ss" gives user "u:x" and
// password "p@ss".
const TEnvironmentCase EnvironmentCases[] = {
    {.Name = "user info percent-decoded",
     .Environment = {{"https_proxy", "http://u%3Ax:p%40ss@b:8080/"}},
     .List = u"https=http://b:8080",
     .Variable = "https_proxy",
     .Scheme = u"http",
     .Host = u"b",
     .Port = 8080,
     .UserName = u"u:x",
     .Password = u"p@ss",
     .Address = "http://b:8080"},
    {.Name = "no scheme, no port: curl's 1080",
     .Environment = {{"HTTP_PROXY", "proxy.corp"}},
     .List = u"http=proxy.corp:1080",
     .Variable = "HTTP_PROXY",
     .Scheme = u"http",
     .Host = u"proxy.corp",
     .Port = 1080,
     .Address = "http://proxy.corp:1080"},
    {.Name = "https before http before all",
     .Environment = {{"all_proxy", "c:3128"}, {"http_proxy", "d:3128"}, {"HTTPS_PROXY", "e:1"}},
     .List = u"https=e:1 http=d:3128 c:3128",
     .Variable = "HTTPS_PROXY",
     .Scheme = u"http",
     .Host = u"e",
     .Port = 1,
     .Address = "http://e:1"},
    {.Name = "lower case wins",
     .Environment = {{"http_proxy", "a:1"}, {"HTTP_PROXY", "b:2"}},
     .List = u"http=a:1",
     .Variable = "http_proxy",
     .Scheme = u"http",
     .Host = u"a",
     .Port = 1,
     .Address = "http://a:1"},
    {.Name = "empty counts as unset",
     .Environment = {{"http_proxy", ""}, {"HTTP_PROXY", "b:2"}},
     .List = u"http=b:2",
     .Variable = "HTTP_PROXY",
     .Scheme = u"http",
     .Host = u"b",
     .Port = 2,
     .Address = "http://b:2"},
    {.Name = "every kind of proxy curl knows is kept",
     .Environment = {{"https_proxy", "socks5://s:1080"}, {"http_proxy", "HTTP://d:3128"}},
     .List = u"https=socks5://s:1080 http=HTTP://d:3128",
     .Variable = "https_proxy",
     .Scheme = u"socks5",
     .Host = u"s",
     .Port = 1080,
     .Address = "socks5://s:1080"},
    {.Name = "socks5h, the name resolved by the proxy",
     .Environment = {{"all_proxy", "socks5h://tor.local:9050"}},
     .List = u"socks5h://tor.local:9050",
     .Variable = "all_proxy",
     .Scheme = u"socks5h",
     .Host = u"tor.local",
     .Port = 9050,
     .Address = "socks5h://tor.local:9050"},
    {.Name = "socks4a in capitals, no port",
     .Environment = {{"ALL_PROXY", "SOCKS4A://s"}},
     .List = u"SOCKS4A://s:1080",
     .Variable = "ALL_PROXY",
     .Scheme = u"socks4a",
     .Host = u"s",
     .Port = 1080,
     .Address = "socks4a://s:1080"},
    {.Name = "socks4 with a user",
     .Environment = {{"http_proxy", "socks4://me@10.0.0.1:1080"}},
     .List = u"http=socks4://10.0.0.1:1080",
     .Variable = "http_proxy",
     .Scheme = u"socks4",
     .Host = u"10.0.0.1",
     .Port = 1080,
     .UserName = u"me",
     .Address = "socks4://10.0.0.1:1080"},
    {.Name = "https proxy",
     .Environment = {{"https_proxy", "https://u:p@proxy.corp:443"}},
     .List = u"https=https://proxy.corp:443",
     .Variable = "https_proxy",
     .Scheme = u"https",
     .Host = u"proxy.corp",
     .Port = 443,
     .UserName = u"u",
     .Password = u"p",
     .Address = "https://proxy.corp:443"},
    {.Name = "IPv6 with a port",
     .Environment = {{"http_proxy", "http://[::1]:3128"}},
     .List = u"http=http://[::1]:3128",
     .Variable = "http_proxy",
     .Scheme = u"http",
     .Host = u"::1",
     .Port = 3128,
     .Address = "http://[::1]:3128"},
    {.Name = "IPv6 without a port, with user info",
     .Environment = {{"all_proxy", "socks5h://a%20b:c%3Ad@[2001:db8::1]/"}},
     .List = u"socks5h://[2001:db8::1]:1080",
     .Variable = "all_proxy",
     .Scheme = u"socks5h",
     .Host = u"2001:db8::1",
     .Port = 1080,
     .UserName = u"a b",
     .Password = u"c:d",
     .Address = "socks5h://[2001:db8::1]:1080"},
    {.Name = "credentials trimmed",
     .Environment = {{"all_proxy", "http://%20user%09:%20pw%20@c:3128"}},
     .List = u"http://c:3128",
     .Variable = "all_proxy",
     .Scheme = u"http",
     .Host = u"c",
     .Port = 3128,
     .UserName = u"user",
     .Password = u"pw",
     .Address = "http://c:3128"},
    {.Name = "credentials of the chosen entry only",
     .Environment = {{"https_proxy", "b:1"}, {"http_proxy", "u:p@d:2"}},
     .List = u"https=b:1 http=d:2",
     .Variable = "https_proxy",
     .Scheme = u"http",
     .Host = u"b",
     .Port = 1,
     .Address = "http://b:1"},
    {.Name = "UTF-8 user info",
     .Environment = {{"http_proxy", "http://%D0%AF:%D0%96@h:1"}},
     .List = u"http=http://h:1",
     .Variable = "http_proxy",
     .Scheme = u"http",
     .Host = u"h",
     .Port = 1,
     .UserName = u"Я",
     .Password = u"Ж",
     .Address = "http://h:1"},
};

TEST(ProxyEnvironment, VariablesBecomeProxyListEntriesAndTheFirstIsTheProxy) {
    // With no variables set nothing is found, unlike the unusable cases below, where Found stays
    // true.
    EXPECT_FALSE(ReadSystemProxy(test::EnvironmentOf({})).Found);
    for (const TEnvironmentCase& c : EnvironmentCases) {
        SCOPED_TRACE(std::string(c.Name));
        const auto environment = test::EnvironmentOf(c.Environment);
        EXPECT_EQ(ListOf(environment), c.List);
        const TSystemProxy proxy = ReadSystemProxy(environment);
        // Problem() is printed on failure, so a broken case shows what the code objected to.
        EXPECT_TRUE(proxy.IsUsable()) << proxy.Problem();
        EXPECT_EQ(proxy.Variable, c.Variable);
        EXPECT_EQ(proxy.Scheme, c.Scheme);
        EXPECT_EQ(proxy.Host, c.Host);
        EXPECT_EQ(proxy.Port, c.Port);
        EXPECT_EQ(proxy.UserName, c.UserName);
        EXPECT_EQ(proxy.Password, c.Password);
        EXPECT_EQ(proxy.Address(), c.Address);
    }
}

// The password planted in the unusable values, which no Problem text may contain.
constexpr std::string_view Secret = "s3cr3t";

// Set, but not usable: the proxy is still found, so that no page goes out without it.
struct TUnusableCase {
    test::TEnvironmentTable Environment;
    std::string Variable;
    std::string_view Problem;
};

// Each Problem is matched as a substring. A port of 0, one above 65535, or one that is empty,
// non-numeric or spaced is a port problem, and so is "user:s3cr3t/x@h:1". A space in the host, an
// unclosed or trailing bracket, an invalid IPv6 literal, a zone suffix or an "=" in the host is a
// host problem. A value of blanks only, or a bare "::1:3128", gives no host at all.
const TUnusableCase UnusableCases[] = {
    {{{"https_proxy", "ftp://user:s3cr3t@h:21"}}, "https_proxy", "scheme is not one of http, "},
    {{{"http_proxy", "socks://user:s3cr3t@h:1080"}}, "http_proxy", "scheme"},
    {{{"ALL_PROXY", "http://user:s3cr3t@:8080"}}, "ALL_PROXY", "no host"},
    {{{"all_proxy", "socks5h://user:s3cr3t@"}}, "all_proxy", "no host"},
    {{{"http_proxy", "   "}}, "http_proxy", "no host"},
    {{{"http_proxy", "::1:3128"}}, "http_proxy", "no host"},
    {{{"http_proxy", "http://user:s3cr3t@h:0"}}, "http_proxy", "port"},
    {{{"http_proxy", "h:99999"}}, "http_proxy", "port"},
    {{{"http_proxy", "h:abc"}}, "http_proxy", "port"},
    {{{"http_proxy", "h:"}}, "http_proxy", "port"},
    {{{"http_proxy", "h: 80"}}, "http_proxy", "port"},
    {{{"HTTP_PROXY", "http://user:s3cr3t@a b:1"}}, "HTTP_PROXY", "host"},
    {{{"http_proxy", "http://[::1:3128"}}, "http_proxy", "host"},
    {{{"http_proxy", "[::1"}}, "http_proxy", "host"},
    {{{"http_proxy", "[::1]x:3128"}}, "http_proxy", "host"},
    {{{"http_proxy", "[::g]:3128"}}, "http_proxy", "host"},
    {{{"http_proxy", "[fe80::1%eth0]:3128"}}, "http_proxy", "host"},
    {{{"all_proxy", "h=1:3128"}}, "all_proxy", "host"},
    {{{"http_proxy", "user:s3cr3t/x@h:1"}}, "http_proxy", "port"},
    // The first variable set is the proxy even when a later one would do.
    {{{"https_proxy", "ftp://h:21"}, {"http_proxy", "good:3128"}}, "https_proxy", "scheme"},
    {{{"HTTPS_PROXY", "h:0"}, {"all_proxy", "good:3128"}}, "HTTPS_PROXY", "port"},
};

TEST(ProxyEnvironment, UnusableValueIsStillTheProxyAndItsProblemQuotesNothing) {
    for (const TUnusableCase& c : UnusableCases) {
        SCOPED_TRACE(c.Environment.begin()->second);
        const TSystemProxy proxy = ReadSystemProxy(test::EnvironmentOf(c.Environment));
        EXPECT_TRUE(proxy.Found);
        EXPECT_FALSE(proxy.IsUsable());
        EXPECT_EQ(proxy.Variable, c.Variable);
        EXPECT_THAT(proxy.Problem(), HasSubstr(c.Problem));
        // The value is reported without echoing any part of it that holds the password.
        EXPECT_THAT(proxy.Problem(), Not(HasSubstr(Secret)));
    }
}

TEST(ProxyEnvironment, NoProxyIsKeptForCurl) {
    EXPECT_EQ(
        ReadSystemProxy(test::EnvironmentOf({{"no_proxy", " localhost,.shop.example "}})).NoProxy,
        u"localhost,.shop.example");
    EXPECT_EQ(ReadSystemProxy(test::EnvironmentOf({{"NO_PROXY", "*"}})).NoProxy, u"*");
    // Without NO_PROXY in either case the field is left empty.
    EXPECT_EQ(ReadSystemProxy(test::EnvironmentOf({})).NoProxy, u"");
}

} // namespace
} // namespace ortelan
