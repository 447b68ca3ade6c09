#pragma once

#include "instruments/PeakHold.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QPainter;

namespace instruments {

class AngularGauge;
enum class Hand;
struct ScreenPixels;

// A colour arc along the rim: `fraction` of the whole scale, arcs laid end to end from the
// minimum.
struct ColorRange {
    double fraction = 0;
    QColor color;
};

// A second hand whose position only the program sets (the saved maximum). Uses the gauge's
// scale; holds its value within it on the dial. Child of its gauge, found by objectName.
class ExternalHand : public QObject {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE SetValue)
public:
    explicit ExternalHand(AngularGauge* gauge);
    double value() const { return value_; }
    void SetValue(double value);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

private:
    AngularGauge* gauge_;
    double value_ = 0;
    QColor color_{200, 0, 0};
};

// A peak hand in maximum mode (the rule is PeakHold's), timed on the monotonic clock. Driven
// by its gauge's SetValue only.
class PeakHand : public QObject {
    Q_OBJECT
    Q_PROPERTY(double value READ value)
    Q_PROPERTY(int autoResetInterval READ autoResetInterval)
public:
    PeakHand(AngularGauge* gauge, int autoResetMs);
    double value() const { return hold_.value(); }
    int autoResetInterval() const { return hold_.waitMs(); }
    QColor color() const { return color_; }
    void setColor(const QColor& color);

private:
    friend class AngularGauge;
    void follow(double reading);
    void fallBack();
    // Times the running wait's end; a wait that keeps its end keeps its timer.
    void arm();
    AngularGauge* gauge_;
    PeakHold hold_;
    QColor color_{255, 120, 0};
    QElapsedTimer clock_;
    QTimer resetTimer_;
    std::optional<std::int64_t> armedFor_;
};

// A 270-degree dial: minimum at lower left, maximum at lower right, values rising clockwise
// (anticlockwise when reversed). Labelled major ticks include both ends; minor ticks lie
// between majors. The hand shows the value held within the scale; value() keeps what was set.
// On screen the dial without its hands is kept as pixels for the widget's size and device
// pixel ratio, so a reading repaints only the hands, and only where a hand was or now is;
// every setting drops that picture. On a parent that paints all its pixels itself
// (Qt::WA_OpaquePaintEvent) and whose look depends on its size alone, the gauge is opaque: the
// parent's pixels beneath it are kept in the dial's, so the parent is not painted under a
// reading. paint() always draws vectors. Main thread only, as every widget. The gauge owns its
// hands; they live as long as it does.
class AngularGauge : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE SetValue)
    Q_PROPERTY(double minimum READ minimum)
    Q_PROPERTY(double maximum READ maximum)
    Q_PROPERTY(bool reversed READ isReversed WRITE setReversed)
    Q_PROPERTY(int majorTickCount READ majorTickCount WRITE setMajorTickCount)
    Q_PROPERTY(int minorTickCount READ minorTickCount WRITE setMinorTickCount)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit AngularGauge(QWidget* parent = nullptr);
    ~AngularGauge() override;

    void setScale(double minimum, double maximum);
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    void setReversed(bool reversed);
    bool isReversed() const { return reversed_; }
    void setMajorTickCount(int count);           // both ends included
    int majorTickCount() const { return majorTicks_; }
    void setMinorTickCount(int countBetweenMajors); // 4 by default
    int minorTickCount() const { return minorTicks_; }
    // Lines separated by "\r\n".
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setCaptionFont(const QFont& font);
    QFont captionFont() const { return captionFont_; }
    void setRanges(const QList<ColorRange>& ranges);
    const QList<ColorRange>& ranges() const { return ranges_; }
    // The value of major tick `index` (0 = the minimum) and its label, written with the
    // program's decimal separator and no more decimals than the tick spacing needs.
    double majorTickValue(int index) const;
    QString majorTickLabel(int index) const;

    void SetValue(double value);
    double value() const { return value_; }
    // The value where the hand points: value() held within the scale.
    double displayedValue() const;

    // Adds the peak hand (maximum mode, auto reset after `autoResetMs`).
    PeakHand* addPeakHand(const QString& objectName, int autoResetMs = 2000);
    PeakHand* peakHand() const { return peak_; }
    // Adds the externally driven hand.
    ExternalHand* addExternalHand(const QString& objectName);
    ExternalHand* externalHand() const { return external_; }

    // Geometry, in degrees of the mathematical convention (0 = three o'clock, anticlockwise
    // positive, screen y pointing up): the angle where `value`, held within the scale, lies.
    // Not reversed: minimum at 225, maximum at -45.
    double angleForValue(double value) const;
    // The dial's centre and the tip of the main hand in widget coordinates.
    QPointF dialCenter() const;
    QPointF handTip() const;

    // Paints the whole instrument into `painter` over `target`, as vectors.
    void paint(QPainter& painter, const QRectF& target) const;

    QSize sizeHint() const override { return {223, 233}; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class PeakHand;
    friend class ExternalHand;
    struct Dial;
    // The dial as pixels for `devicePixelRatio`, made anew when the size, the ratio, the
    // decimal separator of its labels or what lies beneath it differ from the last one's.
    // `deviceOrigin`: where the gauge's origin lies on the device painted.
    const Dial& dial(qreal devicePixelRatio, const QPointF& deviceOrigin) const;
    QPixmap overParent(QWidget& parent, const ScreenPixels& dial, qreal ratio, const QPointF& deviceOrigin) const;
    void settingChanged();
    // Opaque on a parent that paints all its pixels itself.
    bool onOpaqueParent() const;
    void followParent();
    // Repaints where `hand` was at `from` and where it is at `to`.
    void handMoved(Hand hand, double from, double to);

    mutable std::unique_ptr<Dial> dial_;
    double minimum_ = 0;
    double maximum_ = 100;
    bool reversed_ = false;
    int majorTicks_ = 11;
    int minorTicks_ = 4;
    QString caption_;
    QFont captionFont_;
    QList<ColorRange> ranges_;
    double value_ = 0;
    PeakHand* peak_ = nullptr;
    ExternalHand* external_ = nullptr;
};

} // namespace instruments
