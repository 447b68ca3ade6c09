#pragma once

#include "chart/BarChart.h"

#include <QList>

#include <memory>

// The main window's charts, built by the program's own code, for tests to fill and draw.
namespace chartfixtures {

// chart1, the compression chart.
std::unique_ptr<chart::BarChart> compressionChart();
// The hidden chart of the saved test of `code` ("SFUE" ...).
std::unique_ptr<chart::BarChart> savedChart(const char* code);

// A compression reply's bars, for cylinders 1 to 6 (six values).
void addCylinders(chart::BarChart& chart, const QList<double>& cylinderValues);
// A saved-test reply's two bars, in place of those the chart had.
void addPressures(chart::BarChart& chart, double value, double maximum);

} // namespace chartfixtures
