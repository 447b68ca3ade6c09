// A gauge on a screen panel keeps the panel's pixels beneath it in its dial and repaints, at a
// reading, only where its hands were and now are. What the screen shows must be exactly what
// the panel and the gauge painted whole would show: after every reading, and at every device
// pixel ratio.
#include "PixelCompare.h"
#include "ProgramInstruments.h"
#include "ScreenRepaint.h"
#include "ui/GradientGroupBox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using instruments::AngularGauge;
using pixels::largestDifference;

namespace {

// A live screen's panel and where its gauge stands on it.
const QSize kPanel(489, 265);
const QPoint kGaugePlace(12, 16);
constexpr int kShortWaitMs = 40;

QImage blank(const QSize& size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    return image;
}

// The gauge on a panel of its own, where a live screen holds it.
std::unique_ptr<ui::GradientGroupBox> onPanel(std::unique_ptr<AngularGauge> gauge)
{
    auto panel = std::make_unique<ui::GradientGroupBox>();
    panel->resize(kPanel);
    gauge->setParent(panel.get());
    gauge->move(kGaugePlace);
    gauge.release()->show();
    return panel;
}

AngularGauge& gaugeOf(QWidget& panel)
{
    return *panel.findChild<AngularGauge*>();
}

// The panel painted where the main window holds its screens, then the same gauge without a
// panel (transparent around its bezel) laid over it: the two as the screen composed them before
// the gauge kept the panel's pixels. A gradient's pixels depend on where on the device it is
// drawn, so the panel does not stand at the device's origin.
TEST(PartialRepaintTest, GaugeOnItsPanelShowsThePanelAndTheDialOverIt)
{
    const QPoint screenPlace(192, 161);
    for (const GaugeSample& sample : programGauges()) {
        const auto alone = programGauge(sample.name);
        QWidget window;
        window.resize(QSize(screenPlace.x(), screenPlace.y()) + kPanel);
        const auto panel = onPanel(programGauge(sample.name));
        panel->setParent(&window);
        panel->move(screenPlace);
        AngularGauge& gauge = gaugeOf(*panel);
        for (const qreal ratio : {1.0, 2.0}) {
            QImage expected = blank(window.size(), ratio);
            gauge.hide();
            window.render(&expected, QPoint(), QRegion(), QWidget::DrawChildren);
            gauge.show();
            alone->render(&expected, screenPlace + kGaugePlace, QRegion(), {});
            QImage shown = blank(window.size(), ratio);
            window.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
            EXPECT_EQ(largestDifference(shown, expected), 0) << sample.name << " at ratio " << ratio;
        }
        panel->setParent(nullptr);
    }
}

// A report records the panel as vectors: the gauge paints itself whole over the panel there.
TEST(PartialRepaintTest, GaugeOnItsPanelRecordedAsAPictureKeepsThePanelAroundTheBezel)
{
    const auto alone = programGauge("oil");
    const auto panel = onPanel(programGauge("oil"));
    (void)panel->grab();    // the dial's pixels exist
    QPicture picture;
    panel->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage played = blank(kPanel, 1);
    {
        QPainter painter(&played);
        painter.drawPicture(0, 0, picture);
    }
    QImage expected = blank(kPanel, 1);
    panel->render(&expected, QPoint(), QRegion(), {});
    {
        QPainter painter(&expected);
        alone->paint(painter, QRectF(kGaugePlace, alone->size()));
    }
    // Text laid out through a picture lands a little apart.
    EXPECT_LT(pixels::differingShare(played, expected, 24), 0.01);
    const QColor corner = played.pixelColor(kGaugePlace + QPoint(2, 2));
    EXPECT_EQ(corner, expected.pixelColor(kGaugePlace + QPoint(2, 2))) << "the panel shows beside the bezel";
}

// One step of a sequence: the reading as a share of the scale (beyond both ends too), the
// saved maximum's hand, or a wait until the peak hand has fallen back to the reading.
struct Step {
    enum Kind { Reading, SavedMaximum, PeakFallsBack } kind;
    double share;
};

const Step kSteps[] = {
    {Step::Reading, 0.37},      {Step::Reading, 0.62},      {Step::Reading, 0.63},
    {Step::Reading, 0.1},       {Step::SavedMaximum, 0.8},  {Step::Reading, 1.3},
    {Step::Reading, 1.4},       {Step::Reading, -0.5},      {Step::PeakFallsBack, 0},
    {Step::Reading, 0.999},     {Step::Reading, 0.0},       {Step::SavedMaximum, 0.05},
    {Step::PeakFallsBack, 0},   {Step::Reading, 0.5},       {Step::Reading, 0.5},
};

bool waitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

void apply(AngularGauge& gauge, const Step& step)
{
    const double value = gauge.minimum() + (gauge.maximum() - gauge.minimum()) * step.share;
    switch (step.kind) {
    case Step::Reading:
        gauge.SetValue(value);
        break;
    case Step::SavedMaximum:
        if (gauge.externalHand())
            gauge.externalHand()->SetValue(value);
        break;
    case Step::PeakFallsBack:
        if (gauge.peakHand()) {
            EXPECT_TRUE(waitUntil([&] { return gauge.peakHand()->value() == gauge.value(); }))
                << "the peak hand did not fall back";
        }
        break;
    }
}

TEST(PartialRepaintTest, EveryReadingShowsWhatAWholeRepaintShows)
{
    for (const GaugeSample& sample : programGauges()) {
        auto made = programGauge(sample.name);
        if (made->peakHand())
            made->addPeakHand(made->peakHand()->objectName(), kShortWaitMs);
        const auto panel = onPanel(std::move(made));
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        screenrepaint::runPending();
        AngularGauge& gauge = gaugeOf(*panel);
        int index = 0;
        for (const Step& step : kSteps) {
            apply(gauge, step);
            screenrepaint::runPending();
            const QImage partial = screenrepaint::onScreen(*panel);
            screenrepaint::repaintWhole(*panel);
            const QImage whole = screenrepaint::onScreen(*panel);
            EXPECT_EQ(largestDifference(partial, whole), 0) << sample.name << ", step " << index;
            ++index;
        }
    }
}

} // namespace
