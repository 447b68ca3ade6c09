/*
 * Builds the saved screens' gauges and charts from the screen table. Each maker finds the row's
 * ScreenRow through screenRow, which throws std::out_of_range for a row without a screen, then
 * sets names, place or size and look. makeChart sets only the two object names; the saved and
 * compression makers add title, font family, 3D view and bar thickness. setCylinderBars fills a
 * compression chart's series once the chart exists.
 */
#include "look/SavedInstruments.h"

#include "chart/BarChart.h"
#include "instruments/AngularGauge.h"
#include "look/Instruments.h"
#include "look/ScreenLook.h"

namespace look {

namespace {

// Sized in pixels rather than points, so the size does not follow the screen's dots per inch.
QFont boldPixelFont(int pixelHeight)
{
    QFont font(kReportFamily);
    font.setPixelSize(pixelHeight);
    font.setBold(true);
    return font;
}

// Names the chart and its series from the row's Chart entry; every other setting is left to the
// caller.
chart::BarChart* makeChart(const Chart& settings, QWidget* parent)
{
    auto* chart = new chart::BarChart(parent);
    chart->setObjectName(QString::fromLatin1(settings.name));
    chart->series()->setObjectName(QString::fromLatin1(settings.series));
    return chart;
}

} // namespace

instruments::AngularGauge* makeSavedGauge(const tester::FunctionRow& row, QWidget* parent)
{
    auto* gauge = makeGauge(screenRow(row).instrument, parent);
    gauge->setGeometry(62, 18, 223, 233);
    return gauge;
}

chart::BarChart* makeSavedChart(const tester::FunctionRow& row, QWidget* parent)
{
    const Chart& settings = screenRow(row).saved.chart;
    auto* chart = makeChart(settings, parent);
    chart->resize(285, 177);
    chart->setTitle(QString::fromLatin1(settings.title));
    chart->setFontFamily(kReportFamily);
    chart->setView3D(true);
    chart->setBarThickness(0.7);
    chart->setMarksConnected(true);
    return chart;
}

chart::BarChart* makeCompressionChart(const tester::FunctionRow& row, QWidget* parent)
{
    const Chart& settings = screenRow(row).saved.chart;
    auto* chart = makeChart(settings, parent);
    chart->setGeometry(75, 15, 409, 217);
    chart->setTitle(QString::fromLatin1(settings.title));
    chart->setTitleFont(boldPixelFont(15));
    chart->setFontFamily(kReportFamily);
    chart->setView3D(true);
    chart->setBarThickness(0.6);
    chart->setMarksConnected(false);
    // The six cylinder slots sit on a fixed scale of 0 to 5 in steps of 1, one step per cylinder.
    chart::AxisSettings slotAxis;
    slotAxis.automatic = false;
    slotAxis.minimum = 0;
    slotAxis.maximum = 5;
    slotAxis.step = 1;
    slotAxis.labelFont = boldPixelFont(13);
    slotAxis.marginBelowPx = 11;
    slotAxis.marginAbovePx = 10;
    chart->setVerticalAxis(slotAxis);
    // The value axis follows the data, its maximum rounded up to a whole step.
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
    // Cleared first, so a repeated call replaces the six bars instead of adding six more.
    chart.series()->Clear();
    // Going from 6 down puts cylinders[5], "Cyl # 6", in the lowest slot and cylinders[0], "Cyl #
    // 1", at the top.
    for (int n = 6; n >= 1; --n)
        chart.series()->AddBar(cylinders[std::size_t(n - 1)], QStringLiteral("Cyl # %1").arg(n));
}

} // namespace look
