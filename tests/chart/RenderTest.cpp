#include "KeptPictures.h"
#include "PixelCompare.h"
#include "ProgramCharts.h"
#include "text/TextFormat.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

using chartfixtures::addCylinders;
using chartfixtures::addPressures;
using chartfixtures::compressionChart;
using chartfixtures::savedChart;

namespace {

const QColor kSeriesColor(68, 102, 163);

// Each picture is kept for a look by eye.
void keep(const QImage& image, const QString& name)
{
    image.save(keepPath(QStringLiteral("chart-") + name));
}

QImage render(const chart::BarChart& chart, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    chart.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// A paint device that keeps the texts drawn on it and nothing else.
class TextCapture : public QPaintDevice {
public:
    explicit TextCapture(const QSize& size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QStringList& texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return std::numeric_limits<int>::max();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
        Type type() const override { return User; }
        QStringList texts;
    };
    QSize size_;
    mutable Engine engine_;
};

bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

using pixels::differingShare;

TEST(ChartRender, CompressionChart)
{
    auto chart = compressionChart();
    addCylinders(*chart, {12.3, 11.8, 12.5, 12.0, 0, 0});
    const QImage image = chart->grab().toImage();
    keep(image, QStringLiteral("compression.png"));
    ASSERT_EQ(image.size(), QSize(409, 217));

    const QRectF target(0, 0, 409, 217);
    for (int i = 2; i < 6; ++i) {
        const QPoint middle = chart->barRect(i, target).center().toPoint();
        EXPECT_TRUE(near(image.pixelColor(middle), kSeriesColor)) << "bar " << i;
    }
    EXPECT_TRUE(near(image.pixelColor(2, 2), Qt::white));
}

TEST(ChartRender, SavedFuelChart)
{
    auto chart = savedChart("SFUE");
    addPressures(*chart, 12.3, 18.7);
    const QImage image = chart->grab().toImage();
    keep(image, QStringLiteral("fuel.png"));
    ASSERT_EQ(image.size(), QSize(285, 177));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(near(image.pixelColor(chart->barRect(i, QRectF(0, 0, 285, 177)).center().toPoint()), kSeriesColor));

    auto empty = savedChart("SCOO");
    keep(empty->grab().toImage(), QStringLiteral("cooling-empty.png"));
}

// A report records the chart as a picture at the chart's size and plays it back on a device of
// another resolution and at another size: the result must match the chart painted straight
// at that size, not a blown-up bitmap.
TEST(ChartRender, PicturePlaysBackAsVectors)
{
    auto chart = savedChart("SFUE");
    addPressures(*chart, 12.3, 18.7);
    QPicture picture;
    {
        QPainter painter(&picture);
        chart->paint(painter, QRectF(0, 0, 285, 177));
    }
    // 300 dots per inch; drawPicture keeps the picture's physical size (285 px at 96 per
    // inch), so the scale to three times the pixels is 3 x 96 / 300.
    constexpr int kScale = 3;
    QImage replay(285 * kScale, 177 * kScale, QImage::Format_RGB32);
    replay.setDotsPerMeterX(11811);
    replay.setDotsPerMeterY(11811);
    replay.fill(Qt::black);
    {
        QPainter painter(&replay);
        const double scale = kScale * double(picture.logicalDpiX()) / replay.logicalDpiX();
        painter.scale(scale, scale);
        painter.drawPicture(0, 0, picture);
    }
    const QImage direct = render(*chart, replay.size());
    keep(replay, QStringLiteral("fuel-picture-x3.png"));
    keep(direct, QStringLiteral("fuel-direct-x3.png"));

    EXPECT_LT(differingShare(replay, direct, 48), 0.01);
    // Sharp edges: the pixel just inside a bar's front face already has the bar's colour.
    const QRectF bar = chart->barRect(1, replay.rect());
    EXPECT_TRUE(near(replay.pixelColor(QPoint(int(bar.left()) + 3, int(bar.center().y()))), kSeriesColor));
}

// Where the region groups thousands with the comma that is also the decimal separator, the
// chart on screen and the picture a report records of it group with a point: 1.350 beside 12,3.
TEST(ChartRender, ThousandsNeverGroupedWithTheDecimalComma)
{
    text::FormatSettings& program = text::programFormat();
    const text::FormatSettings saved = program;
    program.thousandSeparator = program.decimalSeparator;
    auto chart = savedChart("SHPD");
    addPressures(*chart, 50, 1350);
    const QRectF target(0, 0, 285, 177);
    TextCapture screen(QSize(285, 177));
    QPicture picture;
    {
        QPainter painter(&screen);
        chart->paint(painter, target);
        QPainter recorder(&picture);
        chart->paint(recorder, target);
    }
    TextCapture report(QSize(285, 177));
    {
        QPainter painter(&report);
        painter.drawPicture(0, 0, picture);
    }
    program = saved;

    for (const QStringList* texts : {&screen.texts(), &report.texts()}) {
        const QString all = texts->join(QStringLiteral(" | "));
        EXPECT_TRUE(texts->contains(QStringLiteral("1.350"))) << all.toStdString();
        EXPECT_TRUE(texts->contains(QStringLiteral("1.000"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1Char(','))) << all.toStdString();
    }
}

} // namespace
