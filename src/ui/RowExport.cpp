#include "ui/RowExport.h"

#include <QCoreApplication>
#include <array>
#include <cstdint>

namespace ortelan {

namespace {

// The field of each grid column, in column order.
constexpr std::array<TExportField, ResultColumnCount> ColumnFields{
    TExportField::Article,  TExportField::Title, TExportField::Price,
    TExportField::Producer, TExportField::Scale, TExportField::Shop,
};

// Captions of the fields that are no column of the grid.
constexpr const char* CurrencyCaption = QT_TRANSLATE_NOOP("TRowExport", "Валюта");
constexpr const char* OfferURLCaption = QT_TRANSLATE_NOOP("TRowExport", "Ссылка на предложение");
constexpr const char* ShopURLCaption = QT_TRANSLATE_NOOP("TRowExport", "Сайт магазина");

QString Translated(const char* AText) {
    return QCoreApplication::translate("TRowExport", AText);
}

QString FieldText(const TResultRow& ARow, TExportField AField, const QString& ADecimalPoint) {
    switch (AField) {
    case TExportField::Article:
        return FormulaSafe(ARow.Article);
    case TExportField::Title:
        return FormulaSafe(ARow.Title);
    case TExportField::Price:
        return PlainAmount(ARow.Price, ADecimalPoint);
    case TExportField::Currency:
        return FormulaSafe(ARow.CurrencyName);
    case TExportField::Producer:
        return FormulaSafe(ARow.Producer);
    case TExportField::Scale:
        return FormulaSafe(ARow.Scale);
    case TExportField::Shop:
        return FormulaSafe(ARow.Shop);
    case TExportField::OfferURL:
        return FormulaSafe(ARow.TitleURL);
    case TExportField::ShopURL:
        return FormulaSafe(ARow.ShopURL);
    }
    return {};
}

bool NeedsCsvQuotes(const QString& ACell) {
    for (const QChar c : ACell) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            return true;
        }
    }
    return false;
}

QString CsvCell(const QString& ACell) {
    if (!NeedsCsvQuotes(ACell)) {
        return ACell;
    }
    QString quoted = ACell;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// A CR LF pair becomes one space, as does a lone CR, LF or tab.
QString TabSeparatedCell(const QString& ACell) {
    QString cell = ACell;
    cell.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar c : {u'\t', u'\r', u'\n'}) {
        cell.replace(c, u' ');
    }
    return cell;
}

// The header line and the rows, each cell written by ACell, cells joined by ASeparator, every
// line ended by ALineEnd.
template <typename TCellWriter>
QString TableText(const TExportTable& ATable, TCellWriter ACell, QChar ASeparator,
                  const QString& ALineEnd) {
    const auto line = [&](const QStringList& ACells) {
        QStringList cells;
        cells.reserve(ACells.size());
        for (const QString& cell : ACells) {
            cells << ACell(cell);
        }
        return cells.join(ASeparator) + ALineEnd;
    };
    QString text = line(ATable.Header);
    for (const QStringList& row : ATable.Rows) {
        text += line(row);
    }
    return text;
}

} // namespace

std::vector<TExportField> ExportFields(std::span<const int> AShownColumns) {
    std::vector<TExportField> fields;
    for (const int column : AShownColumns) {
        if (column < 0 || column >= ResultColumnCount) {
            continue;
        }
        const TExportField field = ColumnFields[static_cast<std::size_t>(column)];
        fields.push_back(field);
        if (field == TExportField::Price) {
            fields.push_back(TExportField::Currency);
        }
    }
    fields.push_back(TExportField::OfferURL);
    fields.push_back(TExportField::ShopURL);
    return fields;
}

QString ExportFieldCaption(TExportField AField) {
    switch (AField) {
    case TExportField::Currency:
        return Translated(CurrencyCaption);
    case TExportField::OfferURL:
        return Translated(OfferURLCaption);
    case TExportField::ShopURL:
        return Translated(ShopURLCaption);
    default:
        break;
    }
    for (int column = 0; column < ResultColumnCount; ++column) {
        if (ColumnFields[static_cast<std::size_t>(column)] == AField) {
            return ColumnCaption(column);
        }
    }
    return {};
}

TExportTable MakeExportTable(std::span<const TExportField> AFields,
                             std::span<const TResultRow* const> ARows,
                             const QString& ADecimalPoint) {
    TExportTable table;
    for (const TExportField field : AFields) {
        table.Header << ExportFieldCaption(field);
    }
    table.Rows.reserve(ARows.size());
    for (const TResultRow* row : ARows) {
        QStringList cells;
        cells.reserve(static_cast<qsizetype>(AFields.size()));
        for (const TExportField field : AFields) {
            cells << FieldText(*row, field, ADecimalPoint);
        }
        table.Rows.push_back(std::move(cells));
    }
    return table;
}

QString FormulaSafe(const QString& AText) {
    if (AText.isEmpty()) {
        return AText;
    }
    const QChar first = AText.front();
    const bool formula = first == u'=' || first == u'+' || first == u'-' || first == u'@' ||
                         first == u'\t' || first == u'\r';
    return formula ? u'\'' + AText : AText;
}

QString PlainAmount(TCurrency AAmount, const QString& ADecimalPoint) {
    constexpr std::int64_t RawPerCent = TCurrency::Scale / 100;
    constexpr std::int64_t HalfCent = RawPerCent / 2;
    // Halves away from zero, from the quotient and remainder, so no amount can overflow.
    const std::int64_t raw = AAmount.Raw();
    std::int64_t cents = raw / RawPerCent;
    const std::int64_t rest = raw % RawPerCent;
    if (rest >= HalfCent) {
        ++cents;
    } else if (rest <= -HalfCent) {
        --cents;
    }
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    QString text = cents < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 100) + ADecimalPoint;
    text += QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return text;
}

QString TabSeparatedText(const TExportTable& ATable) {
    return TableText(ATable, TabSeparatedCell, u'\t', QStringLiteral("\n"));
}

QByteArray CsvBytes(const TExportTable& ATable) {
    return QByteArrayLiteral("\xEF\xBB\xBF") +
           TableText(ATable, CsvCell, u',', QStringLiteral("\r\n")).toUtf8();
}

} // namespace ortelan
