#pragma once

#include "look/ScreenTable.h"

#include <array>

class QWidget;

namespace instruments {
class AngularGauge;
}
namespace chart {
class BarChart;
}

// The gauges and charts of the six saved-test screens and the compression chart, as the main
// window shows them and draws them into its reports. Each a child of `parent` (owned by the
// caller when `parent` is null). Main thread only.
namespace look {

// The gauge of a saved row at its place on its screen.
instruments::AngularGauge* makeSavedGauge(const tester::FunctionRow& row, QWidget* parent);
// The chart of a saved row at the size the report draws it from; the caller decides whether it
// shows.
chart::BarChart* makeSavedChart(const tester::FunctionRow& row, QWidget* parent);
// The chart of the compression row, at its place on its screen.
chart::BarChart* makeCompressionChart(const tester::FunctionRow& row, QWidget* parent);

// The labels of a saved test's two bars: the pressure in the lowest slot, its maximum above.
inline constexpr char kPressureBar[] = "Pressure ";
inline constexpr char kMaximumBar[] = "Max. Pressure ";
// The compression test's bars, cylinder 6 in the lowest slot up to cylinder 1 at the top;
// `cylinders` is in the order of the cylinders, 1 first.
void setCylinderBars(chart::BarChart& chart, const std::array<double, 6>& cylinders);

} // namespace look
