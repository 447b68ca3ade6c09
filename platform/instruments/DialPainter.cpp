/*
 * Paints an angular gauge in three passes, dial, hands and hub, in the nominal units of a
 * DialLayout. Each pass opens with begin(), which saves the painter and stacks the layout's
 * transform onto the caller's, and closes with restore(), so the passes can run separately. Radii
 * come from the layout's fractions and angles from the gauge's angleForValue.
 */
#include "instruments/DialPainter.h"

#include "instruments/AngularGauge.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace instruments {

namespace {

// Near-black shared by the main hand, the scale line, the ticks and the labels.
const QColor kInk(25, 25, 28);

// Bounding square of a circle, as drawEllipse, drawArc and arc paths take it: centre (100, 100)
// with radius 10 gives (90, 90, 20, 20).
QRectF circleRect(const QPointF& centre, double radius)
{
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

} // namespace

DialPainter::DialPainter(const AngularGauge& gauge, const DialLayout& layout)
    : gauge_(gauge), layout_(layout)
{
}

// Saving first lets each pass's restore() undo both the hints and the transform; `true` combines
// toTarget with the caller's transform rather than replacing it.
void DialPainter::begin(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setTransform(layout_.toTarget, true);
}

void DialPainter::paint(QPainter& painter) const
{
    paintDial(painter);
    paintHands(painter);
    paintHub(painter);
}

void DialPainter::paintDial(QPainter& painter) const
{
    begin(painter);
    paintBezel(painter);
    paintRanges(painter);
    paintTicks(painter);
    paintLabels(painter);
    paintCaption(painter);
    painter.restore();
}

// The program's maximum hand and the peak hand lie under the main hand, so the reading
// itself is never hidden.
void DialPainter::paintHands(QPainter& painter) const
{
    begin(painter);
    // The external and peak hands are optional; a null pointer from the gauge skips that hand.
    if (const ExternalHand* external = gauge_.externalHand())
        paintHand(painter, Hand::Maximum, external->value(), external->color());
    if (const PeakHand* peak = gauge_.peakHand())
        paintHand(painter, Hand::Peak, peak->value(), peak->color());
    paintHand(painter, Hand::Main, gauge_.value(), kInk);
    painter.restore();
}

// A chrome ring with a raised inner lip around a white face, lit from the upper left.
void DialPainter::paintBezel(QPainter& painter) const
{
    const QPointF c = layout_.centre;
    const double r = layout_.radius;
    painter.setPen(Qt::NoPen);

    // The diagonal runs from light to dark starting at the upper left, which is what lights the
    // ring from there.
    QLinearGradient chrome(c + QPointF(-r, -r), c + QPointF(r, r));
    chrome.setColorAt(0, QColor(250, 250, 252));
    chrome.setColorAt(0.45, QColor(185, 188, 194));
    chrome.setColorAt(1, QColor(80, 82, 88));
    painter.setBrush(chrome);
    painter.setPen(QPen(QColor(105, 107, 112), 1.0));
    // Half of a stroke lies outside its path, so shrinking by half the 1-unit pen keeps the
    // outline within the bezel radius.
    painter.drawEllipse(circleRect(c, r - 0.5));
    painter.setPen(Qt::NoPen);

    QLinearGradient lip(c + QPointF(-r, -r), c + QPointF(r, r));
    lip.setColorAt(0, QColor(95, 97, 103));
    lip.setColorAt(1, QColor(235, 236, 240));
    painter.setBrush(lip);
    painter.drawEllipse(circleRect(c, r * 0.955));

    const double face = r * DialLayout::kBezelInner;
    // The gradient is centred above the middle and is wider than the face, so the face is white at
    // the top and greys only near its rim.
    QRadialGradient paper(c + QPointF(0, -0.3 * face), 1.3 * face);
    paper.setColorAt(0, QColor(255, 255, 255));
    paper.setColorAt(0.7, QColor(248, 248, 246));
    paper.setColorAt(1, QColor(222, 223, 220));
    painter.setBrush(paper);
    painter.setPen(QPen(QColor(60, 62, 66), 1.0));
    painter.drawEllipse(circleRect(c, face));
}

// Arcs laid end to end from the minimum, each a fraction of the whole scale.
void DialPainter::paintRanges(QPainter& painter) const
{
    const double outer = layout_.radius * DialLayout::kScaleOuter;
    const double inner = layout_.radius * DialLayout::kArcInner;
    const double span = gauge_.maximum() - gauge_.minimum();
    // Fraction of the scale already covered. Fractions 0.6, 0.3 and 0.3 on a scale of 0 to 100
    // give arcs 0–60, 60–90 and 90–100, the last cut short by the clamp to 1.
    double start = 0;
    painter.setPen(Qt::NoPen);
    for (const ColorRange& range : gauge_.ranges()) {
        const double end = std::min(1.0, start + range.fraction);
        // A range that does not reach past its start paints nothing.
        if (end > start) {
            const double a0 = gauge_.angleForValue(gauge_.minimum() + start * span);
            const double a1 = gauge_.angleForValue(gauge_.minimum() + end * span);
            // Outer arc from a0 to a1, a join to the inner circle, the inner arc back to a0, then
            // closed: a ring segment between the two radii.
            QPainterPath band;
            band.arcMoveTo(circleRect(layout_.centre, outer), a0);
            band.arcTo(circleRect(layout_.centre, outer), a0, a1 - a0);
            band.arcTo(circleRect(layout_.centre, inner), a1, a0 - a1);
            band.closeSubpath();
            painter.setBrush(range.color);
            painter.drawPath(band);
        }
        start = end;
    }
}

void DialPainter::paintTicks(QPainter& painter) const
{
    const double first = gauge_.angleForValue(gauge_.minimum());
    const double last = gauge_.angleForValue(gauge_.maximum());
    const double outer = layout_.radius * DialLayout::kScaleOuter;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(circleRect(layout_.centre, outer), int(std::lround(first * 16)),
                    int(std::lround((last - first) * 16)));

    const int majors = gauge_.majorTickCount();
    const int minors = gauge_.minorTickCount();
    const double step = (gauge_.maximum() - gauge_.minimum()) / (majors - 1);
    auto tick = [&](double value, double innerFraction) {
        const double angle = gauge_.angleForValue(value);
        painter.drawLine(layout_.pointAt(angle, innerFraction),
                         layout_.pointAt(angle, DialLayout::kScaleOuter));
    };
    painter.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::FlatCap));
    // Minors are spaced evenly inside each interval, with none past the last major: a step of 10
    // with 4 minors puts them 2, 4, 6 and 8 above each major. They are drawn first so the thicker
    // majors cover them.
    for (int i = 0; i + 1 < majors; ++i)
        for (int j = 1; j <= minors; ++j)
            tick(gauge_.majorTickValue(i) + j * step / (minors + 1), DialLayout::kMinorInner);
    painter.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < majors; ++i)
        tick(gauge_.majorTickValue(i), DialLayout::kMajorInner);
}

