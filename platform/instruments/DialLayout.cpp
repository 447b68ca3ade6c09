#include "instruments/DialLayout.h"

#include "instruments/AngularGauge.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace instruments {

namespace {

constexpr double kNominalWidth = 223;
constexpr double kNominalHeight = 233;
constexpr int kLabelPixelSize = 13;
constexpr int kSmallestPixelSize = 7;
constexpr double kLabelGap = 2.5;       // between labels, and between a label and the ticks
constexpr double kHandGap = 1.5;        // between a hand's edge and a text, antialiasing included
constexpr double kRotationStep = 0.5;   // degrees, when an end label moves clear of the hands
constexpr double kCaptionStep = 0.5;    // nominal units, when the caption looks for its place

// A hand: lengths as fractions of the radius, half widths in nominal units.
struct HandShape {
    double length;
    double tail;
    double baseHalf;    // at the hub
    double tipHalf;
    double tailHalf;
};

constexpr HandShape shapeOf(Hand hand)
{
    switch (hand) {
    case Hand::Maximum:
        return {0.82, 0.17, 2.0, 0.6, 1.6};
    case Hand::Peak:
        return {0.84, 0.12, 0.8, 0.8, 0.8};
    case Hand::Main:
        break;
    }
    return {0.80, 0.17, 3.25, 0.6, 2.6};
}

constexpr Hand kHands[] = {Hand::Maximum, Hand::Peak, Hand::Main};

QPointF direction(double angleDeg)
{
    const double a = angleDeg * std::numbers::pi / 180;
    return {std::cos(a), -std::sin(a)};
}

// How far a box of `size` reaches from its centre in the direction (cos a, -sin a).
double reach(const QSizeF& size, double angleDeg)
{
    const double a = angleDeg * std::numbers::pi / 180;
    return std::abs(std::cos(a)) * size.width() / 2 + std::abs(std::sin(a)) * size.height() / 2;
}

// An angle brought into (-180, 180].
double normalized(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    if (degrees > 180)
        degrees -= 360;
    if (degrees <= -180)
        degrees += 360;
    return degrees;
}

} // namespace

DialLayout::DialLayout(const AngularGauge& gauge, const QRectF& target)
{
    const double scale = std::min(target.width() / kNominalWidth, target.height() / kNominalHeight);
    toTarget.translate(target.center().x(), target.center().y());
    toTarget.scale(scale, scale);
    toTarget.translate(-kNominalWidth / 2, -kNominalHeight / 2);

    centre = QPointF(kNominalWidth / 2, kNominalHeight / 2);
    radius = std::min(kNominalWidth, kNominalHeight) / 2 - 1;

    const double minimumAngle = gauge.angleForValue(gauge.minimum());
    const double maximumAngle = gauge.angleForValue(gauge.maximum());
    freeFrom_ = std::max(minimumAngle, maximumAngle);
    freeTo_ = std::min(minimumAngle, maximumAngle) + 360;

    placeLabels(gauge);
    placeCaption(gauge);
}

QPointF DialLayout::pointAt(double angleDeg, double r) const
{
    return centre + direction(angleDeg) * (r * radius);
}

QPolygonF DialLayout::handOutline(Hand hand, double angleDeg) const
{
    const HandShape shape = shapeOf(hand);
    const QPointF u = direction(angleDeg);
    const QPointF n(-u.y(), u.x());
    const QPointF tip = centre + u * (shape.length * radius);
    const QPointF tail = centre - u * (shape.tail * radius);
    return QPolygonF({tip + n * shape.tipHalf, centre + n * shape.baseHalf, tail + n * shape.tailHalf,
                      tail - n * shape.tailHalf, centre - n * shape.baseHalf, tip - n * shape.tipHalf});
}

QPointF DialLayout::handTip(Hand hand, double angleDeg) const
{
    return pointAt(angleDeg, shapeOf(hand).length);
}

// Conservative: every hand is a needle through the hub that tapers towards its tip, so a box
// is clear when it lies beyond every tail and inside the free wedge by more than the widest
// hand's half width at the box's nearest point.
bool DialLayout::clearOfHands(const QRectF& rect) const
{
    const QPointF nearest(std::clamp(centre.x(), rect.left(), rect.right()),
                          std::clamp(centre.y(), rect.top(), rect.bottom()));
    const double distance = std::hypot(nearest.x() - centre.x(), nearest.y() - centre.y());
    double margin = 0;
    for (const Hand hand : kHands) {
        const HandShape shape = shapeOf(hand);
        const double tailReach = shape.tail * radius + shape.tailHalf + kHandGap;
        if (distance <= tailReach)
            return false;
        const double along = std::clamp(distance / (shape.length * radius), 0.0, 1.0);
        const double halfWidth = shape.baseHalf + (shape.tipHalf - shape.baseHalf) * along;
        margin = std::max(margin, halfWidth + kHandGap);
    }
    // Signed distance from the line through the hub at `angle`: positive anticlockwise of it.
    const auto side = [this](const QPointF& p, double angle) {
        const QPointF u = direction(angle);
        const QPointF d = p - centre;
        return -(u.x() * d.y() - u.y() * d.x());
    };
    for (const QPointF& corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
        if (side(corner, freeFrom_) < margin || side(corner, freeTo_) > -margin)
            return false;
    }
    return true;
}

