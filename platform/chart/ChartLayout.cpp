/*
 * Works out where each part of a chart goes at one size: fonts in design pixels, the title strip,
 * the horizontal value scale, the plot's front rectangle, and the mapping from slot index and
 * value to coordinates. The constructor works in order: fonts, vertical range, title and 3-D
 * depth, the room that labels and marks need, then the scale. It calls chooseScale repeatedly,
 * because the end labels' widths depend on the scale and the scale depends on the room left. The
 * other methods read the fields it set, and the mark geometry builds on barRect, which builds on
 * xOf and yOf.
 */
#include "chart/ChartLayout.h"

#include "chart/BarChart.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// A 12-point font becomes 12 × 96 / 72 = 16 design pixels.
constexpr double kDesignDpi = 96;
constexpr double kTitleGap = 4;
constexpr double kCategoryGap = 8;   // category labels to the plot
constexpr double kValueLabelGap = 8; // least free space between two value labels
constexpr double kSmallestStep = 0.001; // marks and labels show three decimals at most
// ticks() stops after this many values plus one, and chooseScale rejects any step that gives more
// than this many.
constexpr int kMostLabels = 200;

// The font in pixels of the design resolution, so that every output scales it alike, in the
// chart's family where it has one.
QFont designFont(QFont font, const QString& family)
{
    // Only a point-sized font is converted, rounded to whole pixels and never below 1; a
    // pixel-sized font keeps its size.
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * kDesignDpi / 72))));
    if (!family.isEmpty())
        font.setFamilies({family});
    return font;
}

double textWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// The smallest of 1, 2 and 5 times a power of ten that is not below x (> 0).
double niceAtLeast(double x)
{
    // x must be positive and finite. For 0.37 the base is 0.1 and 0.5 is returned; for 7 the
    // result is 10. The tolerance keeps an x computed a hair above 2 at 2.
    const double base = std::pow(10.0, std::floor(std::log10(x)));
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * base >= x * (1 - 1e-9))
            return m * base;
    }
    return 10 * base;
}

QString axisText(double value)
{
    return BarChart::formatMark(value, text::programFormat());
}

} // namespace

