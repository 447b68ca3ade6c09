// The twelve live screens: their instruments and labels, the live readings and the reset
// buttons.
#include "TForm1.h"

#include "AngularGauge.h"
#include "GradientGroupBox.h"
#include "ScreenLook.h"
#include "SegmentedBar.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

using tester::FunctionRow;
using tester::LiveLayout;

namespace {

// Where a live screen of each layout puts its instrument, labels and reset button.
struct LiveLook {
    QRect instrument;
    int fontHeight;
    Qt::Alignment align;
    QRect value, maximum, minimum; // an empty minimum: the layout has none
    QRect reset;
};

const LiveLook& lookOf(LiveLayout layout)
{
    static const LiveLook gauge{QRect(12, 16, 223, 233), 37, Qt::AlignRight, QRect(240, 58, 236, 45),
                                QRect(240, 114, 236, 45), QRect(), QRect(351, 180, 125, 28)};
    static const LiveLook gaugeWithMinimum{QRect(12, 16, 223, 233), 35, Qt::AlignRight,
                                           QRect(240, 36, 236, 45), QRect(240, 84, 236, 45),
                                           QRect(240, 132, 236, 45), QRect(346, 190, 130, 28)};
    static const LiveLook leakageBar{QRect(28, 30, 433, 49), 35, Qt::AlignHCenter,
                                     QRect((489 - 233) / 2, 92, 233, 45), QRect((489 - 233) / 2, 140, 233, 45),
                                     QRect(), QRect(182, 205, 125, 28)};
    static const LiveLook particleBar{QRect(28, 50, 433, 49), 37, Qt::AlignRight, QRect(20, 112, 215, 45),
                                      QRect(246, 112, 215, 45), QRect(), QRect(182, 205, 125, 28)};
    switch (layout) {
    case LiveLayout::GaugeWithMinimum:
        return gaugeWithMinimum;
    case LiveLayout::LeakageBar:
        return leakageBar;
    case LiveLayout::ParticleBar:
        return particleBar;
    case LiveLayout::Gauge:
        break;
    }
    return gauge;
}

// The scale of a bar written above its block row, which lies a few pixels inside its frame.
void addScaleLabels(QWidget* screen, const tester::Instrument& bar, const QRect& place)
{
    constexpr int inset = 5;
    for (int tick = int(bar.minimum); tick <= int(bar.maximum); tick += bar.scaleStep) {
        const QByteArray name = bar.scaleLabels + QByteArray::number(tick);
        const QByteArray caption = QByteArray::number(tick);
        const double share = (tick - bar.minimum) / (bar.maximum - bar.minimum);
        const int x = place.left() + inset + int(std::lround((place.width() - 2.0 * inset) * share));
        look::makeLabel(screen, name.constData(), caption.constData(), 13, Qt::AlignHCenter,
                        QRect(x - 20, 28, 40, 18));
    }
}

} // namespace

void TForm1::createLiveScreen(const FunctionRow& row)
{
    const tester::LiveScreen& live = row.live;
    const LiveLook& look = lookOf(live.layout);
    RowWidgets& widgets = this->widgets(row);
    QWidget* screen = widgets.screen;

    if (row.instrument.bands.empty()) {
        auto* gauge = new instruments::AngularGauge(screen);
        gauge->setGeometry(look.instrument);
        look::setUpGauge(*gauge, row.instrument);
        widgets.gauge = gauge;
    } else {
        auto* bar = new instruments::SegmentedBar(screen);
        bar->setGeometry(look.instrument);
        look::setUpBar(*bar, row.instrument);
        if (row.instrument.scaleLabels)
            addScaleLabels(screen, row.instrument, look.instrument);
        widgets.bar = bar;
    }

    widgets.value = look::makeLabel(screen, live.value.name, live.value.initial, look.fontHeight, look.align, look.value);
    widgets.maximum = look::makeLabel(screen, live.maximum.name, live.maximum.initial, look.fontHeight, look.align,
                                      look.maximum);
    if (live.minimum.name)
        widgets.minimum = look::makeLabel(screen, live.minimum.name, live.minimum.initial, look.fontHeight, look.align,
                                          look.minimum);

    auto* reset = new QPushButton(QString::fromLatin1(live.reset.caption), screen);
    reset->setObjectName(QString::fromLatin1(live.reset.name));
    reset->setGeometry(look.reset);
    onClick(reset, live.reset.handler);
}

void TForm1::showLiveReading(const FunctionRow& row, double reading, const LiveTexts& texts)
{
    RowWidgets& widgets = this->widgets(row);
    if (widgets.gauge)
        widgets.gauge->SetValue(reading);
    else
        widgets.bar->SetValue(reading);
    widgets.value->setText(texts.value);
    widgets.maximum->setText(texts.maximum);
    if (widgets.minimum)
        widgets.minimum->setText(texts.minimum);
}

void TForm1::btnResetMaxOilClick() { Tester->resetRunningValues(tester::functionRow(u"OIL_")); }
void TForm1::btnResetMaxMinM003Click() { Tester->resetRunningValues(tester::functionRow(u"M003")); }
void TForm1::btnResetMaxLossClick() { Tester->resetRunningValues(tester::functionRow(u"LOSS")); }
void TForm1::btnResetMaxVacuumClick() { Tester->resetRunningValues(tester::functionRow(u"VACU")); }
void TForm1::btnResetFuelClick() { Tester->resetRunningValues(tester::functionRow(u"FUEL")); }
void TForm1::btnResetAdblueClick() { Tester->resetRunningValues(tester::functionRow(u"ADBL")); }
void TForm1::btnResetCoolingClick() { Tester->resetRunningValues(tester::functionRow(u"COOL")); }
void TForm1::btnResetM300Click() { Tester->resetRunningValues(tester::functionRow(u"M300")); }
void TForm1::btnResetM2K_Click() { Tester->resetRunningValues(tester::functionRow(u"M2K_")); }
void TForm1::btnResetCRHPClick() { Tester->resetRunningValues(tester::functionRow(u"CRHP")); }
void TForm1::btnResetFSIClick() { Tester->resetRunningValues(tester::functionRow(u"HPPE")); }
void TForm1::btnResetParticleClick() { Tester->resetRunningValues(tester::functionRow(u"PART")); }
