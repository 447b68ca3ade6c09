// One live reading on screen: the oil reply handled by the real main window (gauge, value and
// maximum labels, and whatever repaints beneath them) against the same gauge shown alone as a
// window of its own. Each reading is followed by the repaint it asked for, through the window's
// backing store, as the event loop would run it. Two kinds of reading: the small step of a
// pressure that creeps, and a jump across the dial. Each benchmark takes a fixed number of
// readings, so a profiler that counts instructions gives the same figure on every run.
#include "instruments/AngularGauge.h"
#include "look/LiveInstruments.h"
#include "SimHidBus.h"
#include "tester/FunctionTable.h"
#include "TForm1.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

enum class Step { Creep, Jump };

// Tenths of a bar, as the oil reply carries them.
int tenths(int64_t i, Step step)
{
    if (step == Step::Creep)
        return 25 + int(i % 2);
    return i % 2 ? 37 : 62;
}

void repaintNow()
{
    QCoreApplication::sendPostedEvents();
}

// Counts the widgets painted, so a figure shows what a reading repaints and a run whose
// readings repaint nothing is told apart.
class PaintCount : public QObject {
public:
    PaintCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            ++count;
        return false;
    }
    int64_t count = 0;
};

void report(benchmark::State& state, const PaintCount& paints)
{
    if (paints.count == 0)
        state.SkipWithError("the readings repainted nothing");
    state.counters["widgets_painted"] =
        benchmark::Counter(double(paints.count), benchmark::Counter::kAvgIterations);
}

constexpr int kReadings = 2000;

// One reading and the repaint it asks for, each in a function of its own, so a profiler can
// count what one reading costs.
Q_NEVER_INLINE void readingInWindow(TForm1& form, const QByteArray& reply)
{
    form.HidContDeviceData(nullptr, 0, reply);
    repaintNow();
}

Q_NEVER_INLINE void readingOnGaugeAlone(instruments::AngularGauge& gauge, double value)
{
    gauge.SetValue(value);
    repaintNow();
}

void shownAndPainted(QWidget& window)
{
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QCoreApplication::processEvents();
    repaintNow();
}

void ReadingInWindow(benchmark::State& state, Step step)
{
    QTemporaryDir folder;
    sim::SimHidBus bus;
    Form1Options options;
    options.executablePath = QDir(folder.path()).filePath(QStringLiteral("Tarnvale.exe"));
    TForm1 form(bus, options);
    shownAndPainted(form);
    form.ActivarPantalla(QStringLiteral("OIL_"));
    repaintNow();
    const QByteArray replies[2] = {
        QStringLiteral("KRV52_OIL_|%1").arg(tenths(0, step), 4, 10, QLatin1Char('0')).toLatin1(),
        QStringLiteral("KRV52_OIL_|%1").arg(tenths(1, step), 4, 10, QLatin1Char('0')).toLatin1()};
    PaintCount paints;
    int64_t i = 0;
    for (auto _ : state)
        readingInWindow(form, replies[i++ % 2]);
    report(state, paints);
}
BENCHMARK_CAPTURE(ReadingInWindow, creep, Step::Creep)->Iterations(kReadings)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadingInWindow, jump, Step::Jump)->Iterations(kReadings)->Unit(benchmark::kMicrosecond);

void GaugeAlone(benchmark::State& state, Step step)
{
    const std::unique_ptr<instruments::AngularGauge> gauge(
        look::makeLiveGauge(tester::functionRow(u"OIL_"), nullptr));
    shownAndPainted(*gauge);
    PaintCount paints;
    int64_t i = 0;
    for (auto _ : state)
        readingOnGaugeAlone(*gauge, tenths(i++, step) / 10.0);
    report(state, paints);
}
BENCHMARK_CAPTURE(GaugeAlone, creep, Step::Creep)->Iterations(kReadings)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GaugeAlone, jump, Step::Jump)->Iterations(kReadings)->Unit(benchmark::kMicrosecond);

} // namespace
