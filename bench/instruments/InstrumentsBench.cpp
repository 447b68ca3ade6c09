// One reading's repaint of a gauge and of a segmented bar, drawn whole as vectors (what every
// repaint cost while the widgets kept nothing) against the widget's own repaint, which copies
// the still parts from pixels and draws only what moves. Both paint into the same image; the
// widget's repaint also carries QWidget::render's own work, so its figure is an upper bound.
#include "instruments/AngularGauge.h"
#include "instruments/SegmentedBar.h"
#include "look/LiveInstruments.h"
#include "tester/FunctionTable.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using instruments::AngularGauge;
using instruments::SegmentedBar;

// The live screens' instruments as the program builds them: the oil dial, the common-rail dial
// with its four arcs and a caption of two lines, each with its peak hand, and the leakage bar.
enum class Dial { Oil, CommonRail };

std::unique_ptr<AngularGauge> makeGauge(Dial dial)
{
    return std::unique_ptr<AngularGauge>(
        look::makeLiveGauge(tester::functionRow(dial == Dial::Oil ? u"OIL_" : u"CRHP"), nullptr));
}

std::unique_ptr<SegmentedBar> makeLossBar()
{
    return std::unique_ptr<SegmentedBar>(look::makeLiveBar(tester::functionRow(u"LOSS"), nullptr));
}

QImage target(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(221, 229, 238));
    return image;
}

// Readings that move the hand, or light another block, every time.
double reading(int64_t i, double maximum)
{
    return maximum * (i % 2 ? 0.37 : 0.62);
}

enum class Path { DrawnWhole, WidgetRepaint };

template <class Instrument>
void repaintEachReading(benchmark::State& state, Instrument& instrument, Path path)
{
    QImage image = target(instrument.size());
    int64_t i = 0;
    for (auto _ : state) {
        instrument.SetValue(reading(i++, instrument.maximum()));
        QPainter painter(&image);
        if (path == Path::DrawnWhole)
            instrument.paint(painter, QRectF(instrument.rect()));
        else
            instrument.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    benchmark::DoNotOptimize(image.constBits());
}

void Gauge(benchmark::State& state, Dial dial, Path path)
{
    const auto gauge = makeGauge(dial);
    repaintEachReading(state, *gauge, path);
}
BENCHMARK_CAPTURE(Gauge, oil_drawn_whole, Dial::Oil, Path::DrawnWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Gauge, oil_widget_repaint, Dial::Oil, Path::WidgetRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Gauge, common_rail_drawn_whole, Dial::CommonRail, Path::DrawnWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Gauge, common_rail_widget_repaint, Dial::CommonRail, Path::WidgetRepaint)
    ->Unit(benchmark::kMicrosecond);

void LossBar(benchmark::State& state, Path path)
{
    const auto bar = makeLossBar();
    repaintEachReading(state, *bar, path);
}
BENCHMARK_CAPTURE(LossBar, drawn_whole, Path::DrawnWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LossBar, widget_repaint, Path::WidgetRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
