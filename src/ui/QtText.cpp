#include "ui/QtText.h"

#include <QLabel>

namespace ortelan {

QLabel* PlainTextLabel(QWidget* AParent) {
    auto* label = new QLabel(AParent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString ToolTipText(const QString& AText) {
    // pre-wrap keeps line breaks, tabs and runs of spaces and still lets a long line wrap.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + AText.toHtmlEscaped() +
           QStringLiteral("</p>");
}

QString MenuText(const QString& AText) {
    QString text = AText;
    text.replace(u'&', QStringLiteral("&&"));
    text.replace(u'\t', u' ');
    return text;
}

} // namespace ortelan
