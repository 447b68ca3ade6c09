#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

namespace instruments {

class AngularGauge;

// The hands of a dial, in the order they are drawn: the program's maximum, the peak, the
// reading on top.
enum class Hand { Maximum, Peak, Main };

// Where each part of a dial lies. The dial is laid out in a nominal box of 223 x 233 units,
// the gauge's own size, and `toTarget` maps that box, kept square-scaled and centred, onto the
// target rectangle, so a dial drawn larger (a report) scales as a whole, fonts included.
// The caption and the labels of the scale's two ends lie where no hand ever reaches: in the
// part of the face below the hub that the scale leaves free, beyond the hands' tails.
class DialLayout {
public:
    struct TickLabel {
        QString text;
        QRectF rect;    // nominal units
    };

    DialLayout(const AngularGauge& gauge, const QRectF& target);

    // Radii as fractions of the bezel's outer radius.
    static constexpr double kBezelInner = 0.915;
    static constexpr double kScaleOuter = 0.845;
    static constexpr double kArcInner = 0.775;
    static constexpr double kMajorInner = 0.735;
    static constexpr double kMinorInner = 0.79;
    static constexpr double kHubRadius = 0.075;

    QTransform toTarget;
    QPointF centre;     // nominal units
    double radius = 0;  // bezel outer radius, nominal units

    // The point at `radius` fraction `r` in direction `angleDeg` (0 = three o'clock,
    // anticlockwise positive), nominal units.
    QPointF pointAt(double angleDeg, double r) const;

    // The outline of `hand` pointing at `angleDeg`, nominal units: all that the hand paints.
    QPolygonF handOutline(Hand hand, double angleDeg) const;
    // The tip of `hand` pointing at `angleDeg`.
    QPointF handTip(Hand hand, double angleDeg) const;

    QFont labelFont;
    QList<TickLabel> labels;    // one per major tick, minimum first
    QFont captionFont;
    QStringList captionLines;
    QList<QRectF> captionRects; // one per line, nominal units

private:
    void placeLabels(const AngularGauge& gauge);
    void moveEndLabelsClear(const AngularGauge& gauge);
    void placeCaption(const AngularGauge& gauge);
    // True when no hand at any value comes near `rect`.
    bool clearOfHands(const QRectF& rect) const;

    // The hands sweep from one end of the scale to the other over the top; the wedge below
    // the hub, from `freeFrom_` anticlockwise to `freeTo_` degrees, is theirs to leave free.
    double freeFrom_ = 0;
    double freeTo_ = 0;
};

} // namespace instruments
