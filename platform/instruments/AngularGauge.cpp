#include "instruments/AngularGauge.h"

#include "instruments/DialLayout.h"
#include "instruments/DialPainter.h"
#include "instruments/ScreenPixels.h"
#include "text/TextFormat.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace instruments {

namespace {

constexpr double kSweepDegrees = 270;
constexpr double kMinimumAngle = 225;   // lower left
constexpr int kMaxLabelDecimals = 3;

// Decimals needed to write every multiple of `step` exactly (up to kMaxLabelDecimals).
int decimalsFor(double step)
{
    for (int decimals = 0; decimals < kMaxLabelDecimals; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, std::abs(scaled)))
            return decimals;
    }
    return kMaxLabelDecimals;
}

} // namespace

struct AngularGauge::Dial {
    QSize size;
    qreal devicePixelRatio;
    QChar decimalSeparator;
    // On an opaque parent of that size, whose pixels `dial` holds: where the gauge stood on it
    // and where its origin lay on the device. An empty size: `dial` is transparent around the
    // bezel.
    QPoint place;
    QPointF deviceOrigin;
    QSize parentSize;
    DialLayout layout;
    ScreenPixels dial;  // under the hands
    ScreenPixels hub;   // over them
};

ExternalHand::ExternalHand(AngularGauge* gauge) : QObject(gauge), gauge_(gauge) {}

void ExternalHand::SetValue(double value)
{
    const double before = value_;
    value_ = value;
    gauge_->handMoved(Hand::Maximum, before, value_);
}

void ExternalHand::setColor(const QColor& color)
{
    color_ = color;
    gauge_->update();
}

PeakHand::PeakHand(AngularGauge* gauge, int autoResetMs)
    : QObject(gauge), gauge_(gauge), hold_(gauge->value(), autoResetMs)
{
    clock_.start();
    // A child, so a test can see the wait through findChild.
    resetTimer_.setParent(this);
    resetTimer_.setObjectName(QStringLiteral("autoReset"));
    resetTimer_.setSingleShot(true);
    resetTimer_.setTimerType(Qt::PreciseTimer);
    connect(&resetTimer_, &QTimer::timeout, this, &PeakHand::fallBack);
}

void PeakHand::setColor(const QColor& color)
{
    color_ = color;
    gauge_->update();
}

void PeakHand::follow(double reading)
{
    hold_.take(reading, clock_.elapsed());
    arm();
}

void PeakHand::fallBack()
{
    const double before = hold_.value();
    if (hold_.reach(clock_.elapsed()))
        gauge_->handMoved(Hand::Peak, before, hold_.value());
    armedFor_.reset(); // a timer that fired early is armed again for the rest
    arm();
}

void PeakHand::arm()
{
    const std::optional<std::int64_t> end = hold_.waitEnd();
    if (!end) {
        resetTimer_.stop();
        armedFor_.reset();
        return;
    }
    if (end == armedFor_)
        return;
    armedFor_ = end;
    resetTimer_.start(int(std::max<std::int64_t>(0, *end - clock_.elapsed())));
}

AngularGauge::AngularGauge(QWidget* parent) : QWidget(parent)
{
    captionFont_.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                              QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    captionFont_.setStyleHint(QFont::SansSerif);
    captionFont_.setPixelSize(13);
    captionFont_.setBold(true);
    resize(sizeHint());
    followParent();
}

AngularGauge::~AngularGauge() = default;

void AngularGauge::settingChanged()
{
    dial_.reset();
    update();
}

bool AngularGauge::onOpaqueParent() const
{
    return !isWindow() && parentWidget() && parentWidget()->testAttribute(Qt::WA_OpaquePaintEvent);
}

void AngularGauge::followParent()
{
    setAttribute(Qt::WA_OpaquePaintEvent, onOpaqueParent());
    settingChanged();
}

bool AngularGauge::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        followParent();
    return QWidget::event(event);
}

// Both places of the hand, each as the whole pixels its outline touches (all that its
// antialiased edge paints) and one more on each side, so a fractional device pixel ratio
// rounds no edge away; as one rectangle, since the raster engine clips to one far faster than
// to a region. The hub and the other hands are painted again where they cross it.
void AngularGauge::handMoved(Hand hand, double from, double to)
{
    const double before = angleForValue(from);
    const double after = angleForValue(to);
    if (before == after)
        return;
    if (!dial_ || dial_->size != size()) {
        update();
        return;
    }
    const DialLayout& layout = dial_->layout;
    const auto area = [&](double angle) {
        const QRectF outline = layout.toTarget.map(layout.handOutline(hand, angle)).boundingRect();
        return outline.adjusted(-1, -1, 1, 1).toAlignedRect();
    };
    update(area(before) | area(after));
}

void AngularGauge::setScale(double minimum, double maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    settingChanged();
}

void AngularGauge::setReversed(bool reversed)
{
    reversed_ = reversed;
    settingChanged();
}

void AngularGauge::setMajorTickCount(int count)
{
    majorTicks_ = std::max(2, count);
    settingChanged();
}

void AngularGauge::setMinorTickCount(int countBetweenMajors)
{
    minorTicks_ = std::max(0, countBetweenMajors);
    settingChanged();
}

void AngularGauge::setCaption(const QString& caption)
{
    caption_ = caption;
    settingChanged();
}

void AngularGauge::setCaptionFont(const QFont& font)
{
    captionFont_ = font;
    settingChanged();
}

void AngularGauge::setRanges(const QList<ColorRange>& ranges)
{
    ranges_ = ranges;
    settingChanged();
}

double AngularGauge::majorTickValue(int index) const
{
    return minimum_ + index * (maximum_ - minimum_) / (majorTicks_ - 1);
}

