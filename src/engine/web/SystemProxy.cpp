/*
 * Turns the proxy variables of an environment lookup into proxy-list entries, then reads the first
 * entry back into a TSystemProxy. EntryFromProxyValue cuts one value into scheme, user info, host
 * and port, percent-decoding the user info and adding port 1080 when none is written.
 * ReadSystemProxy then passes the chosen address through SplitProxyAddress, the same splitter
 * ParseProxyList uses for a space-separated list, so both sources are read alike. Problem and
 * Address work on the split fields afterwards. The only shared state is the constant tables below.
 */
#include "engine/web/SystemProxy.h"

#include "util/Utf16Text.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cstdlib>
#include <netinet/in.h>

namespace ortelan {

namespace {

struct TProxyVariable {
    std::u16string_view Protocol; // empty: the entry applies to every protocol
    std::string_view LowerName;
    std::string_view UpperName;
};

// The row order is the order ProxyListFromEnvironment walks. ReadSystemProxy takes the first set
// entry, so https_proxy wins over http_proxy, which wins over all_proxy.
constexpr std::array<TProxyVariable, 3> ProxyVariables{{
    {u"https", "https_proxy", "HTTPS_PROXY"},
    {u"http", "http_proxy", "HTTP_PROXY"},
    {u"", "all_proxy", "ALL_PROXY"},
}};

// The kinds of proxy curl can talk to, by the scheme that names them in a proxy address.
constexpr std::array<std::u16string_view, 6> ProxySchemes{
    u"http", u"https", u"socks4", u"socks4a", u"socks5", u"socks5h",
};
constexpr std::u16string_view DefaultProxyScheme = u"http";
constexpr std::u16string_view SchemeSeparator = u"://";

// curl's port for a proxy named without one.
constexpr std::u16string_view DefaultProxyPort = u"1080";
constexpr int MaxPort = 65535;

// Name views the text handed to FirstSet; the callers here pass only table entries and literals,
// so it stays valid.
struct TSetVariable {
    std::string_view Name;
    std::string Value;
};

// An empty variable counts as unset, as curl and most tools treat it.
std::optional<TSetVariable> FirstSet(const TEnvironmentLookup& environment,
                                     std::string_view lowerName, std::string_view upperName) {
    // The lower-case name is tried first. An empty lower-case variable falls through to the
    // upper-case one instead of hiding it.
    for (const std::string_view name : {lowerName, upperName}) {
        std::optional<std::string> value = environment(name);
        if (value && !value->empty()) {
            return TSetVariable{name, std::move(*value)};
        }
    }
    return std::nullopt;
}

// -1 marks a byte that is not a hexadecimal digit; callers test for it before using the value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// User info is percent-encoded UTF-8; a "%" without two hexadecimal digits stays as it is.
std::u16string PercentDecode(std::u16string_view text) {
    // Decoding runs on UTF-8 bytes, so a character written as several escapes is joined again
    // before FromUtf8.
    const std::string bytes = ToUtf8(text);
    std::string decoded;
    decoded.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The bound checks that two bytes follow the "%". "50%" or "%zz" is therefore copied
        // unchanged rather than read past the end.
        if (bytes[i] == '%' && i + 2 < bytes.size() && HexValue(bytes[i + 1]) >= 0 &&
            HexValue(bytes[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(bytes[i + 1]) * 16 + HexValue(bytes[i + 2]));
            i += 2;
            continue;
        }
        decoded += bytes[i];
    }
    return FromUtf8(decoded);
}

bool IsKnownScheme(std::u16string_view scheme) {
    return std::find(ProxySchemes.begin(), ProxySchemes.end(), scheme) != ProxySchemes.end();
}

// Builds "http, https, socks4, ..." for the message Problem returns.
std::string KnownSchemesText() {
    std::string text;
    for (const std::u16string_view scheme : ProxySchemes) {
        text += (text.empty() ? "" : ", ") + ToUtf8(scheme);
    }
    return text;
}

// Any colon counts. A name with a stray colon is then tested as IPv6 and rejected by inet_pton in
// IsHostText.
bool IsIPv6(std::u16string_view host) {
    return host.find(u':') != std::u16string_view::npos;
}

// A name (ASCII letters, digits, "-", "." and "_"; non-ASCII characters for an international
// name), an IPv4 address or an IPv6 address. Anything else, blanks above all, would change what
// curl reads from the address.
bool IsHostText(std::u16string_view host) {
    if (IsIPv6(host)) {
        in6_addr address{};
        return inet_pton(AF_INET6, ToUtf8(host).c_str(), &address) == 1;
    }
    // Characters above 0x7F pass, so that international names reach curl unchanged.
    return std::all_of(host.begin(), host.end(), [](char16_t c) {
        const char16_t lower = LowerAscii(c);
        return IsAsciiDigit(c) || (lower >= u'a' && lower <= u'z') || c == u'-' || c == u'.' ||
               c == u'_' || c > 0x7F;
    });
}

// Where the port of "HOST:PORT" starts: the ":" after the host, which may be an IPv6 address in
// brackets; npos without a port.
std::size_t PortColon(std::u16string_view address) {
    // Without a closing bracket the search falls back to position 0. For "[::1]:8080" the colon at
    // 5 is found; for "[::1" the colon at 1 leaves the host "[", which IsHostText rejects.
    const std::size_t hostEnd = address.starts_with(u'[') ? address.find(u']') : 0;
    return address.find(u':', hostEnd == std::u16string_view::npos ? 0 : hostEnd);
}

TProxyListEntry EntryFromProxyValue(const TProxyVariable& variable, const TSetVariable& set) {
    const std::u16string value = FromUtf8(set.Value);
    std::u16string_view rest = Trim(value);
    std::u16string_view scheme;
    const std::size_t schemeEnd = rest.find(SchemeSeparator);
    if (schemeEnd != std::u16string_view::npos) {
        // The scheme is kept with its "://" so it can be glued back onto the address as written.
        scheme = rest.substr(0, schemeEnd + SchemeSeparator.size());
        rest.remove_prefix(scheme.size());
    }
    // Any path, query or fragment after the host is dropped.
    rest = rest.substr(0, rest.find_first_of(u"/?#"));

    TProxyListEntry entry;
    entry.Variable = set.Name;
    entry.Protocol = variable.Protocol;
    const std::size_t at = rest.rfind(u'@');
    if (at != std::u16string_view::npos) {
        const std::u16string_view userInfo = rest.substr(0, at);
        const std::size_t colon = userInfo.find(u':');
        entry.UserName = PercentDecode(userInfo.substr(0, colon));
        if (colon != std::u16string_view::npos) {
            entry.Password = PercentDecode(userInfo.substr(colon + 1));
        }
        rest.remove_prefix(at + 1);
    }
    entry.Address = std::u16string(scheme) + std::u16string(rest);
    // "proxy.local" becomes "proxy.local:1080". With this, every entry carries a port colon, so
    // SplitProxyAddress always sets Host and Port for it.
    if (PortColon(rest) == std::u16string_view::npos) {
        entry.Address += u':';
        entry.Address += DefaultProxyPort;
    }
    return entry;
}

bool IsWebProtocol(std::u16string_view name) {
    return SameTextAscii(name, u"http") || SameTextAscii(name, u"https");
}

} // namespace

// The name is copied so that getenv gets a terminated string. The value is copied before the
// pointer can change.
TEnvironmentLookup ProcessEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

// Checks run in order and report only the first failure. A port that did not parse is 0 and fails
// the range check.
std::string TSystemProxy::Problem() const {
    if (!Found) {
        return "";
    }
    if (!IsKnownScheme(Scheme)) {
        return "its scheme is not one of " + KnownSchemesText();
    }
    if (Host.empty()) {
        return "it names no host (an IPv6 address goes in brackets)";
    }
    if (!IsHostText(Host)) {
        return "its host is neither a name nor an address (an IPv6 address goes in brackets)";
    }
    if (Port < 1 || Port > MaxPort) {
        return "its port is not a number from 1 to " + std::to_string(MaxPort);
    }
    return "";
}

// Host is kept without brackets, so an IPv6 host gets them back here.
std::string TSystemProxy::Address() const {
    const std::string host = ToUtf8(Host);
    return ToUtf8(Scheme) + "://" + (IsIPv6(Host) ? "[" + host + "]" : host) + ":" +
           std::to_string(Port);
}

std::u16string TProxyListEntry::ListEntry() const {
    return Protocol.empty() ? Address : Protocol + u"=" + Address;
}

void SplitProxyAddress(std::u16string_view text, TSystemProxy& proxy) {
    proxy.Scheme = DefaultProxyScheme;
    const std::size_t schemeEnd = text.find(SchemeSeparator);
    if (schemeEnd != std::u16string_view::npos) {
        // Only the scheme is lower-cased; host and port are taken as written.
        proxy.Scheme = LowerAsciiCopy(text.substr(0, schemeEnd));
        text.remove_prefix(schemeEnd + SchemeSeparator.size());
    }
    const std::size_t colon = PortColon(text);
    if (colon == std::u16string_view::npos) {
        return;
    }
    std::u16string_view host = text.substr(0, colon);
    // Brackets are removed only when they hold a colon. "[abc]" keeps them and is later rejected
    // as host text.
    if (host.size() > 2 && host.front() == u'[' && host.back() == u']' && IsIPv6(host)) {
        host = host.substr(1, host.size() - 2);
    }
    proxy.Host = host;
    proxy.Port = ReadInteger(text.substr(colon + 1)).value_or(0);
}

int ParseProxyList(std::u16string_view list, TSystemProxy& proxy) {
    int index = 0;
    std::size_t start = 0;
    while (start < list.size()) {
        // Splitting happens at each single space. Doubled spaces give empty entries, which are
        // skipped and not counted. For "ftp=a:1  http=b:2" the result is 1.
        const std::size_t end = std::min(list.find(u' ', start), list.size());
        const std::u16string_view entry = list.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) {
            continue;
        }
        const std::size_t equals = entry.find(u'=');
        if (equals == std::u16string_view::npos || IsWebProtocol(entry.substr(0, equals))) {
            // Found is set before the address is split, so an unusable address still counts as the
            // chosen proxy.
            proxy.Found = true;
            const std::u16string_view address =
                equals == std::u16string_view::npos ? entry : entry.substr(equals + 1);
            SplitProxyAddress(address, proxy);
            return index;
        }
        ++index;
    }
    return -1;
}

