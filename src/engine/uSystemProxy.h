#pragma once
// The system's proxy setting. On Linux it comes from the usual proxy environment variables,
// which are first written as a proxy list ("https=host:port http=host:port host:port") and then
// read by the same rules as a Windows proxy list, so both platforms choose a proxy alike.
//
// Mapping of the environment, in this order (the lower-case name wins over the upper-case one):
//   https_proxy / HTTPS_PROXY  ->  "https=HOST:PORT"
//   http_proxy  / HTTP_PROXY   ->  "http=HOST:PORT"
//   all_proxy   / ALL_PROXY    ->  "HOST:PORT"
// A value is "[http://][USER[:PASSWORD]@]HOST[:PORT][/...]"; without a port, curl's proxy port
// 1080 is used. A value with another scheme (socks5://, https://) is not a proxy we can use
// and is passed over. User name and password come percent-decoded from the chosen value's user
// info. no_proxy / NO_PROXY is kept as it stands, for curl's own host matching.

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
    std::u16string Host;
    int Port = 0;
    std::u16string UserName;
    // Never logged, printed or put into an error message.
    std::u16string Password;
    // Hosts reached without the proxy, comma-separated, as curl reads them.
    std::u16string NoProxy;

    // A proxy can be found and still be unusable: an entry without a host or a valid port means
    // the requests go out directly.
    bool IsUsable() const { return Found && !Host.empty() && Port > 0 && Port <= 65535; }
};

// "host:port": the host is the text before the first ":", the port the rest read as a decimal
// integer (0 when it is not one). Without a ":" nothing is set.
void SplitProxyAddress(std::u16string_view text, std::u16string& host, int& port);

// Walks a proxy list split at spaces: the first entry without "=", or named "http" or "https"
// (any letter case), gives Found, Host and Port; other protocols' entries are passed over.
// Returns the index of that entry among the non-empty entries, or -1 when none applies.
int ParseProxyList(std::u16string_view list, TSystemProxy& proxy);

// One proxy variable of the environment as a proxy-list entry, with the user info of its value.
struct TProxyListEntry {
    std::u16string Entry;
    std::u16string UserName;
    std::u16string Password;
};

// The proxy variables that are set and usable, in list order (see the mapping above).
std::vector<TProxyListEntry> ProxyListFromEnvironment(const TEnvironmentLookup& environment);

// The proxy to use: the environment's proxy list parsed as above, user name and password of the
// chosen entry trimmed of characters up to code 32. Never fails.
TSystemProxy ReadSystemProxy(const TEnvironmentLookup& environment);

} // namespace ortelan
