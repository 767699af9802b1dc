#include "engine/plugin/Translator.h"

namespace ortelan {

void TTranslator::AddTranslation(std::u16string_view AName, std::u16string_view AValue) {
    std::u16string line(AName);
    line += u'=';
    line += AValue;
    FTranslationList.Add(std::move(line));
}

std::u16string TTranslator::Translate(std::u16string_view AText) const {
    const int index = FTranslationList.IndexOfName(AText);
    return index < 0 ? std::u16string(AText)
                     : std::u16string(FTranslationList.ValueFromIndex(index));
}

} // namespace ortelan
