#pragma once

#include "look/ScreenTable.h"

#include <QRect>
#include <Qt>

class QWidget;

namespace instruments {
class AngularGauge;
class SegmentedBar;
}

// The instruments of the twelve live screens, as the main window shows them.
namespace look {

// Where a live screen of a layout puts its instrument, labels and reset button.
struct LiveLook {
    QRect instrument;
    int fontHeight;
    Qt::Alignment align;
    QRect value, maximum, minimum; // an empty minimum: the layout has none
    QRect reset;
};
const LiveLook& liveLook(LiveLayout layout);

// The instrument of a live row at its place on its screen, a child of `screen` (owned by the
// caller when `screen` is null): a gauge, or a bar when the row's instrument has bands. Main
// thread only.
instruments::AngularGauge* makeLiveGauge(const tester::FunctionRow& row, QWidget* screen);
instruments::SegmentedBar* makeLiveBar(const tester::FunctionRow& row, QWidget* screen);

} // namespace look
