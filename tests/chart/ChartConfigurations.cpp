/*
 * Builds the two chart set-ups used by the chart tests and fills their series with a reply's bars.
 * The compression chart has a fixed vertical axis from 0 to 5 with pixel margins and a horizontal
 * axis whose maximum is rounded to a step; saved-test charts keep the default axes. Both fill
 * functions clear the series first, so calling them again replaces the bars.
 */
#include "ChartConfigurations.h"

namespace chartfixtures {

namespace {

// A pixel size keeps the font's height independent of the screen's resolution.
QFont boldPixels(int pixels)
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

std::unique_ptr<chart::BarChart> compressionChart()
{
    auto chart = std::make_unique<chart::BarChart>();
    chart->setObjectName(QStringLiteral("chart1"));
    chart->series()->setObjectName(QStringLiteral("Series1"));
    chart->resize(409, 217);
    chart->setTitle(QStringLiteral("Engine compression"));
    chart->setTitleFont(boldPixels(15));
    chart->setFontFamily(QStringLiteral("Arial"));
    chart->setBarThickness(0.6);
    chart->setMarksConnected(false);

    chart::AxisSettings vertical;
    vertical.automatic = false;
    vertical.minimum = 0;
    // The range 0 to 5 with step 1 gives one whole-number position to each of six cylinder slots.
    vertical.maximum = 5;
    vertical.step = 1;
    vertical.labelFont = boldPixels(13);
    vertical.marginBelowPx = 11;
    vertical.marginAbovePx = 10;
    chart->setVerticalAxis(vertical);

    chart::AxisSettings horizontal;
    horizontal.step = 1;
    horizontal.roundMaximumToStep = true;
    horizontal.labelFont = boldPixels(12);
    chart->setHorizontalAxis(horizontal);
    return chart;
}

std::unique_ptr<chart::BarChart> savedChart(const QString& title)
{
    auto chart = std::make_unique<chart::BarChart>();
    chart->resize(285, 177);
    chart->setTitle(title);
    chart->setFontFamily(QStringLiteral("Arial"));
    chart->setBarThickness(0.7);
    chart->setMarksConnected(true);
    return chart;
}

// Bars are added from the last cylinder down, so for six values index 0 is "Cyl # 6" and index 5
// is "Cyl # 1"; an empty list only clears the series.
void addCylinders(chart::BarChart& chart, const QList<double>& cylinderValues)
{
    chart.series()->Clear();
    for (int n = int(cylinderValues.size()); n >= 1; --n)
        chart.series()->AddBar(cylinderValues[n - 1], QStringLiteral("Cyl # %1").arg(n));
}

// The pressure goes in first, at index 0 and the lowest slot, with its maximum above it.
void addPressures(chart::BarChart& chart, double value, double maximum)
{
    chart.series()->Clear();
    chart.series()->AddBar(value, QStringLiteral("Pressure "));
    chart.series()->AddBar(maximum, QStringLiteral("Max. Pressure "));
}

} // namespace chartfixtures
