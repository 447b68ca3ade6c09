#pragma once

#include "instruments/DialLayout.h"

#include <QColor>

class QPainter;

namespace instruments {

class AngularGauge;

// Draws one dial from its layout: bezel, face, colour arcs, ticks, labels, caption, hands.
// Each call leaves the painter's state as it found it.
class DialPainter {
public:
    DialPainter(const AngularGauge& gauge, const DialLayout& layout);
    // The whole instrument.
    void paint(QPainter& painter) const;
    // What stays under the hands: bezel, face, arcs, ticks, labels, caption.
    void paintDial(QPainter& painter) const;
    // The hands, the reading's on top.
    void paintHands(QPainter& painter) const;
    // The hub over the hands.
    void paintHub(QPainter& painter) const;
    // Where the hub lies in the target.
    QRectF hubRect() const;

private:
    void begin(QPainter& painter) const;
    void paintBezel(QPainter& painter) const;
    void paintRanges(QPainter& painter) const;
    void paintTicks(QPainter& painter) const;
    void paintLabels(QPainter& painter) const;
    void paintCaption(QPainter& painter) const;
    void paintHand(QPainter& painter, Hand hand, double value, const QColor& color) const;

    const AngularGauge& gauge_;
    const DialLayout& layout_;
};

} // namespace instruments
