// The shared recogniser helpers that read numbers, trimmed attribute values and links.

#include "plugins/uPluginHelpers.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

using namespace plugin;

TEST(PluginHelpers, IntegerOrWithinThe32BitRange) {
    const std::pair<std::u16string_view, std::int32_t> cases[] = {
        {u"400061", 400061},
        {u"0042", 42},
        {u"+7", 7},
        {u"-3", -3},
        {u"2147483647", 2147483647},
        {u"-2147483648", INT32_MIN},
        {u"2147483648", -1},
        {u"99999999999999999999", -1},
        {u"", -1},
        {u"-", -1},
        {u"12a", -1},
        {u" 12", -1},
        {u"12 ", -1},
        {u"1.5", -1},
        {u"\uFF11", -1}, // a full-width digit is no decimal digit here
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(IntegerOr(text, -1), value) << std::string(text.begin(), text.end());
    }
}

TEST(PluginHelpers, TrimmedAttributeIs) {
    const TStringList attributes{u"class= Product \t", u"id=x"};
    EXPECT_TRUE(TrimmedAttributeIs(attributes, u"CLASS", u"product"));
    EXPECT_FALSE(TrimmedAttributeIs(attributes, u"class", u" Product "));
    EXPECT_FALSE(TrimmedAttributeIs(attributes, u"style", u""));
    EXPECT_TRUE(TrimmedAttributeIs(TStringList{u"class=product\r\n"}, u"class", u"product"));
}

TEST(PluginHelpers, SiteLink) {
    const std::u16string_view site = u"http://www.example.it";
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"http://www.example.it/?page=2", u"http://www.example.it/?page=2"},
        {u"HTTPS://other.example/x", u"HTTPS://other.example/x"},
        {u"/?keyword=a+b&page=2", u"http://www.example.it/?keyword=a+b&page=2"},
        {u"?keyword=a&page=2", u"http://www.example.it/?keyword=a&page=2"},
        {u"index.php?page=2", u"http://www.example.it/index.php?page=2"},
        {u"//cdn.example.it/p2", u"http://cdn.example.it/p2"},
        {u"mailto:shop@example.it", u"mailto:shop@example.it"},
        {u"a/b:c", u"http://www.example.it/a/b:c"}, // a colon after a slash names no scheme
        {u"", u"http://www.example.it/"},
    };
    for (const auto& [href, link] : cases) {
        EXPECT_EQ(SiteLink(site, href), link) << std::string(href.begin(), href.end());
    }
}

} // namespace
} // namespace ortelan::test
