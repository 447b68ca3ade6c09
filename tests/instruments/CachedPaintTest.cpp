// On screen an instrument keeps what does not move as pixels and paints only the moving parts
// over them. What the widget shows must equal the instrument drawn whole as vectors, at every
// device pixel ratio, and a setting must show at once.
#include "PixelCompare.h"
#include "ProgramInstruments.h"
#include "text/TextFormat.h"

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using instruments::AngularGauge;
using instruments::SegmentedBar;

namespace {

const QColor kBackground(221, 229, 238);
// Antialiased edges blended onto transparent pixels first, then onto the background, round
// a little differently than when drawn onto the background directly.
constexpr int kTolerance = 3;

QImage blank(const QSize& size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(kBackground);
    return image;
}

// Through the widget's own repaint.
QImage shown(QWidget& widget, qreal ratio)
{
    QImage image = blank(widget.size(), ratio);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

template <class Instrument>
QImage drawnWhole(const Instrument& instrument, qreal ratio)
{
    QImage image = blank(instrument.size(), ratio);
    QPainter painter(&image);
    instrument.paint(painter, QRectF(instrument.rect()));
    return image;
}

using pixels::largestDifference;

// The share of pixels whose colour differs noticeably.
double differingShare(const QImage& a, const QImage& b)
{
    constexpr int kNoticeable = 24;
    return pixels::differingShare(a, b, kNoticeable);
}

constexpr qreal kRatios[] = {1.0, 2.0};

TEST(CachedPaintTest, GaugeShowsWhatItDrawsAsVectors)
{
    for (const GaugeSample& sample : programGauges()) {
        const auto& gauge = sample.gauge;
        for (const qreal ratio : kRatios) {
            for (int reading = 0; reading < 2; ++reading) {
                // The second look reuses the dial under a hand that has moved.
                EXPECT_LE(largestDifference(shown(*gauge, ratio), drawnWhole(*gauge, ratio)), kTolerance)
                    << sample.name << " at ratio " << ratio << ", reading " << reading;
                gauge->SetValue(gauge->minimum() + (gauge->maximum() - gauge->minimum()) * 0.37);
            }
        }
    }
}

TEST(CachedPaintTest, BarShowsWhatItDrawsAsVectors)
{
    for (const BarSample& sample : programBars()) {
        const auto& bar = sample.bar;
        const double reading = bar->value();
        for (const qreal ratio : kRatios) {
            for (const double value : {reading, bar->minimum(), bar->maximum() * 0.55}) {
                bar->SetValue(value);
                EXPECT_EQ(largestDifference(shown(*bar, ratio), drawnWhole(*bar, ratio)), 0)
                    << sample.name << " at ratio " << ratio << ", value " << value;
            }
        }
    }
}

template <class Instrument>
struct Change {
    const char* what;
    std::function<void(Instrument&)> apply;
};

// Each change applied to an instrument that has already kept its pixels: the widget shows the
// change, as drawing it whole would.
template <class Instrument, size_t N>
void expectEachChangeShown(const std::function<std::unique_ptr<Instrument>()>& make,
                           const Change<Instrument> (&changes)[N], int tolerance)
{
    for (const Change<Instrument>& change : changes) {
        const auto instrument = make();
        const QImage before = shown(*instrument, 1);
        change.apply(*instrument);
        const QImage after = shown(*instrument, 1);
        EXPECT_TRUE(after != before) << change.what;
        EXPECT_LE(largestDifference(after, drawnWhole(*instrument, 1)), tolerance) << change.what;
    }
}

TEST(CachedPaintTest, EveryGaugeSettingShowsAtOnce)
{
    const Change<AngularGauge> changes[] = {
        {"scale", [](AngularGauge& g) { g.setScale(0, 300); }},
        {"reversed", [](AngularGauge& g) { g.setReversed(true); }},
        {"major ticks", [](AngularGauge& g) { g.setMajorTickCount(7); }},
        {"minor ticks", [](AngularGauge& g) { g.setMinorTickCount(1); }},
        {"caption", [](AngularGauge& g) { g.setCaption("High pressure\r\nDiesel"); }},
        {"caption font", [](AngularGauge& g) { QFont f = g.captionFont(); f.setBold(false); g.setCaptionFont(f); }},
        {"arcs", [](AngularGauge& g) { g.setRanges({{0.25, QColor(220, 20, 60)}}); }},
        {"size", [](AngularGauge& g) { g.resize(180, 190); }},
    };
    expectEachChangeShown<AngularGauge>([] { return programGauge("oil"); }, changes, kTolerance);
}

TEST(CachedPaintTest, GaugeLabelsFollowTheDecimalSeparator)
{
    const auto gauge = programGauge("m003");    // -1 to 3 bar: -0,5 ... 2,5
    text::FormatSettings& format = text::programFormat();
    const QChar separator = format.decimalSeparator;
    const QImage comma = shown(*gauge, 1);
    format.decimalSeparator = separator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    const QImage point = shown(*gauge, 1);
    const int difference = largestDifference(point, drawnWhole(*gauge, 1));
    format.decimalSeparator = separator;
    EXPECT_TRUE(point != comma);
    EXPECT_LE(difference, kTolerance);
}

TEST(CachedPaintTest, EveryBarSettingShowsAtOnce)
{
    const Change<SegmentedBar> changes[] = {
        {"scale", [](SegmentedBar& b) { b.setScale(0, 200); }},
        {"bands", [](SegmentedBar& b) { b.setBands({{QColor(30, 144, 255), 1}}, SegmentedBar::BandMode::Discrete); }},
        {"blocks", [](SegmentedBar& b) { b.setBlockCount(25); }},
        {"size", [](SegmentedBar& b) { b.resize(300, 40); }},
    };
    expectEachChangeShown<SegmentedBar>([] { return programBar("loss_40"); }, changes, 0);
}

// A picture, as a report records, gets vectors: played back larger it stays sharp, so it
// matches the dial drawn whole at that size, which pixels scaled up would not.
TEST(CachedPaintTest, WidgetRenderedIntoAPictureKeepsVectors)
{
    const auto gauge = programGauge("oil");
    (void)shown(*gauge, 1);    // the pixels exist
    QPicture picture;
    gauge->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage played = blank(gauge->size(), 3);
    {
        QPainter painter(&played);
        painter.drawPicture(0, 0, picture);
    }
    // Text laid out through a picture lands a little apart; pixels scaled up blur every edge.
    const QImage whole = drawnWhole(*gauge, 3);
    EXPECT_LT(differingShare(played, whole), 0.02);
    const QImage scaled = shown(*gauge, 1).scaled(whole.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_GT(differingShare(scaled, whole), 0.05) << "the check tells pixels from vectors";
}

} // namespace
