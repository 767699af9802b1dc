#include "ui/Version.h"

#include "util/Utf16Text.h"

#include <array>

namespace ortelan {

namespace {

struct TVersionValue {
    std::u16string_view Key;
    std::string_view Value;
};

constexpr std::array VersionInfo{
    TVersionValue{u"FileVersion", ORTELAN_VERSION},
    TVersionValue{u"ProductVersion", ORTELAN_VERSION},
    TVersionValue{u"ProductName", "Ortelan"},
};

} // namespace

std::u16string GetVersionInfoValue(std::u16string_view AKey) {
    for (const TVersionValue& value : VersionInfo) {
        if (value.Key == AKey) {
            return FromAscii(value.Value);
        }
    }
    return {};
}

std::u16string GetFileVersion() {
    return GetVersionInfoValue(u"FileVersion");
}

} // namespace ortelan
