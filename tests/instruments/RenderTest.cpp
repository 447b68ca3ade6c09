/*
 * Paints each program instrument into an image, saves it through keepPath, and checks single
 * pixels whose positions come from the instrument's own geometry. For gauges, DialLayout and
 * angleForValue give the point for a value at a given fraction, and a small colour test decides
 * whether the hand or arc is there. For bars, the block positions are worked out from the widget
 * size and the block count. The picture test plays a gauge recorded into a QPicture and checks
 * that the dial scales to the larger target.
 */
#include "instruments/DialLayout.h"
#include "KeptPictures.h"
#include "ProgramInstruments.h"

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

#include <cmath>

using instruments::AngularGauge;
using instruments::DialLayout;

// Renders every instrument of the program, keeps the pictures for a look, and checks the
// pixels that show a wrong hand, arc or block.
namespace {

// grab() paints at the widget's own size; the file name includes the sample name, so each
// instrument keeps its own picture.
QImage render(QWidget& widget, const std::string& name)
{
    const QImage image = widget.grab().toImage();
    image.save(keepPath(QStringLiteral("instruments-%1.png").arg(QString::fromStdString(name))));
    return image;
}

// toPoint rounds to the nearest pixel.
QColor pixelAt(const QImage& image, const QPointF& point)
{
    return image.pixelColor(point.toPoint());
}

// Thin hands fall between pixel centres: look at the pixel and its eight neighbours.
template <typename Predicate>
bool anyAround(const QImage& image, const QPointF& point, Predicate holds)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (holds(image.pixelColor(point.toPoint() + QPoint(dx, dy))))
                return true;
    return false;
}

// Compares red, green and blue separately, each within the tolerance; alpha is ignored.
bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// All three channels must be below 90.
bool dark(const QColor& c)
{
    return c.red() < 90 && c.green() < 90 && c.blue() < 90;
}

std::string describe(const QColor& c)
{
    return c.name().toStdString();
}

TEST(RenderTest, GaugesShowHandsAndArcsWhereTheyBelong)
{
    for (const GaugeSample& sample : programGauges()) {
        const auto& gauge = sample.gauge;
        const std::string& name = sample.name;
        const QImage image = render(*gauge, name);
        const DialLayout layout(*gauge, gauge->rect());

        // Point at the value's angle, at the given fraction as DialLayout::pointAt measures it.
        const auto along = [&](double value, double fraction) {
            return layout.pointAt(gauge->angleForValue(value), fraction);
        };
        EXPECT_TRUE(anyAround(image, along(gauge->value(), 0.6), dark)) << name << ": main hand";
        // Checked only when the peak differs from the reading; otherwise it would lie under the
        // main hand.
        if (const auto* peak = gauge->peakHand(); peak && peak->value() != gauge->value()) {
            EXPECT_TRUE(anyAround(image, along(peak->value(), 0.5), [](const QColor& c) {
                return c.red() > 200 && c.green() > 80 && c.green() < 170 && c.blue() < 80;
            })) << name << ": peak hand";
        }
        if (const auto* external = gauge->externalHand()) {
            EXPECT_TRUE(anyAround(image, along(external->value(), 0.5), [](const QColor& c) {
                return c.red() > 150 && c.green() < 60 && c.blue() < 60;
            })) << name << ": maximum hand";
        }

        // Sample each arc in its middle, halfway between two minor ticks.
        const double span = gauge->maximum() - gauge->minimum();
        // Value between two minor ticks. For example, span 10 with 6 major ticks and 4 minor ticks
        // gives 10 / 5 / 5 = 0.4.
        const double minorStep = span / (gauge->majorTickCount() - 1) / (gauge->minorTickCount() + 1);
        double start = 0;
        for (const instruments::ColorRange& range : gauge->ranges()) {
            // Ranges follow each other by their fractions, so start is the sum of the earlier
            // fractions. With start 0, fraction 0.5, span 10 and step 0.4: middle 2.5, floor(6.25)
            // = 6, and the value is minimum + 6.5 * 0.4 = minimum + 2.6.
            const double middle = (start + range.fraction / 2) * span;
            const double value = gauge->minimum() + (std::floor(middle / minorStep) + 0.5) * minorStep;
            // Radius halfway between the arc's inner edge and the scale's outer edge, where only
            // the arc colour should be.
            const QPointF at = layout.pointAt(gauge->angleForValue(value),
                                              (DialLayout::kArcInner + DialLayout::kScaleOuter) / 2);
            EXPECT_TRUE(near(pixelAt(image, at), range.color, 4))
                << name << ": arc at " << value << " is " << describe(pixelAt(image, at))
                << ", expected " << describe(range.color);
            start += range.fraction;
        }
    }
}

TEST(RenderTest, BarsLightTheirBlocksAndDimTheRest)
{
    for (const BarSample& sample : programBars()) {
        const auto& bar = sample.bar;
        const std::string& name = sample.name;
        const QImage image = render(*bar, name);
        const int blocks = bar->blockCount();
        // Block pitch with a 5 px margin on each side and a 2 px gap; the last block's missing gap
        // is added back. Width 410 with 40 blocks gives (400 + 2) / 40 = 10.05.
        const double pitch = (bar->width() - 10 + 2.0) / blocks;
        for (int i = 0; i < blocks; ++i) {
            // Middle of block i without its gap, at 40% of the height.
            const QPointF middle(5 + i * pitch + (pitch - 2) / 2, bar->height() * 0.4);
            const QColor c = pixelAt(image, middle);
            const QColor lit = bar->blockColor(i);
            // Lit blocks must be within 40 per channel of their colour; dim ones below half the
            // lit colour's HSV value.
            if (i < bar->litBlockCount()) {
                EXPECT_TRUE(near(c, lit, 40)) << name << " block " << i << " " << describe(c);
            } else {
                EXPECT_LT(c.value(), lit.value() / 2) << name << " block " << i << " " << describe(c);
            }
        }
    }
}

// Drawn through a picture into a larger target, as a report does: the dial scales as a whole.
TEST(RenderTest, GaugeDrawsIntoAPictureAtAnySize)
{
    const auto gauge = programGauge("oil");
    QPicture picture;
    // Larger than the widget, and not square.
    const QRectF target(0, 0, 446, 466);
    {
        QPainter painter(&picture);
        gauge->paint(painter, target);
    }
    QImage image(target.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        picture.play(&painter);
    }
    image.save(keepPath(QStringLiteral("instruments-oil-picture-2x.png")));
    const DialLayout layout(*gauge, target);
    // pointAt works in the layout's own coordinates, and toTarget maps them into the target
    // rectangle.
    const QPointF tip = layout.toTarget.map(layout.pointAt(gauge->angleForValue(gauge->value()), 0.6));
    EXPECT_TRUE(anyAround(image, tip, dark));
    // 223 is half the target width of 446, so the dial is centred horizontally.
    EXPECT_NEAR(layout.toTarget.map(layout.centre).x(), 223, 0.01);
}

} // namespace
