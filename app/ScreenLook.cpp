/*
 * Builds the widgets the screens share from the function table. Reading labels get Tahoma in the
 * screens' blue, and gauges and segmented bars are set up from a tester::Instrument row, with each
 * table colour turned into a QColor.
 */
#include "ScreenLook.h"

#include <QLabel>

namespace look {

namespace {
QColor colourOf(const tester::Rgb& rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}
} // namespace

QLabel* makeLabel(QWidget* parent, const char* name, const char* text, int pixelHeight, Qt::Alignment align,
                  const QRect& geometry)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelHeight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kLabelBlue);
    label->setPalette(palette);
    // Vertical centring is always added to the caller's horizontal alignment.
    label->setAlignment(align | Qt::AlignVCenter);
    label->setGeometry(geometry);
    return label;
}

void setUpGauge(instruments::AngularGauge& gauge, const tester::Instrument& instrument)
{
    gauge.setObjectName(QString::fromLatin1(instrument.name));
    gauge.setScale(instrument.minimum, instrument.maximum);
    gauge.setReversed(instrument.reversed);
    gauge.setMajorTickCount(instrument.majorTicks);
    gauge.setMinorTickCount(4);
    gauge.setCaption(QString::fromLatin1(instrument.caption));
    QList<instruments::ColorRange> ranges;
    for (const tester::Arc& arc : instrument.arcs)
        ranges.append({arc.fraction, colourOf(arc.colour)});
    gauge.setRanges(ranges);
    if (instrument.regularCaption) {
        QFont font = gauge.captionFont();
        font.setBold(false);
        // pixelSize() is -1 when the font was sized in points, so the caption shrinks by one unit
        // in whichever measure it carries; a 12 px caption becomes 11 px.
        if (font.pixelSize() > 0)
            font.setPixelSize(font.pixelSize() - 1);
        else
            font.setPointSizeF(font.pointSizeF() - 1);
        gauge.setCaptionFont(font);
    }
    // Hands are added only for rows that name them, so a null name adds none.
    if (instrument.peakHand)
        gauge.addPeakHand(QString::fromLatin1(instrument.peakHand), 2000);
    if (instrument.externalHand)
        gauge.addExternalHand(QString::fromLatin1(instrument.externalHand));
}

void setUpBar(instruments::SegmentedBar& bar, const tester::Instrument& instrument)
{
    bar.setObjectName(QString::fromLatin1(instrument.name));
    bar.setScale(instrument.minimum, instrument.maximum);
    QList<instruments::ColorBand> bands;
    for (const tester::Band& band : instrument.bands)
        bands.append({colourOf(band.colour), band.share});
    // discreteBands chooses the Discrete band mode, otherwise Gradient; the bar then starts at the
    // row's startValue.
    bar.setBands(bands, instrument.discreteBands ? instruments::SegmentedBar::BandMode::Discrete
                                                 : instruments::SegmentedBar::BandMode::Gradient);
    bar.SetValue(instrument.startValue);
}

} // namespace look
