#pragma once

#include "DialLayout.h"

#include <QColor>

class QPainter;

namespace instruments {

class AngularGauge;

// Draws one dial from its layout: bezel, face, colour arcs, ticks, labels, caption, hands.
class DialPainter {
public:
    DialPainter(const AngularGauge& gauge, const DialLayout& layout);
    void paint(QPainter& painter) const;

private:
    void paintBezel(QPainter& painter) const;
    void paintRanges(QPainter& painter) const;
    void paintTicks(QPainter& painter) const;
    void paintLabels(QPainter& painter) const;
    void paintCaption(QPainter& painter) const;
    void paintHands(QPainter& painter) const;
    void paintTaperedHand(QPainter& painter, double value, double length, double baseWidth,
                          const QColor& color) const;
    void paintHub(QPainter& painter) const;

    const AngularGauge& gauge_;
    const DialLayout& layout_;
};

} // namespace instruments
