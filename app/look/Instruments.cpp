/*
 * Builds a screen's instrument from its row of the screen table. A gauge gets its scale,
 * direction, ticks, caption and colour ranges, a lighter caption when the row asks for one, and
 * its named hands. A bar gets its scale, its bands in discrete or gradient mode, and its start
 * value. Each widget is created under parent and returned unplaced, so the caller sets its
 * geometry.
 */
#include "look/Instruments.h"

#include "instruments/AngularGauge.h"
#include "instruments/SegmentedBar.h"
#include "look/ScreenLook.h"

namespace look {

instruments::AngularGauge* makeGauge(const Instrument& instrument, QWidget* parent)
{
    auto* gauge = new instruments::AngularGauge(parent);
    gauge->setObjectName(QString::fromLatin1(instrument.name));
    gauge->setScale(instrument.minimum, instrument.maximum);
    gauge->setReversed(instrument.reversed);
    gauge->setMajorTickCount(instrument.majorTicks);
    gauge->setMinorTickCount(4);
    gauge->setCaption(QString::fromLatin1(instrument.caption));
    QList<instruments::ColorRange> ranges;
    for (const Arc& arc : instrument.arcs)
        ranges.append({arc.fraction, colourOf(arc.colour)});
    gauge->setRanges(ranges);
    if (instrument.regularCaption) {
        QFont font = gauge->captionFont();
        font.setBold(false);
        // The caption shrinks by one pixel or one point, depending on which size the font was
        // given in, since pixelSize() is not positive for point-sized fonts.
        if (font.pixelSize() > 0)
            font.setPixelSize(font.pixelSize() - 1);
        else
            font.setPointSizeF(font.pointSizeF() - 1);
        gauge->setCaptionFont(font);
    }
    if (instrument.peakHand)
        gauge->addPeakHand(QString::fromLatin1(instrument.peakHand), 2000);
    if (instrument.externalHand)
        gauge->addExternalHand(QString::fromLatin1(instrument.externalHand));
    return gauge;
}

instruments::SegmentedBar* makeBar(const Instrument& instrument, QWidget* parent)
{
    auto* bar = new instruments::SegmentedBar(parent);
    bar->setObjectName(QString::fromLatin1(instrument.name));
    bar->setScale(instrument.minimum, instrument.maximum);
    QList<instruments::ColorBand> bands;
    for (const Band& band : instrument.bands)
        bands.append({colourOf(band.colour), band.share});
    bar->setBands(bands, instrument.discreteBands ? instruments::SegmentedBar::BandMode::Discrete
                                                  : instruments::SegmentedBar::BandMode::Gradient);
    bar->SetValue(instrument.startValue);
    return bar;
}

} // namespace look
