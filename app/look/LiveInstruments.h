#pragma once

#include "AngularGauge.h"
#include "SegmentedBar.h"

#include <QString>

#include <cstddef>

class QWidget;

// The instruments of the twelve live screens, as the main window shows them.
namespace look {

struct LiveInstrument {
    const char* code; // the function code of its screen
    const char* name; // the objectName
    bool bar;         // a segmented bar; otherwise a dial gauge
    const char* caption;
    double minimum, maximum;
    int majorTicks;
    bool reversed;
    const char* peakHand; // none on the -1 to 3 bar gauge and on the bars
};

inline constexpr std::size_t kLiveScreenCount = 12;
// In the order of the screens.
extern const LiveInstrument kLiveInstruments[kLiveScreenCount];

// The row of `code`; an unknown code is a fault of the caller and throws std::logic_error.
const LiveInstrument& liveInstrument(const QString& code);

// The instrument at its place on its screen, a child of `screen` (owned by the caller when
// `screen` is null). Main thread only.
instruments::AngularGauge* makeLiveGauge(const LiveInstrument& row, QWidget* screen);
instruments::SegmentedBar* makeLiveBar(const LiveInstrument& row, QWidget* screen);

} // namespace look
