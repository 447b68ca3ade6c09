#include "SavedInstruments.h"

#include "ScreenLook.h"

namespace look {

const SavedInstrument kSavedInstruments[kSavedScreenCount] = {
    {"SADB", "GaugeAdblueSaved", "GaugeAdblueSavedMax", "AdBlue pressure", 30, 7, true, "Chart2", "Series2",
     "AdBlue pressure"},
    {"SFUE", "GaugeFuelSaved", "GaugeFuelSavedMax", "Fuel Pressure", 30, 7, false, "Chart3", "HorizBarSeries1",
     "Fuel pressure"},
    {"SCOO", "GaugeSavedCooling", "GaugeSavedCoolingMax", "Cooling pressure", 30, 7, true, "Chart4",
     "HorizBarSeries2", "Cooling pressure"},
    {"SOIL", "GaugeSavedOil", "GaugeSavedOilMax", "Oil pressure", 30, 7, true, "Chart5", "HorizBarSeries3",
     "Oil pressure"},
    {"SHPD", "GaugeSavedHP", "GaugeSavedHPMax", "Common\r\nRail", 2000, 9, true, "Chart6", "HorizBarSeries4",
     "Common rail pressure"},
    {"SFSI", "GaugeSavedFsi", "GaugeSavedFsiMax", "High Pressure\r\nPetrol", 300, 7, true, "Chart7",
     "HorizBarSeries5", "FSI pressure"},
};

namespace {

QFont boldPixelFont(int pixelHeight)
{
    QFont font(kReportFamily);
    font.setPixelSize(pixelHeight);
    font.setBold(true);
    return font;
}

} // namespace

const SavedInstrument& savedInstrument(const QString& code)
{
    return rowFor(kSavedInstruments, code);
}

instruments::AngularGauge* makeSavedGauge(const SavedInstrument& row, QWidget* parent)
{
    const QString code = QString::fromLatin1(row.code);
    auto* gauge = new instruments::AngularGauge(parent);
    gauge->setObjectName(QString::fromLatin1(row.gauge));
    gauge->setGeometry(62, 18, 223, 233);
    gauge->setScale(0, row.maximum);
    gauge->setMajorTickCount(row.majorTicks);
    gauge->setMinorTickCount(4);
    gauge->setCaption(QString::fromLatin1(row.caption));
    if (code == QLatin1String("SADB"))
        gauge->setRanges({{0.134, kYellow}, {0.066, kGreen}, {0.8, kRed}});
    else if (code == QLatin1String("SHPD"))
        gauge->setRanges(commonRailArcs());
    if (code == QLatin1String("SFSI")) {
        QFont font = gauge->captionFont();
        font.setBold(false);
        if (font.pixelSize() > 0)
            font.setPixelSize(font.pixelSize() - 1);
        else
            font.setPointSizeF(font.pointSizeF() - 1);
        gauge->setCaptionFont(font);
    }
    if (row.peakHand)
        gauge->addPeakHand(QString::fromLatin1(row.gauge) + QStringLiteral("Peak"), 2000);
    gauge->addExternalHand(QString::fromLatin1(row.maxHand));
    return gauge;
}

chart::BarChart* makeSavedChart(const SavedInstrument& row, QWidget* parent)
{
    auto* chart = new chart::BarChart(parent);
    chart->setObjectName(QString::fromLatin1(row.chart));
    chart->series()->setObjectName(QString::fromLatin1(row.series));
    chart->resize(285, 177);
    chart->setTitle(QString::fromLatin1(row.chartTitle));
    chart->setFontFamily(kReportFamily);
    chart->setView3D(true);
    chart->setBarThickness(0.7);
    chart->setMarksConnected(true);
    return chart;
}

chart::BarChart* makeCompressionChart(QWidget* parent)
{
    auto* chart = new chart::BarChart(parent);
    chart->setObjectName(QStringLiteral("chart1"));
    chart->series()->setObjectName(QStringLiteral("Series1"));
    chart->setGeometry(75, 15, 409, 217);
    chart->setTitle(QStringLiteral("Engine compression"));
    chart->setTitleFont(boldPixelFont(15));
    chart->setFontFamily(kReportFamily);
    chart->setView3D(true);
    chart->setBarThickness(0.6);
    chart->setMarksConnected(false);
    chart::AxisSettings slotAxis;
    slotAxis.automatic = false;
    slotAxis.minimum = 0;
    slotAxis.maximum = 5;
    slotAxis.step = 1;
    slotAxis.labelFont = boldPixelFont(13);
    slotAxis.marginBelowPx = 11;
    slotAxis.marginAbovePx = 10;
    chart->setVerticalAxis(slotAxis);
    chart::AxisSettings values;
    values.automatic = true;
    values.step = 1;
    values.roundMaximumToStep = true;
    values.labelFont = boldPixelFont(12);
    chart->setHorizontalAxis(values);
    return chart;
}

void setCylinderBars(chart::BarChart& chart, const std::array<double, 6>& cylinders)
{
    chart.series()->Clear();
    for (int n = 6; n >= 1; --n)
        chart.series()->AddBar(cylinders[std::size_t(n - 1)], QStringLiteral("Cyl # %1").arg(n));
}

} // namespace look
