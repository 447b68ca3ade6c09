/*
 * Builds the program's charts through its own factory functions and hands them to tests as owned
 * pointers, then fills them with bars the same way the program does.
 */
#include "ProgramCharts.h"

#include "look/SavedInstruments.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace chartfixtures {

std::unique_ptr<chart::BarChart> compressionChart()
{
    // The function row of code COM1 picks the compression chart; no parent widget, so the pointer
    // alone owns it.
    return std::unique_ptr<chart::BarChart>(look::makeCompressionChart(tester::functionRow(u"COM1"), nullptr));
}

std::unique_ptr<chart::BarChart> savedChart(const char* code)
{
    return std::unique_ptr<chart::BarChart>(
        look::makeSavedChart(tester::functionRow(QString::fromLatin1(code)), nullptr));
}

void addCylinders(chart::BarChart& chart, const QList<double>& cylinderValues)
{
    std::array<double, 6> cylinders{};
    // Exactly six values are required, so the copy never writes past the fixed array.
    if (cylinderValues.size() != qsizetype(cylinders.size()))
        throw std::invalid_argument("a compression reply has six cylinders");
    std::copy(cylinderValues.begin(), cylinderValues.end(), cylinders.begin());
    look::setCylinderBars(chart, cylinders);
}

void addPressures(chart::BarChart& chart, double value, double maximum)
{
    // Cleared first, so the chart holds exactly two bars: the value, then the maximum.
    chart.series()->Clear();
    chart.series()->AddBar(value, QLatin1String(look::kPressureBar));
    chart.series()->AddBar(maximum, QLatin1String(look::kMaximumBar));
}

} // namespace chartfixtures
