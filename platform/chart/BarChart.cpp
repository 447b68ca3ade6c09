/*
 * Stores the bar series and the chart settings and draws the chart from them. Every setter of the
 * series and of the chart stores its value and calls update() on the chart, so a change only
 * schedules a repaint. The axis queries build a fresh ChartLayout at the widget's size on each
 * call. slotRect, barRect and paint() build one at the design size and map it onto the target with
 * the same translate-and-scale transform, so their rectangles match the drawing.
 */
#include "chart/BarChart.h"

#include "chart/ChartLayout.h"
#include "chart/ChartPainter.h"
#include "text/FixedNotation.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace chart {

BarSeries::BarSeries(BarChart* chart) : QObject(chart), chart_(chart) {}

void BarSeries::Clear()
{
    bars_.clear();
    chart_->update();
}

void BarSeries::AddBar(double value, const QString& label)
{
    bars_.append(Bar{value, label});
    chart_->update();
}

QList<double> BarSeries::values() const
{
    QList<double> result;
    for (const Bar& bar : bars_)
        result.append(bar.value);
    return result;
}

QStringList BarSeries::labels() const
{
    QStringList result;
    for (const Bar& bar : bars_)
        result.append(bar.label);
    return result;
}

void BarSeries::setColor(const QColor& color)
{
    color_ = color;
    chart_->update();
}

namespace {

// The chart is laid out at its own size; a chart without one (never laid out) takes the
// target's.
QSizeF designSize(const QWidget& chart, const QRectF& target)
{
    return chart.size().isEmpty() ? target.size() : QSizeF(chart.size());
}

// The matrix scales first and translates after: with a 400×300 design and a target at (10, 20)
// sized 800×600, the design point (50, 100) maps to (110, 220).
QTransform designToTarget(const QSizeF& design, const QRectF& target)
{
    QTransform t;
    t.translate(target.x(), target.y());
    t.scale(target.width() / design.width(), target.height() / design.height());
    return t;
}

} // namespace

BarChart::BarChart(QWidget* parent) : QWidget(parent), series_(new BarSeries(this))
{
    // The layout's font conversion keeps a pixel size as set, so the default title is 13 design
    // pixels on every output.
    titleFont_.setBold(true);
    titleFont_.setPixelSize(13);
}

void BarChart::setTitle(const QString& title)
{
    title_ = title;
    update();
}

void BarChart::setTitleFont(const QFont& font)
{
    titleFont_ = font;
    update();
}

void BarChart::setFontFamily(const QString& family)
{
    fontFamily_ = family;
    update();
}

void BarChart::setBarThickness(double shareOfSlot)
{
    // Clamped to a share of the slot: 1.5 is stored as 1, filling the slot, and -0.2 is stored as
    // 0.
    thickness_ = std::clamp(shareOfSlot, 0.0, 1.0);
    update();
}

void BarChart::setMarksConnected(bool connected)
{
    marksConnected_ = connected;
    update();
}

void BarChart::setView3D(bool on)
{
    view3D_ = on;
    update();
}

void BarChart::setVerticalAxis(const AxisSettings& axis)
{
    vertical_ = axis;
    update();
}

void BarChart::setHorizontalAxis(const AxisSettings& axis)
{
    horizontal_ = axis;
    update();
}

double BarChart::axisMinimum() const
{
    // Laid out afresh on each call because the scale depends on the room the labels leave;
    // chooseScale works with at least 1 pixel of width.
    return ChartLayout(*this, size()).minimum;
}

double BarChart::axisMaximum() const
{
    return ChartLayout(*this, size()).maximum;
}

double BarChart::axisStep() const
{
    return ChartLayout(*this, size()).step;
}

QString BarChart::formatMark(double value, const text::FormatSettings& settings)
{
    if (!std::isfinite(value))
        return text::FormatFixed(value, 3, settings, true);
    // Round the value as written, to the 15 digits a double holds faithfully: 1234567.8915
    // is stored as 1234567.89149999991... and still shows ...,892.
    std::array<char, 40> digits{};
    // Scientific form with precision 14 writes one digit before the point and 14 after, 15
    // significant digits in all; 40 characters hold them with the sign and exponent.
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                       std::chars_format::scientific, 14);
    long double decimal = 0;
    std::from_chars(digits.data(), written.ptr, decimal, std::chars_format::scientific);

    QString text = text::FormatFixed(decimal, 3, settings, true);
    // Drop the trailing zeros of the three decimals, and the separator with the last one.
    qsizetype end = text.size();
    // Only the three decimal places are trimmed: under a decimal comma "1.234,500" becomes
    // "1.234,5", and "12,000" loses all three zeros and then the comma, giving "12".
    while (end > text.size() - 3 && text[end - 1] == QLatin1Char('0'))
        --end;
    if (end == text.size() - 3)
        --end;
    text.truncate(end);
    return text;
}

QRectF BarChart::slotRect(int index, const QRectF& target) const
{
    const QSizeF design = designSize(*this, target);
    return designToTarget(design, target).mapRect(ChartLayout(*this, design).slotRect(index));
}

QRectF BarChart::barRect(int index, const QRectF& target) const
{
    const QSizeF design = designSize(*this, target);
    return designToTarget(design, target).mapRect(ChartLayout(*this, design).barRect(index));
}

void BarChart::paint(QPainter& painter, const QRectF& target) const
{
    const QSizeF design = designSize(*this, target);
    if (target.isEmpty() || design.isEmpty())
        return;
    // Saving and restoring keep the caller's transform and clip, so the chart can be drawn among
    // other content on a page.
    painter.save();
    painter.setTransform(designToTarget(design, target), true);
    // Anything past the design rectangle is cut off, within any clip the caller already set.
    painter.setClipRect(QRectF(QPointF(0, 0), design), Qt::IntersectClip);
    const ChartLayout layout(*this, design);
    ChartPainter(painter, *this, layout).paint(design);
    painter.restore();
}

void BarChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect());
}

} // namespace chart
