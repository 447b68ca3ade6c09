/*
 * Tests the AngularGauge dial. A value maps to a hand angle over a 270-degree sweep, from 225 down
 * to -45 degrees, or the other way when reversed. The hand stops at the scale's ends, but the
 * value itself is kept. Further tests check where the hand tip and the dial centre land, the major
 * tick labels, and an external hand that moves only by its own setter. One test lays out every
 * gauge from programGauges() with DialLayout and checks its labels and caption against tick
 * geometry that tickMarks rebuilds from the gauge's own counts and angles.
 */
#include "instruments/AngularGauge.h"
#include "instruments/DialLayout.h"
#include "ProgramInstruments.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <gtest/gtest.h>

#include <cmath>

using instruments::AngularGauge;
using instruments::DialLayout;

namespace {

// One expected hand angle. Unreversed, the angle is 225 minus 270 times the value's share of the
// scale: 5 on 0..10 gives 225 - 135 = 90. Reversed, it is -45 plus that product.
struct AngleCase {
    double minimum, maximum;
    bool reversed;
    double value;
    double angle;   // degrees, 0 = three o'clock, anticlockwise positive
};

// The -1..3 rows check a scale that does not start at 0: there, 0 is a quarter of the way up, so
// 225 - 67.5 = 157.5. For the reversed 0..1000 scale, 850 gives -45 + 229.5 = 184.5.
const AngleCase kAngleCases[] = {
    // minimum lower left, maximum lower right, rising clockwise
    {0, 10, false, 0, 225},
    {0, 10, false, 5, 90},
    {0, 10, false, 10, -45},
    {-1, 3, false, -1, 225},
    {-1, 3, false, 0, 157.5},
    {-1, 3, false, 3, -45},
    // reversed: 0 at lower right, rising anticlockwise
    {0, 1000, true, 0, -45},
    {0, 1000, true, 500, 90},
    {0, 1000, true, 850, 184.5},
    {0, 1000, true, 1000, 225},
    // beyond the scale the hand stays at the end
    {0, 10, false, 12.5, -45},
    {0, 10, false, -3, 225},
    {0, 1000, true, 1200, 225},
};

TEST(AngularGaugeTest, ValueAnglesRunClockwiseOrReversed)
{
    for (const AngleCase& c : kAngleCases) {
        // A fresh gauge for each case means no scale or reversal carries over from an earlier row.
        AngularGauge gauge;
        gauge.setScale(c.minimum, c.maximum);
        gauge.setReversed(c.reversed);
        EXPECT_NEAR(gauge.angleForValue(c.value), c.angle, 1e-9)
            << c.minimum << ".." << c.maximum << (c.reversed ? " reversed" : "") << " at " << c.value;
    }
}

TEST(AngularGaugeTest, HandTipPointsToTheSideOfTheReading)
{
    AngularGauge oil;
    oil.setScale(0, 10);
    // Value 1 on 0..10 gives 198 degrees, below the horizontal on the left. Value 9 gives -18
    // degrees, on the right. The 50-pixel margin rules out a hand that is only a hair off
    // vertical.
    oil.SetValue(1);
    const QPointF centre = oil.dialCenter();
    EXPECT_LT(oil.handTip().x(), centre.x() - 50);
    EXPECT_GT(oil.handTip().y(), centre.y());    // low readings point downwards
    oil.SetValue(9);
    EXPECT_GT(oil.handTip().x(), centre.x() + 50);

    // On the reversed 0..1000 scale, 100 gives -18 degrees (right) and 850 gives 184.5 degrees
    // (left), the mirror of the oil gauge.
    AngularGauge vacuum;
    vacuum.setScale(0, 1000);
    vacuum.setReversed(true);
    vacuum.SetValue(100);
    EXPECT_GT(vacuum.handTip().x(), vacuum.dialCenter().x() + 50);
    vacuum.SetValue(850);
    EXPECT_LT(vacuum.handTip().x(), vacuum.dialCenter().x() - 50);
}

TEST(AngularGaugeTest, DialCentredInTheWidget)
{
    AngularGauge gauge;
    // The centre is half of each side, 223/2 = 111.5 and 233/2 = 116.5, so a widget that is not
    // square still centres the dial.
    gauge.resize(223, 233);
    EXPECT_NEAR(gauge.dialCenter().x(), 111.5, 0.01);
    EXPECT_NEAR(gauge.dialCenter().y(), 116.5, 0.01);
}

TEST(AngularGaugeTest, ValueKeptWhileTheHandStaysAtTheEnd)
{
    AngularGauge gauge;
    gauge.setScale(0, 10);
    EXPECT_EQ(gauge.value(), 0);
    // value() returns what was set, even beyond the scale. displayedValue() clamps it to the ends,
    // 12.5 to 10 and -3 to 0.
    gauge.SetValue(12.5);
    EXPECT_EQ(gauge.value(), 12.5);
    EXPECT_EQ(gauge.displayedValue(), 10);
    gauge.SetValue(-3);
    EXPECT_EQ(gauge.value(), -3);
    EXPECT_EQ(gauge.displayedValue(), 0);
}

TEST(AngularGaugeTest, MajorTicksLabelBothEndsWithTheDecimalComma)
{
    struct LabelCase {
        double minimum, maximum;
        int ticks;
        QStringList labels;
    };
    // Labels step by (maximum - minimum)/(ticks - 1). On -1..3 with 9 ticks the step is 0.5,
    // written with a comma. Whole values carry no decimals, as with 2000/8 = 250.
    const LabelCase cases[] = {
        {0, 10, 11, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {0, 2000, 9, {"0", "250", "500", "750", "1000", "1250", "1500", "1750", "2000"}},
        {0, 30, 7, {"0", "5", "10", "15", "20", "25", "30"}},
        {0, 300, 7, {"0", "50", "100", "150", "200", "250", "300"}},
        {-1, 3, 9, {"-1", "-0,5", "0", "0,5", "1", "1,5", "2", "2,5", "3"}},
    };
    for (const LabelCase& c : cases) {
        AngularGauge gauge;
        gauge.setScale(c.minimum, c.maximum);
        gauge.setMajorTickCount(c.ticks);
        QStringList labels;
        for (int i = 0; i < gauge.majorTickCount(); ++i)
            labels << gauge.majorTickLabel(i);
        EXPECT_EQ(labels, c.labels) << c.minimum << ".." << c.maximum;
    }
}

// The tick marks as drawn, with the widest pen.
QPainterPath tickMarks(const AngularGauge& gauge, const DialLayout& layout)
{
    // Rebuilds the tick geometry. For major i, j = 0 draws the major tick from kMajorInner, and j
    // = 1..minors draw minor ticks from kMinorInner up to the next major; the last major gets no
    // minors. With 0..10, 11 majors and 1 minor, the step is 1 and each minor sits at i + 0.5.
    QPainterPath lines;
    const int majors = gauge.majorTickCount();
    const int minors = gauge.minorTickCount();
    const double step = (gauge.maximum() - gauge.minimum()) / (majors - 1);
    for (int i = 0; i < majors; ++i) {
        for (int j = 0; j <= (i + 1 < majors ? minors : 0); ++j) {
            const double angle = gauge.angleForValue(gauge.majorTickValue(i) + j * step / (minors + 1));
            lines.moveTo(layout.pointAt(angle, j == 0 ? DialLayout::kMajorInner : DialLayout::kMinorInner));
            lines.lineTo(layout.pointAt(angle, DialLayout::kScaleOuter));
        }
    }
    // Stroking turns the bare lines into an area, so intersects() against a rectangle can register
    // a touch.
    QPainterPathStroker pen;
    pen.setWidth(2.2);
    return pen.createStroke(lines);
}

// Every text must be readable: labels clear of the ticks and of their neighbours, the caption
// on the face, in its lines, clear of the labels and the ticks.
TEST(AngularGaugeTest, DialTextsNeitherCollideNorTouchTheTicks)
{
    for (const GaugeSample& sample : programGauges()) {
        const auto& gauge = sample.gauge;
        const DialLayout layout(*gauge, gauge->rect());
        const std::string& name = sample.name;
        const QPainterPath ticks = tickMarks(*gauge, layout);
        // One label per major tick, so label i belongs to tick i.
        ASSERT_EQ(layout.labels.size(), gauge->majorTickCount()) << name;
        EXPECT_GE(layout.labelFont.pixelSize(), 9) << name;
        for (int i = 0; i < layout.labels.size(); ++i) {
            const QRectF& rect = layout.labels[i].rect;
            EXPECT_FALSE(ticks.intersects(rect)) << name << " label " << i;
            if (i > 0) {
                EXPECT_FALSE(rect.intersects(layout.labels[i - 1].rect)) << name << " labels " << i - 1 << " and " << i;
            }
        }
        // The caption is split at CRLF into its lines, as with "High pressure\r\nDiesel".
        EXPECT_EQ(layout.captionLines, gauge->caption().split("\r\n")) << name;
        EXPECT_GE(layout.captionFont.pixelSize(), 11) << name;
        for (const QRectF& line : layout.captionRects) {
            // All four corners of each caption line must lie strictly inside the bezel's inner
            // circle, kBezelInner times the radius from the centre.
            for (const QPointF& corner : {line.topLeft(), line.topRight(), line.bottomLeft(), line.bottomRight()}) {
                const QPointF d = corner - layout.centre;
                EXPECT_LT(std::hypot(d.x(), d.y()), DialLayout::kBezelInner * layout.radius) << name;
            }
            EXPECT_FALSE(ticks.intersects(line)) << name;
            for (const DialLayout::TickLabel& label : layout.labels)
                EXPECT_FALSE(label.rect.intersects(line)) << name << " caption covers " << label.text.toStdString();
        }
    }
}

TEST(AngularGaugeTest, ExternalHandIndependentOfTheValue)
{
    AngularGauge gauge;
    gauge.setScale(0, 2000);
    instruments::ExternalHand* maximum = gauge.addExternalHand("GaugeSavedHPMax");
    // The hand is found among the gauge's children by the name given to addExternalHand.
    ASSERT_EQ(gauge.findChild<instruments::ExternalHand*>("GaugeSavedHPMax"), maximum);
    maximum->SetValue(1350);
    gauge.SetValue(50);
    EXPECT_EQ(maximum->value(), 1350);
    EXPECT_EQ(gauge.value(), 50);
    // The gauge's own value never moves this hand, not even when the value passes above it. Only
    // the hand's SetValue does, and that keeps 2500 on a 0..2000 scale, as value() and the "value"
    // property both report.
    gauge.SetValue(1800);    // the program alone moves it, also below the value
    EXPECT_EQ(maximum->value(), 1350);
    maximum->SetValue(2500);
    EXPECT_EQ(maximum->value(), 2500);
    EXPECT_EQ(gauge.value(), 1800);
    EXPECT_EQ(maximum->property("value").toDouble(), 2500);
}

} // namespace