QString AngularGauge::majorTickLabel(int index) const
{
    const int decimals = decimalsFor((maximum_ - minimum_) / (majorTicks_ - 1));
    QString label = QString::number(majorTickValue(index), 'f', decimals);
    if (decimals > 0) {
        while (label.endsWith(QLatin1Char('0')))
            label.chop(1);
        if (label.endsWith(QLatin1Char('.')))
            label.chop(1);
    }
    if (label == QLatin1String("-0"))
        label = QStringLiteral("0");
    label.replace(QLatin1Char('.'), text::programFormat().decimalSeparator);
    return label;
}

void AngularGauge::SetValue(double value)
{
    const double before = value_;
    value_ = value;
    handMoved(Hand::Main, before, value_);
    if (peak_) {
        const double peakBefore = peak_->value();
        peak_->follow(value);
        handMoved(Hand::Peak, peakBefore, peak_->value());
    }
}

double AngularGauge::displayedValue() const
{
    return std::clamp(value_, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
}

PeakHand* AngularGauge::addPeakHand(const QString& objectName, int autoResetMs)
{
    delete peak_;
    peak_ = new PeakHand(this, autoResetMs);
    peak_->setObjectName(objectName);
    update();
    return peak_;
}

ExternalHand* AngularGauge::addExternalHand(const QString& objectName)
{
    delete external_;
    external_ = new ExternalHand(this);
    external_->setObjectName(objectName);
    update();
    return external_;
}

double AngularGauge::angleForValue(double value) const
{
    const double span = maximum_ - minimum_;
    const double fraction = span > 0 ? std::clamp((value - minimum_) / span, 0.0, 1.0) : 0.0;
    return reversed_ ? kMinimumAngle - kSweepDegrees + kSweepDegrees * fraction
                     : kMinimumAngle - kSweepDegrees * fraction;
}

QPointF AngularGauge::dialCenter() const
{
    const DialLayout layout(*this, rect());
    return layout.toTarget.map(layout.centre);
}

QPointF AngularGauge::handTip() const
{
    const DialLayout layout(*this, rect());
    return layout.toTarget.map(layout.handTip(Hand::Main, angleForValue(value_)));
}

void AngularGauge::paint(QPainter& painter, const QRectF& target) const
{
    DialPainter(*this, DialLayout(*this, target)).paint(painter);
}

const AngularGauge::Dial& AngularGauge::dial(qreal devicePixelRatio, const QPointF& deviceOrigin) const
{
    const QChar separator = text::programFormat().decimalSeparator;
    QWidget* const beneath = testAttribute(Qt::WA_OpaquePaintEvent) ? parentWidget() : nullptr;
    const QSize parentSize = beneath ? beneath->size() : QSize();
    const QPoint place = beneath ? pos() : QPoint();
    // A gauge that reaches past the device's top or left edge is laid as if at that edge.
    const QPointF origin =
        beneath ? QPointF(std::max(0.0, deviceOrigin.x()), std::max(0.0, deviceOrigin.y())) : QPointF();
    if (dial_ && dial_->size == size() && dial_->devicePixelRatio == devicePixelRatio
        && dial_->decimalSeparator == separator && dial_->place == place && dial_->deviceOrigin == origin
        && dial_->parentSize == parentSize)
        return *dial_;
    dial_ = std::make_unique<Dial>(
        Dial{size(), devicePixelRatio, separator, place, origin, parentSize, DialLayout(*this, rect()), {}, {}});
    const DialPainter painter(*this, dial_->layout);
    dial_->dial = ScreenPixels::of(rect(), devicePixelRatio, [&](QPainter& p) { painter.paintDial(p); });
    if (beneath)
        dial_->dial = ScreenPixels{overParent(*beneath, dial_->dial, devicePixelRatio, origin), QPointF()};
    dial_->hub = ScreenPixels::of(painter.hubRect(), devicePixelRatio, [&](QPainter& p) { painter.paintHub(p); });
    return *dial_;
}

// The parent paints where it lies on the device, as it does beneath the gauge there: a
// gradient's pixels depend on where on the device it is drawn, not only on the widget's own
// coordinates. The dial is then laid over those pixels as the device would blend it, so the
// opaque gauge shows exactly what the parent and the transparent dial showed.
QPixmap AngularGauge::overParent(QWidget& parent, const ScreenPixels& dial, qreal ratio,
                                 const QPointF& deviceOrigin) const
{
    const QPoint at(qRound(deviceOrigin.x() / ratio), qRound(deviceOrigin.y() / ratio));
    const QRect device(QPoint(qRound(deviceOrigin.x()), qRound(deviceOrigin.y())), dial.pixmap.size());
    // Only while the dial is made: from the device's origin to the gauge's far corner.
    QImage reach(device.right() + 1, device.bottom() + 1, QImage::Format_ARGB32_Premultiplied);
    reach.setDevicePixelRatio(ratio);
    reach.fill(Qt::transparent);
    {
        QPainter p(&reach);
        parent.render(&p, at, QRegion(geometry()), {});
    }
    QImage pixels = reach.copy(device);
    pixels.setDevicePixelRatio(ratio);
    {
        QPainter p(&pixels);
        dial.drawOn(p);
    }
    return QPixmap::fromImage(std::move(pixels));
}

void AngularGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal ratio = screenPixelRatio(painter);
    if (ratio <= 0) {
        paint(painter, rect());
        return;
    }
    const Dial& cached = dial(ratio, painter.deviceTransform().map(QPointF()));
    cached.dial.drawOn(painter);
    DialPainter(*this, cached.layout).paintHands(painter);
    cached.hub.drawOn(painter);
}

} // namespace instruments
