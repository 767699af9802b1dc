/*
 * Maps each enumeration value of the scan records to its enumerator name. One shared template
 * indexes a per-enumeration table of names, and a value past the table's end gives an empty view.
 */
#include "html/WebScanEvents.h"

#include <array>

namespace ortelan {

namespace {

template <typename Enum, std::size_t N>
std::string_view NameOf(Enum value, const std::array<std::string_view, N>& names) {
    // The enumerator's underlying value is the index: the enumerations start at 0 and take no
    // explicit values.
    const auto index = static_cast<std::size_t>(value);
    // An out-of-range value, such as 9 cast to TWebHTMLAlign, returns an empty view instead of
    // reading past the table.
    return index < N ? names[index] : std::string_view{};
}

// Each table must list its names in enumerator order, since haLeft is 4 and AlignNames[4] is
// "haLeft". A new enumerator needs its name added here and the array size raised, or it prints
// empty.
constexpr std::array<std::string_view, 9> AlignNames{"haAbsBottom", "haAbsMiddle", "haBaseLine",
                                                     "haTextTop",   "haLeft",      "haRight",
                                                     "haTop",       "haMiddle",    "haBottom"};
constexpr std::array<std::string_view, 4> VAlignNames{"vaBaseLine", "vaBottom", "vaCenter",
                                                      "vaTop"};
constexpr std::array<std::string_view, 2> ResizeNames{"hrNoResize", "hrResize"};
constexpr std::array<std::string_view, 3> ScrollingNames{"hsAuto", "hsYes", "hsNo"};
constexpr std::array<std::string_view, 4> FrameBorderNames{"fbYes", "fbNo", "fb0", "fb1"};
constexpr std::array<std::string_view, 8> TableFrameNames{
    "tfAbove", "tfBelow", "tfBox", "tfInsides", "tfLHS", "tfRHS", "tfVoid", "tfVSides"};
constexpr std::array<std::string_view, 5> TableRulesNames{"trAll", "trCols", "trGroups", "trNone",
                                                          "trRows"};
constexpr std::array<std::string_view, 3> ScriptLanguageNames{"slJavaScript", "slJScript",
                                                              "slVBScript"};

} // namespace

std::string_view EnumName(TWebHTMLAlign value) {
    return NameOf(value, AlignNames);
}
std::string_view EnumName(TWebHTMLVAlign value) {
    return NameOf(value, VAlignNames);
}
std::string_view EnumName(TWebHTMLResize value) {
    return NameOf(value, ResizeNames);
}
std::string_view EnumName(TWebHTMLScrolling value) {
    return NameOf(value, ScrollingNames);
}
std::string_view EnumName(TWebHTMLFrameBorder value) {
    return NameOf(value, FrameBorderNames);
}
std::string_view EnumName(TWebHTMLTableFrame value) {
    return NameOf(value, TableFrameNames);
}
std::string_view EnumName(TWebHTMLTableRules value) {
    return NameOf(value, TableRulesNames);
}
std::string_view EnumName(TWebHTMLScriptLanguage value) {
    return NameOf(value, ScriptLanguageNames);
}

} // namespace ortelan
