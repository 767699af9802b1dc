/*
 * Tests the diecast producer translator and the plugin hook that applies it. TTableTest builds a
 * translator and checks its name=value table, where lower-case keys map to canonical producer
 * names, and sample lookups. A small TDiecastPlugin subclass that marks only column 2 as the
 * producer column then shows that SetValue translates text written to that column alone.
 */
#include "plugins/DiecastPlugin.h"
#include "util/Utf16Text.h"

#include <gtest/gtest.h>
#include <set>

namespace ortelan {
namespace {

class TTableTest : public ::testing::Test {
protected:
    // Create returns an owning pointer, so each test gets its own translator.
    std::unique_ptr<TTranslator> Producers = TTranslator::Create<TDiecastProducerTranslator>();
    std::u16string Translate(std::u16string_view text) const { return Producers->Translate(text); }
};

// The table holds 99 distinct lower-case keys for 59 names. Each name's lower-case form is itself
// a key, a name translates to itself, and translating a result again changes nothing.
TEST_F(TTableTest, HoldsNinetyNineLowerCaseKeysForFiftyNineNames) {
    const TStringList& lines = Producers->Lines();
    ASSERT_EQ(lines.Count(), 99);
    std::set<std::u16string> keys;
    std::set<std::u16string> names;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::u16string key(lines.Name(i));
        EXPECT_EQ(key, LowerAsciiCopy(key)) << ToUtf8(key);
        keys.insert(key);
        names.insert(std::u16string(lines.ValueFromIndex(i)));
    }
    EXPECT_EQ(keys.size(), 99u);
    EXPECT_EQ(names.size(), 59u);
    for (const std::u16string& name : names) {
        EXPECT_EQ(keys.count(LowerAsciiCopy(name)), 1u) << ToUtf8(name);
        EXPECT_EQ(Translate(name), name) << ToUtf8(name);
    }
    for (const std::u16string& key : keys) {
        // Translation is idempotent: a second pass over any output gives the same name back.
        EXPECT_EQ(Translate(Translate(key)), Translate(key)) << ToUtf8(key);
    }
}

TEST_F(TTableTest, Lookups) {
    struct Case {
        std::u16string_view In;
        std::u16string_view Out;
    };
    // Keys are matched without regard to case, while spaces count. Text with no key, such as "
    // minichamps" or "herpa 1:43e", comes back unchanged, and empty text stays empty.
    const Case cases[] = {
        {u"autoart", u"Auto Art"},
        {u"AutoArt", u"Auto Art"},
        {u"AUTO-ART", u"Auto Art"},
        {u"Auto Art", u"Auto Art"},
        {u"aa", u"Auto Art"},
        {u"dea", u"De Agostini"},
        {u"dip", u"DIP Models"},
        {u"neo", u"Neo Scale Models"},
        {u"herpa 1/43e", u"Herpa"},
        {u"herpa 1:43e", u"herpa 1:43e"},
        {u" minichamps", u" minichamps"},
        {u"minichamps ", u"minichamps "},
        {u"Spark Models", u"Spark Models"},
        {u"spark-model", u"Spark"},
        {u"", u""},
        {u"yat ming signatur series", u"Yat Ming"},
        {u"del prado", u"Delprado"},
        {u"classic bus", u"ClassicBus"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(c.In), c.Out) << ToUtf8(c.In);
    }
}

// Overrides whatever the abstract plugin requires with fixed values; only IsProducerColumn matters
// here. The using-declaration makes TPlugin's SetValue callable from the test.
class TProducerInColumnTwo : public TDiecastPlugin {
public:
    int ColumnCount() const override { return 3; }
    std::u16string GetColumnName(int) const override { return u"ItemName"; }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckEUR; }
    std::u16string URLTemplate() const override { return u"%s"; }
    std::u16string ResourceName() const override { return u"X"; }
    std::u16string ResourceURL() const override { return u"x"; }
    std::u16string UID() const override { return u"{}"; }
    char16_t GetThousandSeparator() const override { return u' '; }
    char16_t GetDecimalSeparator() const override { return u','; }
    bool IsProducerColumn(int AIndex) const override { return AIndex == 2; }
    using TPlugin::SetValue;
};

TEST(DiecastPlugin, OnlyTheProducerColumnIsTranslated) {
    TProducerInColumnTwo plugin;
    // The same raw text goes to column 0 and to producer column 2 of row 0.
    plugin.SetValue(0, 0, u"norev");
    plugin.SetValue(0, 2, u"norev");
    EXPECT_EQ(plugin.GetValue(0, 0), u"norev");
    EXPECT_EQ(plugin.GetValue(0, 2), u"Norev");
    // No translator is given for a column that is not the producer column.
    EXPECT_EQ(plugin.GetTranslatorClass(1), nullptr);
    EXPECT_NE(plugin.GetTranslatorClass(2), nullptr);
}

} // namespace
} // namespace ortelan
