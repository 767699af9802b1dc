// The price cell's text and layout: the amount with the locale's separators, right-aligned one
// space before a currency strip as wide as the widest code, the smaller code on the same bottom.

#include "ui/PriceCell.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

struct TPriceTextCase {
    std::int64_t Raw;
    QLocale::Language Language;
    QLocale::Territory Territory;
    const char16_t* Expected;
};

TEST(PriceCell, FormatsWithTheLocaleSeparatorsAndTwoDecimals) {
    const TPriceTextCase cases[] = {
        {12345000, QLocale::English, QLocale::UnitedStates, u"1,234.50"},
        {12345000, QLocale::German, QLocale::Germany, u"1.234,50"},
        {12345000, QLocale::Russian, QLocale::Russia, u"1\u00a0234,50"},
        {0, QLocale::English, QLocale::UnitedStates, u"0.00"},
        {95000, QLocale::English, QLocale::UnitedStates, u"9.50"},
        {12345678912, QLocale::English, QLocale::UnitedStates, u"1,234,567.89"},
        {-125000, QLocale::English, QLocale::UnitedStates, u"-12.50"},
    };
    for (const TPriceTextCase& c : cases) {
        const QLocale locale(c.Language, c.Territory);
        EXPECT_EQ(FormatPrice(TCurrency::FromRaw(c.Raw), locale), QString::fromUtf16(c.Expected))
            << c.Raw << " in " << locale.name().toStdString();
    }
}

TEST(PriceCell, LaysOutTheAmountAndTheCodeStrip) {
    const TPriceCellMetrics metrics{
        .HorzOffset = 30, .NormalTextHeight = 13, .SmallTextHeight = 11};
    const QRect cell(10, 20, 100, 19); // right edge 110 (exclusive), bottom 39
    const TPriceCellLayout layout = LayoutPriceCell(cell, metrics, 3, 40);

    // Text top: 20 + (19 - 13) / 2 = 23; the code 2 px lower, so both end on the same line.
    EXPECT_EQ(layout.CodeRect, QRect(QPoint(80, 25), QPoint(109, 38)));
    // The amount ends one space (3) before the strip (30): at 77, exclusive.
    EXPECT_EQ(layout.PriceRect, QRect(QPoint(37, 23), QPoint(76, 38)));
}

TEST(PriceCell, CentresTowardZeroInARowLowerThanTheText) {
    const TPriceCellMetrics metrics{
        .HorzOffset = 30, .NormalTextHeight = 13, .SmallTextHeight = 11};
    const QRect cell(0, 100, 100, 10);
    const TPriceCellLayout layout = LayoutPriceCell(cell, metrics, 3, 40);
    // (10 - 13) / 2 is -1 rounded toward zero, not -2.
    EXPECT_EQ(layout.PriceRect.top(), 99);
    EXPECT_EQ(layout.CodeRect.top(), 101);
}

TEST(PriceCell, OnePointSmallerRoundsPixelFontsToWholePoints) {
    struct TCase {
        int Pixels;
        int Dpi;
        int ExpectedPixels;
    };
    // 11 px at 96 dpi is 8 pt; 7 pt is 9 px. 16 px is 12 pt; 11 pt is 15 px (14.67).
    for (const TCase& c : {TCase{11, 96, 9}, TCase{16, 96, 15}, TCase{11, 72, 10}}) {
        QFont font;
        font.setPixelSize(c.Pixels);
        EXPECT_EQ(OnePointSmaller(font, c.Dpi).pixelSize(), c.ExpectedPixels) << c.Pixels;
    }
    QFont points;
    points.setPointSizeF(8);
    EXPECT_DOUBLE_EQ(OnePointSmaller(points, 96).pointSizeF(), 7);
}

} // namespace
} // namespace ortelan::test
