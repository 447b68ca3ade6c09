#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

namespace instruments {

class AngularGauge;

// Where each part of a dial lies. The dial is laid out in a nominal box of 223 x 233 units,
// the gauge's own size, and `toTarget` maps that box, kept square-scaled and centred, onto the
// target rectangle, so a dial drawn larger (a report) scales as a whole, fonts included.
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
    static constexpr double kHandLength = 0.80;
    static constexpr double kHandTail = 0.17;
    static constexpr double kPeakLength = 0.84;
    static constexpr double kHubRadius = 0.075;

    QTransform toTarget;
    QPointF centre;     // nominal units
    double radius = 0;  // bezel outer radius, nominal units

    // The point at `radius` fraction `r` in direction `angleDeg` (0 = three o'clock,
    // anticlockwise positive), nominal units.
    QPointF pointAt(double angleDeg, double r) const;

    QFont labelFont;
    QList<TickLabel> labels;    // one per major tick, minimum first
    QFont captionFont;
    QStringList captionLines;
    QList<QRectF> captionRects; // one per line, nominal units

private:
    void placeLabels(const AngularGauge& gauge);
    void placeCaption(const AngularGauge& gauge);
};

} // namespace instruments
