#include "LiveInstruments.h"

#include "ScreenLook.h"

namespace look {

const LiveInstrument kLiveInstruments[kLiveScreenCount] = {
    {"OIL_", "GaugeOil", false, "OIL Pressure", 0, 10, 11, false, "GaugeOilMaxHand"},
    {"M003", "GaugeM003", false, "Manometer", -1, 3, 9, false, nullptr},
    {"LOSS", "pbLoss", true, "", 0, 100, 0, false, nullptr},
    {"VACU", "GaugeVacuum", false, "Vacuum", 0, 1000, 11, true, "GaugeVacuumHandleMax"},
    {"FUEL", "GaugeFuel", false, "Fuel pressure", 0, 10, 11, false, "GaugeFuelHandleMax"},
    {"ADBL", "GaugeAdblue", false, "AdBlue pressure", 0, 30, 7, false, "GaugeAdblueHandleMax"},
    {"M300", "GaugeM300", false, "Manometer", 0, 300, 7, false, "GaugeM300HandleMax"},
    {"M2K_", "GaugeM2K_", false, "Manometer", 0, 2000, 9, false, "GaugeM2K_HandleMax"},
    {"CRHP", "GaugeCRHP", false, "High pressure\r\nDiesel", 0, 2000, 9, false, "GaugeCRHPHandleMax"},
    {"HPPE", "GaugeFSI", false, "High Pressure\r\nPetrol", 0, 300, 7, false, "ILGaugeMinMaxHandElement2"},
    {"COOL", "GaugeCooling", false, "Cooling pressure", 0, 30, 7, false, "GaugeCoolingHandleMax"},
    {"PART", "pbParticle", true, "", 0, 50, 0, false, nullptr},
};

namespace {

QList<instruments::ColorRange> arcsFor(const QString& code)
{
    if (code == QLatin1String("M003"))
        return {{0.25, kCrimson}, {0.75, kChartreuse}};
    if (code == QLatin1String("CRHP"))
        return commonRailArcs();
    return {};
}

} // namespace

const LiveInstrument& liveInstrument(const QString& code)
{
    return rowFor(kLiveInstruments, code);
}

instruments::AngularGauge* makeLiveGauge(const LiveInstrument& row, QWidget* screen)
{
    auto* gauge = new instruments::AngularGauge(screen);
    gauge->setObjectName(QString::fromLatin1(row.name));
    gauge->setGeometry(12, 16, 223, 233);
    gauge->setScale(row.minimum, row.maximum);
    gauge->setReversed(row.reversed);
    gauge->setMajorTickCount(row.majorTicks);
    gauge->setMinorTickCount(4);
    gauge->setCaption(QString::fromLatin1(row.caption));
    gauge->setRanges(arcsFor(QString::fromLatin1(row.code)));
    if (row.peakHand)
        gauge->addPeakHand(QString::fromLatin1(row.peakHand), 2000);
    return gauge;
}

instruments::SegmentedBar* makeLiveBar(const LiveInstrument& row, QWidget* screen)
{
    auto* bar = new instruments::SegmentedBar(screen);
    bar->setObjectName(QString::fromLatin1(row.name));
    bar->setScale(row.minimum, row.maximum);
    if (QLatin1String(row.code) == QLatin1String("LOSS")) {
        bar->setGeometry(28, 30, 433, 49);
        bar->setBands({{kGreen, 10}, {kDarkGreen, 30}, {kYellow, 30}, {kRed, 30}},
                      instruments::SegmentedBar::BandMode::Gradient);
        bar->SetValue(100);
    } else {
        bar->setGeometry(28, 50, 433, 49);
        bar->setBands({{kGreen, 15}, {kDarkOrange, 10}, {kRed, 25}}, instruments::SegmentedBar::BandMode::Discrete);
        bar->SetValue(40);
    }
    return bar;
}

} // namespace look
