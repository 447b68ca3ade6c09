#include "DialLayout.h"

#include "AngularGauge.h"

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
constexpr double kLabelGap = 2.5;      // between labels, and between a label and the ticks

// How far a box of `size` reaches from its centre in the direction (cos a, -sin a).
double reach(const QSizeF& size, double angleDeg)
{
    const double a = angleDeg * std::numbers::pi / 180;
    return std::abs(std::cos(a)) * size.width() / 2 + std::abs(std::sin(a)) * size.height() / 2;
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

    placeLabels(gauge);
    placeCaption(gauge);
}

QPointF DialLayout::pointAt(double angleDeg, double r) const
{
    const double a = angleDeg * std::numbers::pi / 180;
    return centre + QPointF(std::cos(a), -std::sin(a)) * (r * radius);
}

// Each label sits just inside its major tick. The font shrinks until no two neighbouring
// labels touch, so long labels (0 to 2000) stay readable instead of running together.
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
        bool clear = true;
        for (int i = 1; i < labels.size() && clear; ++i) {
            const QRectF padded = labels[i].rect.adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap);
            clear = !padded.intersects(labels[i - 1].rect);
        }
        if (clear)
            return;
    }
}

// The caption stands in the lower half of the face, between the hub and the scale's ends. A
// caption too wide for that space gets a smaller font rather than covering the end labels.
void DialLayout::placeCaption(const AngularGauge& gauge)
{
    captionFont = gauge.captionFont();
    if (gauge.caption().isEmpty())
        return;
    captionLines = gauge.caption().split(QStringLiteral("\r\n"));
    const double firstLineY = centre.y() + (captionLines.size() > 1 ? 0.21 : 0.27) * radius;
    const int pixels = captionFont.pixelSize() > 0 ? captionFont.pixelSize() : kLabelPixelSize;
    for (int size = pixels; size >= kSmallestPixelSize; --size) {
        captionFont.setPixelSize(size);
        const QFontMetricsF metrics(captionFont);
        const double lineHeight = metrics.height();
        captionRects.clear();
        bool clear = true;
        for (int i = 0; i < captionLines.size(); ++i) {
            const double width = metrics.horizontalAdvance(captionLines[i]) + 4;
            const QRectF line(centre.x() - width / 2, firstLineY + (i - 0.5) * lineHeight, width,
                              lineHeight);
            captionRects.append(line);
            clear = clear && std::none_of(labels.begin(), labels.end(), [&](const TickLabel& label) {
                return label.rect.adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap).intersects(line);
            });
        }
        if (clear)
            return;
    }
}

} // namespace instruments