ChartLayout::ChartLayout(const BarChart& chart, const QSizeF& size) : chart_(chart)
{
    titleFont = designFont(chart.titleFont(), chart.fontFamily());
    categoryFont = designFont(chart.verticalAxis().labelFont, chart.fontFamily());
    valueFont = designFont(chart.horizontalAxis().labelFont, chart.fontFamily());
    markFont = designFont(QFont(), chart.fontFamily());
    markFont.setPixelSize(11);

    const QList<Bar>& bars = chart.series()->bars();
    const AxisSettings& vertical = chart.verticalAxis();
    if (vertical.automatic) {
        // One slot per bar, filling the axis.
        verticalMinimum_ = -0.5;
        // Three bars give -0.5 to 2.5: three slots one unit high, with bar i centred on i. No bars
        // still give one slot.
        verticalMaximum_ = double(std::max<qsizetype>(bars.size(), 1)) - 0.5;
    } else {
        verticalMinimum_ = vertical.minimum;
        // A fixed maximum not above the minimum becomes minimum + 1, which keeps the slot height's
        // divisor positive.
        verticalMaximum_ = vertical.maximum > vertical.minimum ? vertical.maximum : vertical.minimum + 1;
    }

    const double width = size.width();
    double top = kPadding;
    titleRect = QRectF(kPadding, kPadding, std::max(0.0, width - 2 * kPadding), 0);
    if (!chart.title().isEmpty()) {
        titleRect.setHeight(QFontMetricsF(titleFont).height());
        top = titleRect.bottom() + kTitleGap;
    }
    // 3 % of the shorter side, rounded and held to 3..10: 400×300 gives 9, 600×500 gives 10
    // instead of 15, and 80×60 gives 3.
    depth = chart.view3D() ? std::clamp(std::round(std::min(width, size.height()) * 0.03), 3.0, 10.0) : 0;

    double categoryWidth = 0;
    double rightReserve = 0; // marks of bars that end on the right
    double leftReserve = 0;  // marks of negative bars, left of the plot
    for (int i = 0; i < int(bars.size()); ++i) {
        if (!slotVisible(i))
            continue;
        categoryWidth = std::max(categoryWidth, textWidth(categoryFont, bars[i].label));
        // A mark sits on the side its bar points to, so negative bars widen the left reserve and
        // the others widen the right one; hidden slots reserve nothing.
        double& reserve = bars[i].value < 0 ? leftReserve : rightReserve;
        reserve = std::max(reserve, markGap() + markWidth(i));
    }
    categoryWidth = std::min(categoryWidth, width * 0.4);

    const double bottom = size.height() - kPadding - QFontMetricsF(valueFont).height() - kTickLength - 1;
    const double leftBound = kPadding + categoryWidth + (categoryWidth > 0 ? kCategoryGap : 0) + leftReserve;
    const double rightBound = width - kPadding - depth - rightReserve;
    // The end labels of the scale are centred on the plot's edges and need room too; their
    // texts depend on the scale, which depends on the room.
    double left = leftBound;
    double right = rightBound;
    // At most three passes. Each pass chooses a scale for the current room, then sets each edge to
    // the later of its bound and where half its end label still fits inside the padding. It stops
    // once neither edge moves.
    for (int pass = 0; pass < 3; ++pass) {
        chooseScale(right - left);
        const QList<double> labels = ticks();
        const double l = std::max(leftBound, kPadding + textWidth(valueFont, axisText(labels.first())) / 2);
        const double r = std::min(rightBound, width - kPadding - textWidth(valueFont, axisText(labels.last())) / 2);
        if (l == left && r == right)
            break;
        left = l;
        right = r;
    }
    // Whole pixels keep the walls and axes crisp on screen.
    left = std::round(left);
    // The right edge never passes the left, so the plot's width is never negative; the scale is
    // chosen once more for the rounded width.
    right = std::max(left, std::round(right));
    chooseScale(right - left);
    front = QRectF(QPointF(left, std::round(top + depth)), QPointF(right, std::round(std::max(bottom, top + depth))));
    categoryRight = leftBound - leftReserve - kCategoryGap;

    const double span = std::max(0.0, front.height() - vertical.marginAbovePx - vertical.marginBelowPx);
    // A front 260 high with margins of 10 above and below leaves 240 over three slots, 80 each;
    // yOf(0) is then 40 above slotBase_.
    slotHeight_ = span / (verticalMaximum_ - verticalMinimum_);
    slotBase_ = front.bottom() - vertical.marginBelowPx;
}

void ChartLayout::chooseScale(double width)
{
    width = std::max(1.0, width);
    const AxisSettings& axis = chart_.horizontalAxis();
    if (axis.automatic) {
        // The bars start at 0, so the range always holds it.
        minimum = 0;
        maximum = 0;
        for (const Bar& bar : chart_.series()->bars()) {
            if (std::isfinite(bar.value)) {
                minimum = std::min(minimum, bar.value);
                maximum = std::max(maximum, bar.value);
            }
        }
        // Reached when every finite bar is zero, or when there is none: the range becomes 0..1, or
        // 0..step when a step is set.
        if (maximum <= minimum)
            maximum = minimum + (axis.step > 0 ? axis.step : 1);
    } else {
        minimum = axis.minimum;
        maximum = axis.maximum > axis.minimum ? axis.maximum : axis.minimum + 1;
    }
    if (!axis.automatic && axis.step > 0) {
        step = axis.step;
        return;
    }

    const double rawMaximum = maximum;
    const bool raise = axis.automatic && axis.roundMaximumToStep;
    // Start at the densest step a label could still take (a few pixels each).
    double candidate = std::max(kSmallestStep, niceAtLeast((maximum - minimum) * 4 / width));
    if (axis.step > candidate)
        candidate = axis.step;
    for (int tries = 0; tries < 64; ++tries) {
        step = candidate;
        // With raising on, a maximum of 37 at step 10 becomes 40; the 1e-9 keeps an exact 40 from
        // becoming 50.
        maximum = raise ? std::ceil(rawMaximum / step - 1e-9) * step : rawMaximum;
        if (maximum <= minimum)
            maximum = minimum + step;
        const QList<double> labels = ticks();
        if (labels.size() <= kMostLabels) {
            double widest = 0;
            for (const double value : labels)
                widest = std::max(widest, textWidth(valueFont, axisText(value)));
            // Accepted once one step's width holds the widest label plus the gap. Otherwise the
            // next nice step is tried (10, 20, 50, 100, …), and after 64 tries the last step tried
            // stays.
            if (width * step / (maximum - minimum) >= widest + kValueLabelGap)
                return;
        }
        candidate = niceAtLeast(step * (1 + 1e-6));
    }
}

