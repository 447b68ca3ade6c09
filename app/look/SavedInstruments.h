#pragma once

#include "AngularGauge.h"
#include "BarChart.h"

#include <QString>

#include <array>
#include <cstddef>

class QWidget;

// The gauges and charts of the six saved-test screens and the compression chart, as the main
// window shows them and draws them into its reports.
namespace look {

struct SavedInstrument {
    const char* code;  // the function code of its screen
    const char* gauge; // the gauge's objectName
    const char* maxHand;
    const char* caption;
    double maximum;    // the scale starts at 0
    int majorTicks;
    bool peakHand;
    const char* chart; // the hidden chart drawn into the report
    const char* series;
    const char* chartTitle;
};

inline constexpr std::size_t kSavedScreenCount = 6;
// In the order of the screens.
extern const SavedInstrument kSavedInstruments[kSavedScreenCount];

// The row of `code`; an unknown code is a fault of the caller and throws std::logic_error.
const SavedInstrument& savedInstrument(const QString& code);

// Each a child of `parent` (owned by the caller when `parent` is null). Main thread only.
// The gauge at its place on its screen.
instruments::AngularGauge* makeSavedGauge(const SavedInstrument& row, QWidget* parent);
// The chart at the size the report draws it from; the caller decides whether it shows.
chart::BarChart* makeSavedChart(const SavedInstrument& row, QWidget* parent);
// chart1, at its place on the compression screen.
chart::BarChart* makeCompressionChart(QWidget* parent);

// The labels of a saved test's two bars: the pressure in the lowest slot, its maximum above.
inline constexpr char kPressureBar[] = "Pressure ";
inline constexpr char kMaximumBar[] = "Max. Pressure ";
// The compression test's bars, cylinder 6 in the lowest slot up to cylinder 1 at the top;
// `cylinders` is in the order of the cylinders, 1 first.
void setCylinderBars(chart::BarChart& chart, const std::array<double, 6>& cylinders);

} // namespace look
