#include "instruments/SegmentedBar.h"

#include <gtest/gtest.h>

#include <cstdlib>

using instruments::ColorBand;
using instruments::SegmentedBar;

namespace {

const QList<ColorBand> kLoss{{QColor(0, 255, 0), 10}, {QColor(0, 100, 0), 30},
                             {QColor(255, 255, 0), 30}, {QColor(255, 0, 0), 30}};
const QList<ColorBand> kParticle{{QColor(0, 255, 0), 15}, {QColor(255, 140, 0), 10},
                                 {QColor(255, 0, 0), 25}};

TEST(SegmentedBarTest, FillsUpToTheValueHeldWithinTheScale)
{
    const struct {
        double minimum, maximum, value, fraction;
        int lit;
    } cases[] = {
        {0, 100, 100, 1.0, 40},
        {0, 100, 40, 0.4, 16},
        {0, 100, 0, 0.0, 0},
        {0, 100, 1, 0.01, 0},       // a block lights once the value reaches its middle
        {0, 100, 1.25, 0.0125, 1},
        {0, 100, 150, 1.0, 40},
        {0, 100, -5, 0.0, 0},
        {0, 50, 40, 0.8, 32},
        {0, 50, 63, 1.0, 40},
    };
    for (const auto& c : cases) {
        SegmentedBar bar;
        bar.setScale(c.minimum, c.maximum);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.value(), c.value);
        EXPECT_DOUBLE_EQ(bar.filledFraction(), c.fraction) << c.value << " of " << c.maximum;
        EXPECT_EQ(bar.litBlockCount(), c.lit) << c.value << " of " << c.maximum;
    }
}

TEST(SegmentedBarTest, DiscreteBandsAreSolid)
{
    SegmentedBar bar;
    bar.setScale(0, 50);
    bar.setBands(kParticle, SegmentedBar::BandMode::Discrete);
    ASSERT_EQ(bar.blockCount(), 40);
    // 0 to 15 of 50 is blocks 0 to 11, 15 to 25 blocks 12 to 19, the rest red.
    for (int i = 0; i < bar.blockCount(); ++i) {
        const QColor expected = i < 12 ? QColor(0, 255, 0) : i < 20 ? QColor(255, 140, 0) : QColor(255, 0, 0);
        EXPECT_EQ(bar.blockColor(i), expected) << "block " << i;
    }
}

TEST(SegmentedBarTest, GradientBlendsThroughTheColoursInTheirShares)
{
    SegmentedBar bar;
    bar.setBands(kLoss, SegmentedBar::BandMode::Gradient);
    bar.setBlockCount(20);  // block middles at 0.025, 0.075, ... of the length
    // Full colours at the middles of their shares: 0.05, 0.25, 0.55, 0.85.
    const struct {
        int block;
        QColor expected;
    } cases[] = {
        {0, QColor(0, 255, 0)},      // before the first middle: pure green
        {1, QColor(0, 236, 0)},      // an eighth of the way to dark green
        {5, QColor(21, 113, 0)},     // just past dark green towards yellow
        {10, QColor(234, 242, 0)},   // nearly yellow
        {11, QColor(255, 234, 0)},   // just past yellow towards red
        {17, QColor(255, 0, 0)},
        {19, QColor(255, 0, 0)},
    };
    for (const auto& c : cases) {
        const QColor colour = bar.blockColor(c.block);
        EXPECT_LE(std::abs(colour.red() - c.expected.red()), 1) << "block " << c.block;
        EXPECT_LE(std::abs(colour.green() - c.expected.green()), 1) << "block " << c.block;
        EXPECT_EQ(colour.blue(), 0) << "block " << c.block;
    }
}

} // namespace