std::vector<TProxyListEntry> ProxyListFromEnvironment(const TEnvironmentLookup& environment) {
    std::vector<TProxyListEntry> entries;
    for (const TProxyVariable& variable : ProxyVariables) {
        const std::optional<TSetVariable> set =
            FirstSet(environment, variable.LowerName, variable.UpperName);
        if (set) {
            entries.push_back(EntryFromProxyValue(variable, *set));
        }
    }
    return entries;
}

TSystemProxy ReadSystemProxy(const TEnvironmentLookup& environment) {
    TSystemProxy proxy;
    const std::optional<TSetVariable> noProxy = FirstSet(environment, "no_proxy", "NO_PROXY");
    // NoProxy is empty when neither spelling is set, and curl then gets an empty list.
    proxy.NoProxy = TrimCopy(FromUtf8(noProxy ? noProxy->Value : ""));

    const std::vector<TProxyListEntry> entries = ProxyListFromEnvironment(environment);
    // With no variable set, Found stays false and the loader connects directly.
    if (entries.empty()) {
        return proxy;
    }
    // Every entry of the environment's list applies to the web, so the first is the proxy; its
    // address is read on its own, since a value with blanks inside would fall apart in a list
    // split at spaces.
    const TProxyListEntry& chosen = entries.front();
    proxy.Found = true;
    proxy.Variable = chosen.Variable;
    // The scheme is read from the address again, so it comes out lower-cased here even though the
    // entry kept it as written.
    SplitProxyAddress(chosen.Address, proxy);
    proxy.UserName = TrimCopy(chosen.UserName);
    proxy.Password = TrimCopy(chosen.Password);
    return proxy;
}

} // namespace ortelan
