/*
 * Computes where a price cell's amount and currency code are drawn, formats an amount with locale
 * separators, and derives a font one point smaller. LayoutPriceCell is integer arithmetic over
 * TPriceCellMetrics measured by the caller. OnePointSmaller takes a pixel-sized font through whole
 * points at the given DPI.
 */
#include "ui/PriceCell.h"

#include <algorithm>
#include <cmath>

namespace ortelan {

namespace {

constexpr int PointsPerInch = 72;
constexpr int SmallestPointSize = 1;

int PixelsToPoints(int APixels, int ADpi) {
    // Example: 16 px at 96 dpi gives 16 * 72 / 96 = 12 points; lround rounds halves away from
    // zero.
    return static_cast<int>(std::lround(static_cast<double>(APixels) * PointsPerInch / ADpi));
}

int PointsToPixels(int APoints, int ADpi) {
    return static_cast<int>(std::lround(static_cast<double>(APoints) * ADpi / PointsPerInch));
}

} // namespace

TPriceCellLayout LayoutPriceCell(const QRect& ACell, const TPriceCellMetrics& AMetrics,
                                 int ASpaceWidth, int APriceWidth) {
    // Edges are exclusive on the right and bottom, as the cell's own bounds are.
    const int right = ACell.x() + ACell.width();
    const int bottom = ACell.y() + ACell.height();
    // Integer division rounds toward zero, also when the row is lower than the text.
    const int textTop = ACell.y() + (ACell.height() - AMetrics.NormalTextHeight) / 2;

    TPriceCellLayout layout;
    const int codeLeft = right - AMetrics.HorzOffset;
    // The code's box is lowered by the difference of the text heights, so both boxes end on the
    // same line; heights 16 and 14 put it 2 px below textTop.
    const int codeTop = textTop + (AMetrics.NormalTextHeight - AMetrics.SmallTextHeight);
    layout.CodeRect = QRect(QPoint(codeLeft, codeTop), QPoint(right - 1, bottom - 1));

    // Example: right 200, space 4, offset 30 gives priceRight 166, and a price 50 wide then starts
    // at 116.
    const int priceRight = right - (ASpaceWidth + AMetrics.HorzOffset);
    const int priceLeft = priceRight - APriceWidth;
    layout.PriceRect = QRect(QPoint(priceLeft, textTop), QPoint(priceRight - 1, bottom - 1));
    return layout;
}

QString FormatPrice(TCurrency APrice, const QLocale& ALocale) {
    QLocale locale = ALocale;
    // Clearing the option brings the group separator back even when the given locale was set to
    // omit it.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(APrice.ToDouble(), 'f', 2);
}

QFont OnePointSmaller(const QFont& AFont, int ADpi) {
    QFont font = AFont;
    // Qt reports pointSizeF as -1 for a pixel-sized font, so this branch takes only point-sized
    // fonts.
    if (AFont.pointSizeF() > 0) {
        font.setPointSizeF(std::max<qreal>(SmallestPointSize, AFont.pointSizeF() - 1));
        return font;
    }
    // At least 2 points, so one less never drops below SmallestPointSize; 16 px at 96 dpi gives 12
    // pt, then 11 pt, then lround(14.67) = 15 px.
    const int points = std::max(SmallestPointSize + 1, PixelsToPoints(AFont.pixelSize(), ADpi));
    font.setPixelSize(std::max(1, PointsToPixels(points - 1, ADpi)));
    return font;
}

} // namespace ortelan
