#pragma once

#include "BarChart.h"

#include <QList>
#include <memory>

// The main window's two kinds of chart, set up as the program sets them up.
namespace chartfixtures {

// chart1: the compression chart, six fixed slots, marks without lines.
std::unique_ptr<chart::BarChart> compressionChart();
// Chart2 to Chart7: the saved-test charts, automatic axes, marks with lines.
std::unique_ptr<chart::BarChart> savedChart(const QString& title);

// A compression reply's bars: cylinders 6 down to 1, values given for cylinders 1 to 6.
void addCylinders(chart::BarChart& chart, const QList<double>& cylinderValues);
// A saved-test reply's two bars.
void addPressures(chart::BarChart& chart, double value, double maximum);

} // namespace chartfixtures
