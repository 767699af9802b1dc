#pragma once
// An ordered list of text lines with the name=value helpers that attribute lists, translation
// tables and page text rely on. Names are compared without regard to letter case.

#include <string>
#include <string_view>
#include <vector>

namespace ortelan {

class TStringList {
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::u16string> lines) : FLines(lines) {}
    explicit TStringList(std::vector<std::u16string> lines) : FLines(std::move(lines)) {}

    int Count() const { return static_cast<int>(FLines.size()); }
    bool IsEmpty() const { return FLines.empty(); }

    // Element access; an index outside 0..Count-1 throws std::out_of_range.
    const std::u16string& operator[](int index) const;
    std::u16string& operator[](int index);

    void Add(std::u16string line) { FLines.push_back(std::move(line)); }
    void Insert(int index, std::u16string line);
    void Delete(int index);
    void Clear() { FLines.clear(); }
    void Reserve(std::size_t count) { FLines.reserve(count); }

    // First line equal to text without regard to letter case, or -1.
    int IndexOfText(std::u16string_view text) const;

    // The part of line index before its first "=", and the part after it; both are empty for a
    // line without "=", which is a plain line and has no name.
    std::u16string_view Name(int index) const;
    std::u16string_view ValueFromIndex(int index) const;

    // First line with a "=" whose name equals name without regard to letter case, or -1.
    int IndexOfName(std::u16string_view name) const;
    // The value of the first line with that name; empty when there is none.
    std::u16string_view Value(std::u16string_view name) const;

    // Every line followed by CR LF; an empty list gives an empty text.
    std::u16string Text() const;

    const std::vector<std::u16string>& Lines() const { return FLines; }
    std::vector<std::u16string>& Lines() { return FLines; }

    auto begin() const { return FLines.begin(); }
    auto end() const { return FLines.end(); }

    friend bool operator==(const TStringList&, const TStringList&) = default;

private:
    std::vector<std::u16string> FLines;
};

} // namespace ortelan
