/*
 * Stores a tag's attributes as entries whose name and value are offset spans into either the page
 * text or the FOwn buffer, so most attributes are never copied. The lexer writes each tag between
 * Begin and End through Store, StoreNamed and AddPlain, and listeners read it by index or by name.
 * While a tag is written, deleted entries are only marked dead, and a name index is kept once 32
 * entries exist. End removes the dead entries and drops the index. Lines builds the name=value
 * text only on first request and caches it until the next Begin.
 */
#include "html/WebAttributes.h"

#include "util/Utf16Text.h"

#include <stdexcept>

namespace ortelan {

namespace {

// Sentinel returned by Find and FindIndexed; no entry index can reach it.
constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

[[noreturn]] void ThrowIndexError(int index, std::size_t count) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + "), count " +
                            std::to_string(count));
}

} // namespace

// An empty page makes every line a copy in FOwn. The given list is then kept as the written lines,
// so Lines returns it unchanged instead of rebuilding it.
TWebAttributes::TWebAttributes(const TStringList& lines) {
    Begin({});
    for (const std::u16string& line : lines) {
        AddPlain(line);
    }
    End();
    FLines = lines;
    FLinesWritten = true;
}

const TWebAttributes::TEntry& TWebAttributes::Checked(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= FEntries.size()) {
        ThrowIndexError(index, FEntries.size());
    }
    return FEntries[static_cast<std::size_t>(index)];
}

std::u16string_view TWebAttributes::Name(int index) const {
    const TEntry& entry = Checked(index);
    // A plain line has no name or value here, although At reports its whole text as Name.
    return entry.Plain ? std::u16string_view{} : View(entry.Name);
}

std::u16string_view TWebAttributes::ValueFromIndex(int index) const {
    const TEntry& entry = Checked(index);
    return entry.Plain ? std::u16string_view{} : View(entry.Value);
}

int TWebAttributes::IndexOfName(std::u16string_view name) const {
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        const TEntry& entry = FEntries[i];
        // Compares without regard to letter case and returns the first match; plain lines never
        // match.
        if (!entry.Plain && SameTextQuick(View(entry.Name), name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::u16string_view TWebAttributes::Value(std::u16string_view name) const {
    const int index = IndexOfName(name);
    return index < 0 ? std::u16string_view{}
                     : View(FEntries[static_cast<std::size_t>(index)].Value);
}

const TStringList& TWebAttributes::Lines() const {
    if (FLinesWritten) {
        return FLines;
    }
    // Writes into the existing vector and strings so their storage is reused from tag to tag.
    std::vector<std::u16string>& lines = FLines.Lines();
    lines.resize(FEntries.size());
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        const TWebAttribute attribute = At(i);
        std::u16string& line = lines[i];
        line.assign(attribute.Name);
        if (!attribute.Plain) {
            line.push_back(u'=');
            line.append(attribute.Value);
        }
    }
    FLinesWritten = true;
    return FLines;
}

void TWebAttributes::Release() {
    // Keeps small buffers for the next tag and frees only those that grew past the limits.
    if (FEntries.capacity() > KeptEntries) {
        std::vector<TEntry>().swap(FEntries);
    }
    if (FOwn.capacity() > KeptOwnText) {
        std::u16string().swap(FOwn);
    }
    FLines.Clear();
    FLinesWritten = false;
    ClearIndex();
}

TWebAttributes::TSpan TWebAttributes::KeepOwn(std::u16string_view text) {
    // Spans hold offsets rather than pointers, so they stay valid when append reallocates FOwn.
    const TSpan span{FOwn.size(), text.size(), true};
    FOwn.append(text);
    return span;
}

std::size_t TWebAttributes::FindIndexed(std::u16string_view name) const {
    const auto found = FIndex.find(FoldedCopy(name));
    // Head equal to the queue size means every entry with this name has been deleted.
    if (found == FIndex.end() || found->second.Head == found->second.Entries.size()) {
        return NotFound;
    }
    return found->second.Entries[found->second.Head];
}

std::size_t TWebAttributes::Find(std::u16string_view name) const {
    if (FIndexed) {
        return FindIndexed(name);
    }
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        const TEntry& entry = FEntries[i];
        // Comparing lengths first rejects most names before the case-insensitive compare.
        if (entry.Alive && entry.Name.Length == name.size() &&
            SameTextQuick(View(entry.Name), name)) {
            return i;
        }
    }
    return NotFound;
}

void TWebAttributes::BuildIndex() {
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        if (FEntries[i].Alive) {
            // Entries are visited in list order, so each queue is in list order and starts with
            // Head 0.
            FIndex[FoldedCopy(View(FEntries[i].Name))].Entries.push_back(i);
        }
    }
    FIndexed = true;
}

void TWebAttributes::ClearIndex() {
    FIndex = {};
    FIndexed = false;
}

void TWebAttributes::Store(std::u16string_view name, std::u16string_view value) {
    StoreNamed(name, value, std::min(name.find(u'='), name.size()));
}

void TWebAttributes::StoreNamed(std::u16string_view name, std::u16string_view value,
                                std::size_t nameLength) {
    // No line's name holds "=", so a name holding one finds none.
    const std::size_t found = FEntries.empty() ? NotFound : Find(name);
    if (value.empty()) {
        if (found == NotFound) {
            return;
        }
        // The entry keeps its slot until the tag ends, so that the others keep their numbers.
        FEntries[found].Alive = false;
        FDeleted = true;
        if (FIndexed) {
            ++FIndex[FoldedCopy(name)].Head; // the deleted entry was its name's first
        }
        return;
    }
    if (found != NotFound) {
        FEntries[found].Name = Keep(name);
        FEntries[found].Value = Keep(value);
        return;
    }
    // Example: name "a=b" with value "c" writes "a=b=c" to FOwn; the name is "a" (length 1) and
    // the value starts at Begin+2, which gives "b=c".
    if (nameLength == name.size()) {
        Add({Keep(name), Keep(value)});
        return;
    }
    // The line's name ends at the first "=": the rest of the written name opens its value.
    const TSpan line = KeepOwn(name);
    FOwn.push_back(u'=');
    FOwn.append(value);
    const std::size_t valueBegin = line.Begin + nameLength + 1;
    Add({{line.Begin, nameLength, true}, {valueBegin, FOwn.size() - valueBegin, true}});
}

void TWebAttributes::AddToIndex() {
    if (FIndexed) {
        // Otherwise the 32nd Add builds the index from every live entry, including the one just
        // added.
        FIndex[FoldedCopy(View(FEntries.back().Name))].Entries.push_back(FEntries.size() - 1);
    } else {
        BuildIndex();
    }
}

void TWebAttributes::AddPlain(std::u16string_view line) {
    const std::size_t separator = line.find(u'=');
    const TSpan text = KeepOwn(line);
    TEntry entry;
    // Example: "a=b" gives name "a" and value "b"; "x" gives a plain line named "x".
    if (separator == std::u16string_view::npos) {
        entry.Name = text;
        entry.Plain = true;
    } else {
        entry.Name = {text.Begin, separator, true};
        entry.Value = {text.Begin + separator + 1, text.Length - separator - 1, true};
    }
    FEntries.push_back(entry);
}

void TWebAttributes::Compact() {
    // Only here do indices shift, after the index has been dropped and no queue still refers to
    // them.
    std::erase_if(FEntries, [](const TEntry& entry) { return !entry.Alive; });
    FDeleted = false;
}

} // namespace ortelan
