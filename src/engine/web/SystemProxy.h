#pragma once
// The system's proxy setting. On Linux it comes from the usual proxy environment variables,
// which are first written as proxy-list entries ("https=ADDRESS", "http=ADDRESS", "ADDRESS")
// and then read by the same rules as a Windows proxy list, so both platforms choose a proxy
// alike. An address is "[SCHEME://]HOST:PORT", HOST a name, an IPv4 address or an IPv6 address
// in brackets; the scheme is one curl can use as a proxy: http (the default), https, socks4,
// socks4a, socks5 or socks5h.
//
// Mapping of the environment, in this order (the lower-case name wins over the upper-case one;
// an empty variable counts as unset):
//   https_proxy / HTTPS_PROXY  ->  "https=ADDRESS"
//   http_proxy  / HTTP_PROXY   ->  "http=ADDRESS"
//   all_proxy   / ALL_PROXY    ->  "ADDRESS"
// A value is "[SCHEME://][USER[:PASSWORD]@]HOST[:PORT][/...]"; its scheme is kept as written,
// and without a port curl's proxy port 1080 is used. User name and password come
// percent-decoded from the chosen value's user info and never enter the list.
//
// The first variable set is the proxy, whatever it holds. A value that cannot be used (a scheme
// curl has no proxy for, no host, a port outside 1..65535, blanks inside, a stray bracket) is
// still the chosen proxy: the page loader then fails every page, naming the variable, and never
// falls back to a later variable or to a direct connection. no_proxy / NO_PROXY is kept as it
// stands, for curl's own host matching.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ortelan {

// Reads one environment variable: its value, or nothing when it is not set. Tests pass their own
// table instead of the process environment.
using TEnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment (getenv).
TEnvironmentLookup ProcessEnvironment();

struct TSystemProxy {
    bool Found = false;
    // The environment variable the proxy was read from, as it is spelled there.
    std::string Variable;
    // In lower case, as written; "http" when the address names none.
    std::u16string Scheme;
    // An IPv6 address without its brackets.
    std::u16string Host;
    int Port = 0;
    std::u16string UserName;
    // Never logged, printed or put into an error message.
    std::u16string Password;
    // Hosts reached without the proxy, comma-separated, as curl reads them.
    std::u16string NoProxy;

    // Why the proxy that was found cannot be used, worded for an error message; empty when it
    // can be used or none was found. It quotes nothing of the setting, which may hold a
    // password.
    std::string Problem() const;
    bool IsUsable() const { return Found && Problem().empty(); }
    // "SCHEME://HOST:PORT" as curl reads a proxy, an IPv6 host in brackets; no user info.
    std::string Address() const;
};

// "[SCHEME://]HOST:PORT" into Scheme, Host and Port: the host ends at the first ":" unless it is
// in brackets, which are removed; the port is read as a decimal integer (0 when it is not one).
// Without a port nothing but the scheme is set.
void SplitProxyAddress(std::u16string_view text, TSystemProxy& proxy);

// Walks a proxy list split at spaces: the first entry without "=", or named "http" or "https"
// (any letter case), gives Found, Scheme, Host and Port; other protocols' entries are passed
// over. Returns the index of that entry among the non-empty entries, or -1 when none applies.
int ParseProxyList(std::u16string_view list, TSystemProxy& proxy);

// One proxy variable of the environment as a proxy-list entry, with the user info of its value.
struct TProxyListEntry {
    // The variable's name as it is spelled in the environment.
    std::string Variable;
    // "https", "http", or empty for an entry that applies to every protocol.
    std::u16string Protocol;
    // "[SCHEME://]HOST:PORT", as the value wrote it; it may be unusable.
    std::u16string Address;
    std::u16string UserName;
    std::u16string Password;

    // "PROTOCOL=ADDRESS", or the address alone.
    std::u16string ListEntry() const;
};

// The proxy variables that are set, in list order (see the mapping above), usable or not.
std::vector<TProxyListEntry> ProxyListFromEnvironment(const TEnvironmentLookup& environment);

// The proxy to use: the first of the environment's entries read as a proxy-list entry, user name
// and password trimmed of characters up to code 32. Never fails; an unusable setting is reported
// through Problem.
TSystemProxy ReadSystemProxy(const TEnvironmentLookup& environment);

} // namespace ortelan
