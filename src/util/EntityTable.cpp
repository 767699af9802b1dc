#include "util/EntityTable.h"

#include "util/CodePage.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace ortelan {

namespace {

struct TFixedEntity {
    std::u16string_view Name;
    char16_t Replacement;
};

constexpr std::array<TFixedEntity, 5> MarkupEntities{{
    {u"nbsp", u' '},
    {u"quot", u'"'},
    {u"amp", u'&'},
    {u"lt", u'<'},
    {u"gt", u'>'},
}};

constexpr unsigned FirstLatin1CodePoint = 161;

// HTML 4.01 Latin-1 entity names, code points 161 to 255 in order.
constexpr std::array<std::u16string_view, 95> Latin1EntityNames{
    u"iexcl",  u"cent",   u"pound",  u"curren", u"yen",    u"brvbar", u"sect",   u"uml",
    u"copy",   u"ordf",   u"laquo",  u"not",    u"shy",    u"reg",    u"macr",   u"deg",
    u"plusmn", u"sup2",   u"sup3",   u"acute",  u"micro",  u"para",   u"middot", u"cedil",
    u"sup1",   u"ordm",   u"raquo",  u"frac14", u"frac12", u"frac34", u"iquest", u"Agrave",
    u"Aacute", u"Acirc",  u"Atilde", u"Auml",   u"Aring",  u"AElig",  u"Ccedil", u"Egrave",
    u"Eacute", u"Ecirc",  u"Euml",   u"Igrave", u"Iacute", u"Icirc",  u"Iuml",   u"ETH",
    u"Ntilde", u"Ograve", u"Oacute", u"Ocirc",  u"Otilde", u"Ouml",   u"times",  u"Oslash",
    u"Ugrave", u"Uacute", u"Ucirc",  u"Uuml",   u"Yacute", u"THORN",  u"szlig",  u"agrave",
    u"aacute", u"acirc",  u"atilde", u"auml",   u"aring",  u"aelig",  u"ccedil", u"egrave",
    u"eacute", u"ecirc",  u"euml",   u"igrave", u"iacute", u"icirc",  u"iuml",   u"eth",
    u"ntilde", u"ograve", u"oacute", u"ocirc",  u"otilde", u"ouml",   u"divide", u"oslash",
    u"ugrave", u"uacute", u"ucirc",  u"uuml",   u"yacute", u"thorn",  u"yuml",
};

static_assert(MarkupEntities.size() + Latin1EntityNames.size() == EntityRowCount);

std::array<TEntityRow, EntityRowCount> BuildEntityTable() {
    std::array<TEntityRow, EntityRowCount> table{};
    std::size_t row = 0;
    for (const TFixedEntity& entity : MarkupEntities) {
        table[row++] = {entity.Name, entity.Replacement};
    }
    std::string bytes;
    for (std::size_t i = 0; i < Latin1EntityNames.size(); ++i) {
        bytes.push_back(static_cast<char>(FirstLatin1CodePoint + i));
    }
    const std::u16string replacements = DecodeBytes(bytes, cpAnsi);
    for (std::size_t i = 0; i < Latin1EntityNames.size(); ++i) {
        table[row++] = {Latin1EntityNames[i], replacements[i]};
    }
    return table;
}

} // namespace

const std::array<TEntityRow, EntityRowCount>& EntityTable() {
    static const std::array<TEntityRow, EntityRowCount> table = BuildEntityTable();
    return table;
}

namespace {

// Entity names sorted for lookup, each with its row number in the table. The names that start
// with one ASCII unit stand together in the sorted order: Starting[c] is where those starting
// with c begin, and those starting with c + 1 begin where they end, so a lookup compares only
// the few names of its own first letter, most of them settled by their length.
struct TEntityIndex {
    std::vector<std::pair<std::u16string_view, std::size_t>> Entries;
    std::array<std::size_t, 129> Starting{};
    std::size_t LongestName = 0;
};

const TEntityIndex& EntityIndex() {
    static const TEntityIndex index = [] {
        TEntityIndex built;
        const auto& table = EntityTable();
        for (std::size_t row = 0; row < table.size(); ++row) {
            built.Entries.emplace_back(table[row].Name, row);
            built.LongestName = std::max(built.LongestName, table[row].Name.size());
        }
        std::sort(built.Entries.begin(), built.Entries.end());
        std::size_t entry = 0;
        for (std::size_t c = 0; c < built.Starting.size(); ++c) {
            while (entry < built.Entries.size() && built.Entries[entry].first[0] < c) {
                ++entry;
            }
            built.Starting[c] = entry;
        }
        return built;
    }();
    return index;
}

} // namespace

std::size_t FindEntityRow(std::u16string_view AName) {
    const TEntityIndex& index = EntityIndex();
    if (AName.empty() || AName[0] >= 128) {
        return EntityRowCount; // every name starts with an ASCII letter
    }
    const auto first =
        index.Entries.begin() + static_cast<std::ptrdiff_t>(index.Starting[AName[0]]);
    const auto last =
        index.Entries.begin() + static_cast<std::ptrdiff_t>(index.Starting[AName[0] + 1]);
    for (auto entry = first; entry != last; ++entry) {
        if (entry->first == AName) {
            return entry->second;
        }
    }
    return EntityRowCount;
}

std::size_t LongestEntityName() {
    return EntityIndex().LongestName;
}

} // namespace ortelan