QList<double> ChartLayout::ticks() const
{
    QList<double> values;
    // Multiples of step inside the range, with a tolerance at the ends: -25..100 at step 20 gives
    // -20, 0, …, 100. When no multiple lies inside, as for 0.3..0.4 at step 1, the minimum alone
    // is returned.
    const double first = std::ceil(minimum / step - 1e-9);
    const double last = std::floor(maximum / step + 1e-9);
    for (double k = first; k <= last && values.size() <= kMostLabels; ++k)
        values.append(k * step);
    if (values.isEmpty())
        values.append(minimum);
    return values;
}

double ChartLayout::xOf(double value) const
{
    return front.left() + (value - minimum) / (maximum - minimum) * front.width();
}

double ChartLayout::yOf(double index) const
{
    return slotBase_ - (index - verticalMinimum_) * slotHeight_;
}

bool ChartLayout::slotVisible(int index) const
{
    return index >= verticalMinimum_ - 1e-9 && index <= verticalMaximum_ + 1e-9;
}

QRectF ChartLayout::slotRect(int index) const
{
    return QRectF(front.left(), yOf(index) - slotHeight_ / 2, front.width(), slotHeight_);
}

QRectF ChartLayout::barRect(int index) const
{
    const QList<Bar>& bars = chart_.series()->bars();
    // An index outside the series, or a non-finite value, gives an empty rectangle.
    if (index < 0 || index >= bars.size() || !std::isfinite(bars[index].value))
        return {};
    // The bar runs from 0 to its value, both held inside the range: with a fixed range of 50..150,
    // a value of 100 spans 50 to 100.
    const double x0 = xOf(std::clamp(0.0, minimum, maximum));
    const double x1 = xOf(std::clamp(bars[index].value, minimum, maximum));
    const double thickness = slotHeight_ * chart_.barThickness();
    const double y = yOf(index) - thickness / 2;
    return QRectF(QPointF(std::min(x0, x1), y), QPointF(std::max(x0, x1), y + thickness));
}

double ChartLayout::markGap() const
{
    return chart_.marksConnected() ? 10 : 4;
}

QString ChartLayout::markText(int index) const
{
    return BarChart::formatMark(chart_.series()->bars()[index].value, text::programFormat());
}

double ChartLayout::markWidth(int index) const
{
    return textWidth(markFont, markText(index)) + 2 * kMarkPadX;
}

QPointF ChartLayout::markAnchor(int index) const
{
    const QRectF bar = barRect(index);
    if (chart_.series()->bars()[index].value < 0)
        return {bar.left(), bar.center().y()};
    // The middle of the bar's end face.
    return {bar.right() + depth / 2, bar.center().y() - depth / 2};
}

QRectF ChartLayout::markRect(int index) const
{
    const QPointF anchor = markAnchor(index);
    const double w = markWidth(index);
    const double h = QFontMetricsF(markFont).height() + 2 * kMarkPadY;
    const bool negative = chart_.series()->bars()[index].value < 0;
    // A positive bar's mark begins depth + markGap past the bar's front end, clear of the 3-D end
    // face; a negative bar's mark ends markGap left of the bar.
    const double left = negative ? anchor.x() - markGap() - w : anchor.x() + depth / 2 + markGap();
    return QRectF(left, anchor.y() - h / 2, w, h);
}

} // namespace chart
