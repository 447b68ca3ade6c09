/*
 * Checks where BarChart places its slots and bars within any target rectangle, how it chooses its
 * horizontal axis range, and that clearing and refilling and degenerate charts behave. The charts
 * are built by the chartfixtures helpers, and bars are addressed by series index, index 0 being
 * the first bar added and the lowest slot. Widths are checked as ratios of values because bars
 * grow from a common origin.
 */
#include "ProgramCharts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using chartfixtures::addCylinders;
using chartfixtures::addPressures;
using chartfixtures::compressionChart;
using chartfixtures::savedChart;

namespace {

// addCylinders adds these in reverse, so series index 0 is cylinder 6 (0) and index 5 is cylinder
// 1 (12.3).
const QList<double> kCompressionReply = {12.3, 11.8, 12.5, 12.0, 0, 0}; // cylinders 1 to 6

// The chart's own area at the origin, so geometry matches what is drawn on screen.
QRectF chartRect(const chart::BarChart& chart)
{
    return QRectF(QPointF(0, 0), QSizeF(chart.size()));
}

bool finite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// The first bar added sits below the second without overlap, shares its left edge, and has width
// 12.3 / 18.7 of it, about 0.658; its height is 0.7 of its slot, from savedChart's bar thickness.
TEST(BarChart, FirstBarAddedLiesInTheLowestSlot)
{
    auto chart = savedChart("SFUE");
    addPressures(*chart, 12.3, 18.7);
    const QRectF target = chartRect(*chart);
    const QRectF pressure = chart->barRect(0, target);
    const QRectF maximum = chart->barRect(1, target);
    EXPECT_GT(pressure.center().y(), maximum.center().y());
    EXPECT_GE(pressure.top(), maximum.bottom());
    EXPECT_NEAR(pressure.width() / maximum.width(), 12.3 / 18.7, 1e-9);
    EXPECT_DOUBLE_EQ(pressure.left(), maximum.left());
    EXPECT_NEAR(pressure.height(), 0.7 * chart->slotRect(0, target).height(), 1e-9);
    EXPECT_EQ(chart->series()->labels(), QStringList({QStringLiteral("Pressure "), QStringLiteral("Max. Pressure ")}));
}

TEST(BarChart, CompressionPutsCylinderOneAtTheTop)
{
    auto chart = compressionChart();
    addCylinders(*chart, kCompressionReply);
    ASSERT_EQ(chart->series()->count(), 6);
    EXPECT_EQ(chart->series()->bars().first().label, QStringLiteral("Cyl # 6"));
    EXPECT_EQ(chart->series()->bars().last().label, QStringLiteral("Cyl # 1"));

    // Six even slots from the bottom up; the fixed axis 0..5 holds them all.
    const QRectF target = chartRect(*chart);
    // Positive because y grows downward and slot 0 is the lowest.
    const double pitch = chart->slotRect(0, target).center().y() - chart->slotRect(1, target).center().y();
    EXPECT_GT(pitch, 0);
    for (int i = 1; i < 6; ++i) {
        const QRectF slot = chart->slotRect(i, target);
        EXPECT_NEAR(chart->slotRect(i - 1, target).center().y() - slot.center().y(), pitch, 1e-9) << i;
        EXPECT_NEAR(slot.height(), pitch, 1e-9);
        // The 0.6 is the compression chart's bar thickness.
        EXPECT_NEAR(chart->barRect(i, target).height(), 0.6 * pitch, 1e-9);
    }
    // The margins: 11 px below the lowest slot's centre and 10 above the highest, inside the plot.
    const double plotBottom = chart->slotRect(0, target).center().y() + 11;
    const double plotTop = chart->slotRect(5, target).center().y() - 10;
    EXPECT_NEAR(plotBottom - plotTop, 5 * pitch + 21, 1e-9);

    // Cylinder 1 (12.3) at the top, the 0 bars of cylinders 5 and 6 at the bottom, of length 0.
    EXPECT_EQ(chart->barRect(0, target).width(), 0);
    EXPECT_EQ(chart->barRect(1, target).width(), 0);
    // Index 5 is cylinder 1 (12.3) and index 3 is cylinder 3 (12.5).
    EXPECT_NEAR(chart->barRect(5, target).width() / chart->barRect(3, target).width(), 12.3 / 12.5, 1e-9);
    EXPECT_DOUBLE_EQ(chart->barRect(0, target).left(), chart->barRect(5, target).left());
}

// A target three times the chart's size and offset by (100, 50) maps each bar's left, top and
// width linearly from the chart's own geometry.
TEST(BarChart, GeometryScalesWithTheTarget)
{
    auto chart = compressionChart();
    addCylinders(*chart, kCompressionReply);
    const QRectF own = chartRect(*chart);
    const QRectF page(100, 50, own.width() * 3, own.height() * 3);
    for (int i = 0; i < 6; ++i) {
        const QRectF a = chart->barRect(i, own);
        const QRectF b = chart->barRect(i, page);
        EXPECT_NEAR(b.left(), 100 + 3 * a.left(), 1e-9);
        EXPECT_NEAR(b.top(), 50 + 3 * a.top(), 1e-9);
        EXPECT_NEAR(b.width(), 3 * a.width(), 1e-9);
    }
}

// addPressures clears the series first, so the second call replaces the first pair instead of
// adding to it.
TEST(BarChart, ClearAndRefillDoesNotAccumulate)
{
    auto chart = savedChart("SFUE");
    addPressures(*chart, 12.3, 18.7);
    addPressures(*chart, 2.5, 3.0);
    EXPECT_EQ(chart->series()->count(), 2);
    EXPECT_EQ(chart->series()->values(), QList<double>({2.5, 3.0}));

    chart->series()->Clear();
    EXPECT_EQ(chart->series()->count(), 0);
    // With the series cleared there is no bar 0, and its rectangle is null.
    EXPECT_TRUE(chart->barRect(0, chartRect(*chart)).isNull());
}

struct RangeCase {
    const char* name;
    bool compression;
    QList<double> values;
    double minimum;
    // A negative maximum selects the step check instead of an exact value.
    double maximum;   // < 0: a whole label step at or just above the largest value
};

// For the first case the checks accept, with a step of 1, only 13: at least 12.5, less than one
// step above it, and a whole multiple of the step.
const RangeCase kRanges[] = {
    {"compression raised to a step", true, {12.3, 11.8, 12.5, 12.0, 0, 0}, 0, -1},
    {"compression step at least 1", true, {0.3, 0.1, 0, 0, 0, 0}, 0, 1},
    {"compression all zero", true, {0, 0, 0, 0, 0, 0}, 0, 1},
    {"saved keeps the largest value", false, {12.3, 18.7}, 0, 18.7},
    {"saved all zero", false, {0, 0}, 0, 1},
    {"saved negative value", false, {-4.5, 20}, -4.5, 20},
    {"saved large values", false, {1350, 1800}, 0, 1800},
};

TEST(BarChart, AutomaticHorizontalRange)
{
    for (const RangeCase& c : kRanges) {
        SCOPED_TRACE(c.name);
        auto chart = c.compression ? compressionChart() : savedChart("SFUE");
        if (c.compression) {
            addCylinders(*chart, c.values);
        } else {
            for (const double v : c.values)
                chart->series()->AddBar(v, QStringLiteral("Bar"));
        }

        // The step is read once and used by both the compression bound and the rounding checks.
        const double step = chart->axisStep();
        EXPECT_EQ(chart->axisMinimum(), c.minimum);
        if (c.compression) {
            EXPECT_GE(step, 1);
        }
        if (c.maximum >= 0) {
            EXPECT_DOUBLE_EQ(chart->axisMaximum(), c.maximum);
        } else {
            const double largest = *std::max_element(c.values.begin(), c.values.end());
            EXPECT_GE(chart->axisMaximum(), largest);
            EXPECT_LT(chart->axisMaximum() - largest, step);
            // A zero remainder means the maximum is a whole number of steps.
            EXPECT_DOUBLE_EQ(std::fmod(chart->axisMaximum(), step), 0);
        }
    }
}

// The negative bar ends where the positive bar starts, at the origin, and the ratio of widths is
// 4.5 / 20 = 0.225.
TEST(BarChart, NegativeBarReachesLeftFromTheOrigin)
{
    auto chart = savedChart("SFUE");
    chart->series()->AddBar(-4.5, QStringLiteral("Below"));
    chart->series()->AddBar(20, QStringLiteral("Above"));
    const QRectF target = chartRect(*chart);
    EXPECT_DOUBLE_EQ(chart->barRect(0, target).right(), chart->barRect(1, target).left());
    EXPECT_NEAR(chart->barRect(0, target).width() / chart->barRect(1, target).width(), 4.5 / 20, 1e-9);
}

// Zero bars, no bars and a chart never given a size all paint without fault.
TEST(BarChart, DegenerateChartsPaintSanely)
{
    // Three degenerate charts: two zero bars, a compression chart with no bars, and a default
    // chart sized 0 × 0 holding one zero bar.
    auto zeros = savedChart("SOIL");
    addPressures(*zeros, 0, 0);
    auto empty = compressionChart();
    chart::BarChart unsized;
    unsized.series()->AddBar(0, QStringLiteral("Zero"));
    unsized.resize(0, 0);

    for (chart::BarChart* chart : {zeros.get(), empty.get(), &unsized}) {
        // An explicit target keeps painting independent of the chart's own size, which is zero for
        // the last chart.
        const QRectF target(0, 0, 200, 120);
        for (int i = 0; i < chart->series()->count(); ++i) {
            EXPECT_TRUE(finite(chart->slotRect(i, target)));
            EXPECT_TRUE(finite(chart->barRect(i, target)));
        }
        // Even when all values are equal or there are none, the axis keeps a non-empty range.
        EXPECT_LT(chart->axisMinimum(), chart->axisMaximum());
        QImage image(200, 120, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        chart->paint(painter, target);
        painter.end();
        // The image starts transparent, so an opaque centre pixel shows the background was painted
        // over the target.
        EXPECT_EQ(image.pixelColor(100, 60).alpha(), 255) << "the background covers the target";
    }
}

} // namespace
