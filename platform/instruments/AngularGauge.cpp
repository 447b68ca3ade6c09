#include "AngularGauge.h"

#include "DialLayout.h"
#include "DialPainter.h"
#include "ScreenPixels.h"
#include "TextFormat.h"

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
    DialLayout layout;
    ScreenPixels dial;  // under the hands
    ScreenPixels hub;   // over them
};

ExternalHand::ExternalHand(AngularGauge* gauge) : QObject(gauge), gauge_(gauge) {}

void ExternalHand::SetValue(double value)
{
    value_ = value;
    gauge_->update();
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
    if (hold_.reach(clock_.elapsed()))
        gauge_->update();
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
}

AngularGauge::~AngularGauge() = default;

void AngularGauge::settingChanged()
{
    dial_.reset();
    update();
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
    value_ = value;
    if (peak_)
        peak_->follow(value);
    update();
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

const AngularGauge::Dial& AngularGauge::dial(qreal devicePixelRatio) const
{
    const QChar separator = text::programFormat().decimalSeparator;
    if (dial_ && dial_->size == size() && dial_->devicePixelRatio == devicePixelRatio
        && dial_->decimalSeparator == separator)
        return *dial_;
    dial_ = std::make_unique<Dial>(Dial{size(), devicePixelRatio, separator, DialLayout(*this, rect()), {}, {}});
    const DialPainter painter(*this, dial_->layout);
    dial_->dial = ScreenPixels::of(rect(), devicePixelRatio, [&](QPainter& p) { painter.paintDial(p); });
    dial_->hub = ScreenPixels::of(painter.hubRect(), devicePixelRatio, [&](QPainter& p) { painter.paintHub(p); });
    return *dial_;
}

void AngularGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal ratio = screenPixelRatio(painter);
    if (ratio <= 0) {
        paint(painter, rect());
        return;
    }
    const Dial& cached = dial(ratio);
    cached.dial.drawOn(painter);
    DialPainter(*this, cached.layout).paintHands(painter);
    cached.hub.drawOn(painter);
}

} // namespace instruments