// Each label sits just inside its major tick, those of the two ends then turned clear of the
// hands. The font shrinks until no two neighbouring labels touch, so long labels (0 to 2000)
// stay readable instead of running together.
void DialLayout::placeLabels(const AngularGauge& gauge)
{
    labelFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                           QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    labelFont.setStyleHint(QFont::SansSerif);
    const int count = gauge.majorTickCount();
    for (int pixels = kLabelPixelSize; pixels >= kSmallestPixelSize; --pixels) {
        labelFont.setPixelSize(pixels);
        const QFontMetricsF metrics(labelFont);
        labels.clear();
        for (int i = 0; i < count; ++i) {
            const QString text = gauge.majorTickLabel(i);
            // Tight box: digits have no descenders, so cap height keeps the label close.
            const QSizeF size(metrics.horizontalAdvance(text), metrics.capHeight() + 2);
            const double angle = gauge.angleForValue(gauge.majorTickValue(i));
            const double r = kMajorInner * radius - kLabelGap - reach(size, angle);
            QRectF rect(QPointF(), size);
            rect.moveCenter(pointAt(angle, r / radius));
            labels.append({text, rect});
        }
        moveEndLabelsClear(gauge);
        bool clear = true;
        for (int i = 1; i < labels.size() && clear; ++i) {
            const QRectF padded = labels[i].rect.adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap);
            clear = !padded.intersects(labels[i - 1].rect);
        }
        if (clear)
            return;
    }
}

// A hand resting at an end of the scale would lie on that end's label: the label turns about
// the hub, beyond its tick into the free wedge, until no hand can reach it.
void DialLayout::moveEndLabelsClear(const AngularGauge& gauge)
{
    if (labels.isEmpty())
        return;
    const double middle = (freeFrom_ + freeTo_) / 2;
    for (const qsizetype i : {qsizetype(0), labels.size() - 1}) {
        TickLabel& label = labels[i];
        const double angle = gauge.angleForValue(gauge.majorTickValue(int(i)));
        const QPointF offset = label.rect.center() - centre;
        const double r = std::hypot(offset.x(), offset.y()) / radius;
        const double toMiddle = normalized(middle - angle);
        const double step = toMiddle > 0 ? kRotationStep : -kRotationStep;
        for (double turn = 0; std::abs(turn) <= std::abs(toMiddle) && !clearOfHands(label.rect); turn += step)
            label.rect.moveCenter(pointAt(angle + turn, r));
    }
}

// The caption stands in the free wedge below the hub, as high as it fits: clear of every hand,
// of the end labels and inside the face. A caption too wide for the wedge gets a smaller font.
void DialLayout::placeCaption(const AngularGauge& gauge)
{
    captionFont = gauge.captionFont();
    if (gauge.caption().isEmpty())
        return;
    captionLines = gauge.caption().split(QStringLiteral("\r\n"));
    const double face = kBezelInner * radius - kLabelGap;
    const auto insideFace = [&](const QRectF& rect) {
        for (const QPointF& corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
            if (std::hypot(corner.x() - centre.x(), corner.y() - centre.y()) > face)
                return false;
        }
        return true;
    };
    const auto fits = [&](const QRectF& line) {
        return insideFace(line) && clearOfHands(line)
            && std::none_of(labels.begin(), labels.end(), [&](const TickLabel& label) {
                   return label.rect.adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap).intersects(line);
               });
    };
    const auto lay = [&](const QFontMetricsF& metrics, double top) {
        captionRects.clear();
        for (int i = 0; i < captionLines.size(); ++i) {
            const double width = metrics.horizontalAdvance(captionLines[i]) + 4;
            captionRects.append(QRectF(centre.x() - width / 2, top + i * metrics.height(), width, metrics.height()));
        }
    };
    const int pixels = captionFont.pixelSize() > 0 ? captionFont.pixelSize() : kLabelPixelSize;
    for (int size = pixels; size >= kSmallestPixelSize; --size) {
        captionFont.setPixelSize(size);
        const QFontMetricsF metrics(captionFont);
        for (double top = centre.y(); top + captionLines.size() * metrics.height() <= centre.y() + face;
             top += kCaptionStep) {
            lay(metrics, top);
            if (std::all_of(captionRects.begin(), captionRects.end(), fits))
                return;
        }
    }
    // No room anywhere (a caption of many lines): the smallest font below the hub.
    lay(QFontMetricsF(captionFont), centre.y() + 0.27 * radius);
}

} // namespace instruments
