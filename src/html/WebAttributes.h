#pragma once
// A tag's attributes as its listeners read them. The lexer keeps each attribute as spans of the
// page text and writes no line until a listener asks for the attributes as a list: most tags
// reach handlers that never look at them.
//
// What the list holds, the one rule everything here keeps:
//   - one line name=value per attribute, in the order the names were first stored;
//   - the name as written by the attribute stored last under it (its case kept), the value as
//     written (without its quotes; no character references decoded), NULs dropped from both;
//   - an attribute whose name equals a line's name, ignoring letter case, replaces that line's
//     name and value in place, and one with an empty value deletes the line;
//   - a line's name is the part before its first "=": a name holding "=" matches no line;
//   - a comment's list is one plain line (no name), its body.

#include "util/StringList.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ortelan {

// One line of the list: Name "=" Value, or for a plain line Name alone (its whole text).
struct TWebAttribute {
    std::u16string_view Name;
    std::u16string_view Value;
    bool Plain = false;
};

class TWebAttributes {
public:
    TWebAttributes() = default;
    // Attributes given as lines, for events made by hand (tests, tools): they read as the
    // lexer's would read for the same lines. Implicit, as a list of lines used to be passed.
    TWebAttributes(const TStringList& lines); // NOLINT(google-explicit-constructor)

    // What listeners call, with TStringList's meaning; an index outside 0..Count-1 throws
    // std::out_of_range.
    int Count() const { return static_cast<int>(FEntries.size()); }
    bool IsEmpty() const { return FEntries.empty(); }
    std::u16string_view Name(int index) const;
    std::u16string_view ValueFromIndex(int index) const;
    int IndexOfName(std::u16string_view name) const;
    std::u16string_view Value(std::u16string_view name) const;

    // The lines, written when first asked for and kept until the next tag starts.
    const TStringList& Lines() const;
    const std::u16string& operator[](int index) const { return Lines()[index]; }
    auto begin() const { return Lines().begin(); }
    auto end() const { return Lines().end(); }

    // Line index without checks (index below Count): what the scanner's records read.
    TWebAttribute At(std::size_t index) const {
        const TEntry& entry = FEntries[index];
        return {View(entry.Name), View(entry.Value), entry.Plain};
    }

    // Writing, for the lexer. Begin starts a tag whose spans lie in page, which must outlive
    // the reading of this tag. Store applies the rule above to one attribute: text inside page
    // is kept as its span, any other text is copied. AddPlain adds a whole line as written (a
    // comment's body; copied), whose name is again the part before its first "=", if it has one.
    // End closes the tag.
    void Begin(std::u16string_view page) {
        FPage = page;
        FEntries.clear();
        FOwn.clear();
        FDeleted = false;
        if (FLinesWritten || FIndexed || FEntries.capacity() > KeptEntries ||
            FOwn.capacity() > KeptOwnText) {
            Release();
        }
    }
    void Store(std::u16string_view name, std::u16string_view value);
    // Store for a name that holds no "=", as the lexer reads every unquoted name: its line's
    // name is all of it, and nothing need look for the "=" (once per attribute of a page).
    void StoreWord(std::u16string_view word, std::u16string_view value) {
        StoreNamed(word, value, word.size());
    }
    void AddPlain(std::u16string_view line);
    void End() {
        if (FDeleted) {
            Compact();
        }
        if (FIndexed) {
            ClearIndex();
        }
    }

private:
    // Units of the page text, or of FOwn for text that is not in the page as the line holds it.
    struct TSpan {
        std::size_t Begin = 0;
        std::size_t Length = 0;
        bool Own = false;
    };
    struct TEntry {
        TSpan Name;
        TSpan Value;
        bool Plain = false;
        bool Alive = true;
    };
    struct TNameQueue {
        std::vector<std::size_t> Entries; // entries carrying this folded name, in list order
        std::size_t Head = 0;             // the entries before Head have been deleted
    };

    // What a tag may leave behind for the next one: a page must not keep megabytes of copied
    // text, thousands of entries or a tag's written lines alive in the lexer because one tag had
    // them.
    static constexpr std::size_t KeptOwnText = 4096;
    static constexpr std::size_t KeptEntries = 64;
    // Up to this many lines a tag's list is searched line by line; beyond it by folded name, so
    // that a tag with thousands of attributes costs no more per attribute than a small one.
    static constexpr std::size_t IndexThreshold = 32;

    std::u16string_view View(TSpan span) const {
        return {(span.Own ? FOwn.data() : FPage.data()) + span.Begin, span.Length};
    }
    // Text the lexer hands over is almost always a span of the page.
    TSpan Keep(std::u16string_view text) {
        const std::less_equal<const char16_t*> notAfter;
        const char16_t* const page = FPage.data();
        if (notAfter(page, text.data()) &&
            notAfter(text.data() + text.size(), page + FPage.size())) {
            return {static_cast<std::size_t>(text.data() - page), text.size(), false};
        }
        return KeepOwn(text);
    }
    TSpan KeepOwn(std::u16string_view text);
    // Store with the length of the line's name: up to the name's first "=", if it has one.
    void StoreNamed(std::u16string_view name, std::u16string_view value, std::size_t nameLength);
    const TEntry& Checked(int index) const;
    std::size_t Find(std::u16string_view name) const;
    std::size_t FindIndexed(std::u16string_view name) const;
    // The first attribute of a tag, as most are, has no line to look for or to be indexed with.
    void Add(const TEntry& entry) {
        FEntries.push_back(entry);
        if (FIndexed || FEntries.size() >= IndexThreshold) {
            AddToIndex();
        }
    }
    void AddToIndex();
    void BuildIndex();
    void ClearIndex();
    void Compact();
    void Release();

    std::u16string_view FPage;
    std::u16string FOwn;
    std::vector<TEntry> FEntries;
    bool FDeleted = false;
    std::unordered_map<std::u16string, TNameQueue> FIndex;
    bool FIndexed = false;
    mutable TStringList FLines;
    mutable bool FLinesWritten = false;
};

} // namespace ortelan
