#pragma once

#include "look/ScreenTable.h"

class QWidget;

namespace instruments {
class AngularGauge;
class SegmentedBar;
}

// A screen's instrument as its row of the screen table gives it: scale, ticks, caption, colour
// arcs and hands of a gauge, or scale and bands of a segmented bar, each a child of `parent`
// (owned by the caller when `parent` is null) and not yet placed. Main thread only.
namespace look {

instruments::AngularGauge* makeGauge(const Instrument& instrument, QWidget* parent);
instruments::SegmentedBar* makeBar(const Instrument& instrument, QWidget* parent);

} // namespace look
