#include "plugins/RecogniserHelpers.h"
#include "util/CodePage.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

TEST(PluginHelpers, URLEncodeInCodePage) {
    EXPECT_EQ(plugin::URLEncodeInCodePage(u"Müller Straße", cpWindows1252), u"M%FCller%20Stra%DFe");
    EXPECT_EQ(plugin::URLEncodeInCodePage(u"Łódź", cpWindows1250), u"%A3%F3d%9F");
    EXPECT_EQ(plugin::URLEncodeInCodePage(u"a+b~c", cpWindows1252), u"a+b~c");
    EXPECT_EQ(plugin::URLEncodeInCodePage(u"Ж", cpWindows1252), u"%3F");
    EXPECT_EQ(plugin::URLEncodeInCodePage(u"", cpWindows1252), u"");
}

} // namespace
} // namespace ortelan::test
