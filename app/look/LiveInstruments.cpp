/*
 * Maps each live layout to fixed geometry on its screen and places a row's gauge or bar there. The
 * row's screen-table entry supplies the instrument and the layout, makeGauge or makeBar builds the
 * widget, and liveLook gives its rectangle.
 */
#include "look/LiveInstruments.h"

#include "instruments/AngularGauge.h"
#include "instruments/SegmentedBar.h"
#include "look/Instruments.h"

namespace look {

const LiveLook& liveLook(LiveLayout layout)
{
    // Each look is built once on the first call and returned by reference, so callers may keep the
    // reference.
    static const LiveLook gauge{QRect(12, 16, 223, 233), 37, Qt::AlignRight, QRect(240, 58, 236, 45),
                                QRect(240, 114, 236, 45), QRect(), QRect(351, 180, 125, 28)};
    static const LiveLook gaugeWithMinimum{QRect(12, 16, 223, 233), 35, Qt::AlignRight,
                                           QRect(240, 36, 236, 45), QRect(240, 84, 236, 45),
                                           QRect(240, 132, 236, 45), QRect(346, 190, 130, 28)};
    // (489 - 233) / 2 = 128 puts both 233-wide label boxes at x 128, matching the centred
    // alignment of this layout.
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
    // Gauge, and any value not listed, falls through to the plain gauge look.
    case LiveLayout::Gauge:
        break;
    }
    return gauge;
}

instruments::AngularGauge* makeLiveGauge(const tester::FunctionRow& row, QWidget* screen)
{
    const ScreenRow& look = screenRow(row);
    auto* gauge = makeGauge(look.instrument, screen);
    gauge->setGeometry(liveLook(look.live.layout).instrument);
    return gauge;
}

instruments::SegmentedBar* makeLiveBar(const tester::FunctionRow& row, QWidget* screen)
{
    const ScreenRow& look = screenRow(row);
    auto* bar = makeBar(look.instrument, screen);
    bar->setGeometry(liveLook(look.live.layout).instrument);
    return bar;
}

} // namespace look
