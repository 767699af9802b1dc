#pragma once
// How a price cell is laid out: the amount right-aligned, one space before a strip as wide as
// the widest currency code, the code one point smaller with its bottom on the amount's baseline
// line. Pure arithmetic, so the layout is testable without painting.

#include "util/Currency.h"

#include <QFont>
#include <QLocale>
#include <QRect>
#include <QString>

namespace ortelan {

// Taken from the first price cell drawn and kept for the grid's life; 0 until then.
struct TPriceCellMetrics {
    int HorzOffset = 0;       // width of the currency strip: widest "CODE " in the cell font
    int NormalTextHeight = 0; // text height of the cell font
    int SmallTextHeight = 0;  // text height of the font one point smaller

    bool Measured() const { return HorzOffset != 0; }
};

struct TPriceCellLayout {
    QRect CodeRect;  // the strip at the cell's right edge; the code starts at its top-left
    QRect PriceRect; // exactly the amount's width, ending one space before the strip
};

// ACell is the cell's bounds; ASpaceWidth and APriceWidth are measured in the cell font.
TPriceCellLayout LayoutPriceCell(const QRect& ACell, const TPriceCellMetrics& AMetrics,
                                 int ASpaceWidth, int APriceWidth);

// The amount as "#,##0.00" with ALocale's group and decimal separators.
QString FormatPrice(TCurrency APrice, const QLocale& ALocale);

// AFont one point smaller. A font sized in pixels is first taken to whole points at ADpi, as a
// font size in points is rounded, then made one point smaller and turned back to pixels.
QFont OnePointSmaller(const QFont& AFont, int ADpi);

} // namespace ortelan