void DialPainter::paintLabels(QPainter& painter) const
{
    painter.setFont(layout_.labelFont);
    painter.setPen(kInk);
    // The layout has already placed the rectangles; TextDontClip lets text wider than its
    // rectangle still draw whole.
    for (const DialLayout::TickLabel& label : layout_.labels)
        painter.drawText(label.rect, Qt::AlignCenter | Qt::TextDontClip, label.text);
}

void DialPainter::paintCaption(QPainter& painter) const
{
    if (layout_.captionLines.isEmpty())
        return;
    painter.setFont(layout_.captionFont);
    painter.setPen(QColor(40, 40, 44));
    for (int i = 0; i < layout_.captionLines.size(); ++i)
        painter.drawText(layout_.captionRects[i], Qt::AlignCenter | Qt::TextDontClip, layout_.captionLines[i]);
}

// Opaque colours only: on screen the hands are painted at every reading, and the raster
// engine hands a translucent fill of a hand's size to its thread pool.
void DialPainter::paintHand(QPainter& painter, Hand hand, double value, const QColor& color) const
{
    // With no pen, the painted area is exactly the layout's outline for the hand.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(layout_.handOutline(hand, gauge_.angleForValue(value)));
}

QRectF DialPainter::hubRect() const
{
    return layout_.toTarget.mapRect(circleRect(layout_.centre, layout_.radius * DialLayout::kHubRadius));
}

void DialPainter::paintHub(QPainter& painter) const
{
    begin(painter);
    const QPointF c = layout_.centre;
    const double r = layout_.radius * DialLayout::kHubRadius;
    // The highlight sits up and left of centre like the bezel's light; a small lighter disc marks
    // the centre.
    QRadialGradient cap(c + QPointF(-0.35 * r, -0.35 * r), 1.4 * r);
    cap.setColorAt(0, QColor(130, 132, 138));
    cap.setColorAt(1, QColor(10, 10, 12));
    painter.setPen(Qt::NoPen);
    painter.setBrush(cap);
    painter.drawEllipse(circleRect(c, r));
    painter.setBrush(QColor(170, 172, 178));
    painter.drawEllipse(circleRect(c, 0.28 * r));
    painter.restore();
}

} // namespace instruments
