#include "engine/uSystemProxy.h"

#include "util/uText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace ortelan {

namespace {

struct TProxyVariable {
    std::u16string_view Protocol; // empty: the entry applies to every protocol
    std::string_view LowerName;
    std::string_view UpperName;
};

constexpr std::array<TProxyVariable, 3> ProxyVariables{{
    {u"https", "https_proxy", "HTTPS_PROXY"},
    {u"http", "http_proxy", "HTTP_PROXY"},
    {u"", "all_proxy", "ALL_PROXY"},
}};

// curl's port for a proxy named without one.
constexpr std::u16string_view DefaultProxyPort = u"1080";

// An empty variable counts as unset, as curl and most tools treat it.
std::optional<std::string> FirstSet(const TEnvironmentLookup& environment,
                                    std::string_view lowerName, std::string_view upperName) {
    for (const std::string_view name : {lowerName, upperName}) {
        std::optional<std::string> value = environment(name);
        if (value && !value->empty()) {
            return value;
        }
    }
    return std::nullopt;
}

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
    const std::string bytes = ToUtf8(text);
    std::string decoded;
    decoded.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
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

bool HasBlank(std::u16string_view text) {
    for (const char16_t c : text) {
        if (IsBlankOrControl(c)) {
            return true;
        }
    }
    return false;
}

std::optional<TProxyListEntry> EntryFromProxyValue(std::u16string_view protocol,
                                                   std::u16string_view value) {
    std::u16string_view rest = Trim(value);
    const std::size_t schemeEnd = rest.find(u"://");
    if (schemeEnd != std::u16string_view::npos) {
        if (!SameTextAscii(rest.substr(0, schemeEnd), u"http")) {
            return std::nullopt;
        }
        rest.remove_prefix(schemeEnd + 3);
    }
    rest = rest.substr(0, rest.find_first_of(u"/?#"));

    TProxyListEntry entry;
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
    // The list is split at spaces, so an address with blanks would fall apart there.
    if (rest.empty() || HasBlank(rest)) {
        return std::nullopt;
    }

    std::u16string address(rest);
    if (address.find(u':') == std::u16string::npos) {
        address += u':';
        address += DefaultProxyPort;
    }
    entry.Entry = protocol.empty() ? address : std::u16string(protocol) + u"=" + address;
    return entry;
}

bool IsWebProtocol(std::u16string_view name) {
    return SameTextAscii(name, u"http") || SameTextAscii(name, u"https");
}

} // namespace

TEnvironmentLookup ProcessEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

void SplitProxyAddress(std::u16string_view text, std::u16string& host, int& port) {
    const std::size_t colon = text.find(u':');
    if (colon == std::u16string_view::npos) {
        return;
    }
    host = text.substr(0, colon);
    port = ReadInteger(text.substr(colon + 1)).value_or(0);
}

int ParseProxyList(std::u16string_view list, TSystemProxy& proxy) {
    int index = 0;
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = std::min(list.find(u' ', start), list.size());
        const std::u16string_view entry = list.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) {
            continue;
        }
        const std::size_t equals = entry.find(u'=');
        if (equals == std::u16string_view::npos || IsWebProtocol(entry.substr(0, equals))) {
            proxy.Found = true;
            const std::u16string_view address =
                equals == std::u16string_view::npos ? entry : entry.substr(equals + 1);
            SplitProxyAddress(address, proxy.Host, proxy.Port);
            return index;
        }
        ++index;
    }
    return -1;
}

std::vector<TProxyListEntry> ProxyListFromEnvironment(const TEnvironmentLookup& environment) {
    std::vector<TProxyListEntry> entries;
    for (const TProxyVariable& variable : ProxyVariables) {
        const std::optional<std::string> value =
            FirstSet(environment, variable.LowerName, variable.UpperName);
        if (!value) {
            continue;
        }
        std::optional<TProxyListEntry> entry =
            EntryFromProxyValue(variable.Protocol, FromUtf8(*value));
        if (entry) {
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

TSystemProxy ReadSystemProxy(const TEnvironmentLookup& environment) {
    TSystemProxy proxy;
    proxy.NoProxy = TrimCopy(FromUtf8(FirstSet(environment, "no_proxy", "NO_PROXY").value_or("")));

    const std::vector<TProxyListEntry> entries = ProxyListFromEnvironment(environment);
    std::u16string list;
    for (const TProxyListEntry& entry : entries) {
        list += entry.Entry;
        list += u' ';
    }
    const int chosen = ParseProxyList(list, proxy);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= entries.size()) {
        return proxy;
    }
    proxy.UserName = TrimCopy(entries[chosen].UserName);
    proxy.Password = TrimCopy(entries[chosen].Password);
    return proxy;
}

} // namespace ortelan
