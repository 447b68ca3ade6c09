// The twelve live screens: their instruments and labels, the live readings and the reset
// buttons.
#include "TForm1.h"

#include "instruments/AngularGauge.h"
#include "instruments/SegmentedBar.h"
#include "look/LiveInstruments.h"
#include "look/ScreenLook.h"
#include "look/ScreenTable.h"
#include "ui/GradientGroupBox.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

using tester::FunctionRow;

namespace {

// The scale of a bar written above its block row, which lies a few pixels inside its frame.
void addScaleLabels(QWidget* screen, const look::Instrument& bar, const QRect& place)
{
    // The block row starts 5 pixels in from each side, so ticks are spread over the width minus
    // 10.
    constexpr int inset = 5;
    // Ticks run from the truncated minimum up to the maximum, inclusive; scaleStep must be
    // positive for the loop to end.
    for (int tick = int(bar.minimum); tick <= int(bar.maximum); tick += bar.scaleStep) {
        // Each label's object name is the bar's scaleLabels prefix followed by the tick value.
        const QByteArray name = bar.scaleLabels + QByteArray::number(tick);
        const QByteArray caption = QByteArray::number(tick);
        // Example: minimum 0, maximum 100, step 20, place left 10, width 210. Tick 40 gives share
        // 0.4 and x = 10 + 5 + round(200 × 0.4) = 95, so its 40-pixel label spans 75 to 115.
        const double share = (tick - bar.minimum) / (bar.maximum - bar.minimum);
        const int x = place.left() + inset + int(std::lround((place.width() - 2.0 * inset) * share));
        look::makeLabel(screen, name.constData(), caption.constData(), 13, Qt::AlignHCenter,
                        QRect(x - 20, 28, 40, 18));
    }
}

} // namespace

void TForm1::createLiveScreen(const FunctionRow& row)
{
    const look::ScreenRow& settings = look::screenRow(row);
    const look::LiveWidgets& live = settings.live;
    const look::LiveLook& place = look::liveLook(live.layout);
    RowWidgets& widgets = this->widgets(row);
    QWidget* screen = widgets.screen;

    // A row with no bands gets an angular gauge; otherwise it gets a segmented bar.
    // showLiveReading uses the gauge when one is set and the bar otherwise.
    if (settings.instrument.bands.empty()) {
        widgets.gauge = look::makeLiveGauge(row, screen);
    } else {
        widgets.bar = look::makeLiveBar(row, screen);
        if (settings.instrument.scaleLabels)
            addScaleLabels(screen, settings.instrument, place.instrument);
    }

    widgets.value =
        look::makeLabel(screen, live.value.name, live.value.initial, place.fontHeight, place.align, place.value);
    widgets.maximum =
        look::makeLabel(screen, live.maximum.name, live.maximum.initial, place.fontHeight, place.align, place.maximum);
    // The minimum label is optional: a null name leaves widgets.minimum unset, and showLiveReading
    // then skips it.
    if (live.minimum.name)
        widgets.minimum = look::makeLabel(screen, live.minimum.name, live.minimum.initial, place.fontHeight,
                                          place.align, place.minimum);

    // Asks the controller to reset this row's running values.
    addButton(screen, live.reset, place.reset, [this, &row] { Tester->resetRunningValues(row); });
}

// Sets the instrument first, then the texts the caller has already formatted; the minimum text is
// ignored on screens without a minimum label.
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

// Each named handler resets one row, found by its four-character code, with the same call the
// reset button in createLiveScreen makes.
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
