#pragma once
// Text between the engine and Qt. The engine holds text as UTF-16 code units, as QString does;
// the conversions pass it across unchanged.
//
// Text from pages and servers (offers, shop errors, the status line) is shown exactly as it is,
// never read as markup or as a shortcut mark: a label that can show it is made with
// PlainTextLabel, a tooltip gets ToolTipText, a menu entry MenuText. Cells and headers of the
// grid are drawn as plain text by the item views and by our painter calls (no mnemonic flags,
// no text documents), so they need nothing.

#include <QString>
#include <string>
#include <string_view>

class QLabel;
class QWidget;

namespace ortelan {

inline QString ToQString(std::u16string_view AText) {
    return QString(reinterpret_cast<const QChar*>(AText.data()),
                   static_cast<qsizetype>(AText.size()));
}

inline std::u16string ToU16String(const QString& AText) {
    return AText.toStdU16String();
}

// A label that shows its text as typed: a QLabel would otherwise take text that merely looks
// like markup as rich text.
QLabel* PlainTextLabel(QWidget* AParent = nullptr);

// A tooltip showing AText as it is, line breaks included. Qt reads a tooltip as rich text
// whenever it looks like markup, so the text is escaped and always given as rich text: an
// unescaped "<img ...>" would be drawn, and an escaped text taken for plain would show "&amp;".
QString ToolTipText(const QString& AText);

// A menu entry or action text showing AText as it is: "&" would mark the next letter as the
// shortcut (and vanish), and a tab would move the rest into the shortcut column.
QString MenuText(const QString& AText);

} // namespace ortelan
