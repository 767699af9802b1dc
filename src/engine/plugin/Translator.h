#pragma once
// Name translation for the values of selected columns (a producer's spellings, say).

#include "util/StringList.h"

#include <memory>
#include <string>
#include <string_view>

namespace ortelan {

// A name=value translation list applied to the values of selected columns. Names compare
// without regard to letter case; the first matching line wins.
class TTranslator {
public:
    virtual ~TTranslator() = default;

    // A translator of class T with its table loaded.
    template <typename T> static std::unique_ptr<TTranslator> Create() {
        std::unique_ptr<TTranslator> translator = std::make_unique<T>();
        translator->LoadTranslations();
        return translator;
    }

    void AddTranslation(std::u16string_view AName, std::u16string_view AValue);
    // The value of the first line whose name equals AText (whole text, no trimming), or AText.
    std::u16string Translate(std::u16string_view AText) const;
    int Count() const { return FTranslationList.Count(); }
    const TStringList& Lines() const { return FTranslationList; }

protected:
    virtual void LoadTranslations() = 0;

private:
    TStringList FTranslationList;
};

// A translator class: makes a loaded translator; null for a column that is not translated.
using TTranslatorClass = std::unique_ptr<TTranslator> (*)();

} // namespace ortelan
