#pragma once
// The engine holds text as UTF-16 code units, as QString does; these pass it across unchanged.

#include <QString>
#include <string>
#include <string_view>

namespace ortelan {

inline QString ToQString(std::u16string_view AText) {
    return QString(reinterpret_cast<const QChar*>(AText.data()),
                   static_cast<qsizetype>(AText.size()));
}

inline std::u16string ToU16String(const QString& AText) {
    return AText.toStdU16String();
}

} // namespace ortelan
