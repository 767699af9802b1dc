#include "plugins/uPluginHelpers.h"
#include "util/uCodePage.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

using plugin::ReadInteger;

TEST(PluginHelpers, ReadInteger) {
    const std::pair<std::u16string_view, std::optional<std::int32_t>> cases[] = {
        {u"0", 0},
        {u"12345", 12345},
        {u"+7", 7},
        {u"-7", -7},
        {u"007", 7},
        {u"2147483647", 2147483647},
        {u"-2147483648", INT32_MIN},
        {u"2147483648", std::nullopt},
        {u"-2147483649", std::nullopt},
        {u"", std::nullopt},
        {u"-", std::nullopt},
        {u" 5", std::nullopt},
        {u"5 ", std::nullopt},
        {u"12a", std::nullopt},
        {u"1,5", std::nullopt},
        {u"top", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ReadInteger(text), value) << std::string(text.begin(), text.end());
    }
}

TEST(PluginHelpers, URLEncodeInCodePage) {
    EXPECT_EQ(plugin::URLEncodeInCodePage(u"Müller Straße", cpWindows1252), u"M%FCller%20Stra%DFe");
    EXPECT_EQ(plugin::URLEncodeInCodePage(u"Łódź", cpWindows1250), u"%A3%F3d%9F");
    EXPECT_EQ(plugin::URLEncodeInCodePage(u"a+b~c", cpWindows1252), u"a+b~c");
    EXPECT_EQ(plugin::URLEncodeInCodePage(u"Ж", cpWindows1252), u"%3F");
    EXPECT_EQ(plugin::URLEncodeInCodePage(u"", cpWindows1252), u"");
}

} // namespace
} // namespace ortelan::test
