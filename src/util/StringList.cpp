#include "util/StringList.h"

#include "util/Utf16Text.h"

#include <stdexcept>

namespace ortelan {

namespace {

[[noreturn]] void ThrowIndexError(int index, std::size_t count) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + "), count " +
                            std::to_string(count));
}

} // namespace

const std::u16string& TStringList::operator[](int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= FLines.size()) {
        ThrowIndexError(index, FLines.size());
    }
    return FLines[static_cast<std::size_t>(index)];
}

std::u16string& TStringList::operator[](int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= FLines.size()) {
        ThrowIndexError(index, FLines.size());
    }
    return FLines[static_cast<std::size_t>(index)];
}

void TStringList::Insert(int index, std::u16string line) {
    if (index < 0 || static_cast<std::size_t>(index) > FLines.size()) {
        ThrowIndexError(index, FLines.size());
    }
    FLines.insert(FLines.begin() + index, std::move(line));
}

void TStringList::Delete(int index) {
    (void)(*this)[index];
    FLines.erase(FLines.begin() + index);
}

int TStringList::IndexOfText(std::u16string_view text) const {
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        if (SameText(FLines[i], text)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::u16string_view TStringList::Name(int index) const {
    const std::u16string_view line = (*this)[index];
    const std::size_t separator = line.find(u'=');
    return separator == std::u16string_view::npos ? std::u16string_view{}
                                                  : line.substr(0, separator);
}

std::u16string_view TStringList::ValueFromIndex(int index) const {
    const std::u16string_view line = (*this)[index];
    const std::size_t separator = line.find(u'=');
    return separator == std::u16string_view::npos ? std::u16string_view{}
                                                  : line.substr(separator + 1);
}

int TStringList::IndexOfName(std::u16string_view name) const {
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        const std::u16string_view line = FLines[i];
        const std::size_t separator = line.find(u'=');
        if (separator != std::u16string_view::npos && SameText(line.substr(0, separator), name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::u16string_view TStringList::Value(std::u16string_view name) const {
    const int index = IndexOfName(name);
    return index < 0 ? std::u16string_view{} : ValueFromIndex(index);
}

std::u16string TStringList::Text() const {
    std::size_t size = 0;
    for (const std::u16string& line : FLines) {
        size += line.size() + 2;
    }
    std::u16string text;
    text.reserve(size);
    for (const std::u16string& line : FLines) {
        text += line;
        text += u"\r\n";
    }
    return text;
}

} // namespace ortelan
