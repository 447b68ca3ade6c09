/*
 * Paints a bar chart onto a QPainter from a precomputed ChartLayout, one layer at a time in a
 * fixed order: background, title, walls, value axis, category axis, bars, marks. Each later layer
 * covers the ones before it, so bars sit over gridlines and marks over bars. Every position comes
 * from the layout; the painter only chooses colours, pens and fonts. Each draw step sets the pen,
 * brush and font it needs rather than relying on what an earlier step left on the painter.
 */
#include "chart/ChartPainter.h"

#include "chart/BarChart.h"
#include "chart/ChartLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace chart {

namespace {

const QColor kBackground(255, 255, 255);
const QColor kFrame(196, 201, 208);
const QColor kText(34, 34, 34);
const QColor kBackWall(250, 251, 253);
const QColor kSideWall(237, 240, 244);
const QColor kFloor(226, 230, 236);
const QColor kWallEdge(178, 184, 192);
const QColor kGrid(212, 217, 224);
const QColor kAxis(110, 116, 124);
const QColor kMarkFill(255, 255, 255);
const QColor kMarkFrame(150, 156, 164);
const QColor kMarkLine(96, 96, 96);

// A coordinate on the middle of a device pixel, so that 1-pixel lines stay sharp.
double crisp(double x)
{
    // Example: 12.0, 12.3 and 12.9 all give 12.5, so values less than a pixel apart share one
    // pixel column.
    return std::floor(x) + 0.5;
}

QPen thinPen(const QColor& color)
{
    QPen pen(color, 1);
    // Qt's default cap is square, which would extend each line half a pixel past its end points.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

ChartPainter::ChartPainter(QPainter& painter, const BarChart& chart, const ChartLayout& layout)
    : painter_(painter), chart_(chart), layout_(layout)
{
}

void ChartPainter::paint(const QSizeF& size)
{
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    drawBackground(size);
    drawTitle();
    drawWalls();
    drawValueAxis();
    drawCategoryAxis();
    drawBars();
    drawMarks();
}

void ChartPainter::drawBackground(const QSizeF& size)
{
    painter_.setPen(thinPen(kFrame));
    painter_.setBrush(kBackground);
    // Inset by half a pixel so that the 1-pixel frame lies wholly inside `size`, with its edges at
    // 0.5 and size - 0.5.
    painter_.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
}

void ChartPainter::drawTitle()
{
    if (chart_.title().isEmpty())
        return;
    painter_.setFont(layout_.titleFont);
    painter_.setPen(kText);
    const QString text = QFontMetricsF(layout_.titleFont)
                             .elidedText(chart_.title(), Qt::ElideRight, layout_.titleRect.width());
    // The title is elided to the width of titleRect, so a long title ends in an ellipsis instead
    // of running past the rect.
    painter_.drawText(layout_.titleRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
}

void ChartPainter::drawWalls()
{
    const QRectF f = layout_.front;
    const QRectF back = layout_.backWall();
    painter_.setPen(thinPen(kWallEdge));
    // With no depth the back wall coincides with the front, so there is no side wall or floor to
    // draw.
    if (layout_.depth > 0) {
        painter_.setBrush(kSideWall);
        painter_.drawPolygon(QPolygonF({f.topLeft(), back.topLeft(), back.bottomLeft(), f.bottomLeft()}));
        painter_.setBrush(kFloor);
        painter_.drawPolygon(QPolygonF({f.bottomLeft(), back.bottomLeft(), back.bottomRight(), f.bottomRight()}));
    }
    painter_.setBrush(kBackWall);
    // Drawn after the side wall and floor so that its edges lie on top of theirs where they meet.
    painter_.drawRect(back.adjusted(0.5, 0.5, -0.5, -0.5));
}

void ChartPainter::drawValueAxis()
{
    const QRectF f = layout_.front;
    const double d = layout_.depth;
    const QFontMetricsF metrics(layout_.valueFont);
    painter_.setFont(layout_.valueFont);
    for (const double value : layout_.ticks()) {
        const double x = crisp(layout_.xOf(value));
        // Gridline up the back wall and across the floor.
        painter_.setPen(thinPen(kGrid));
        // Runs on the back wall, which is the front shifted by depth, and stops one pixel short of
        // its top and bottom edges so the wall's edge lines stay unbroken.
        painter_.drawLine(QPointF(x + d, f.top() - d + 1), QPointF(x + d, f.bottom() - d - 1));
        if (d > 0)
            painter_.drawLine(QPointF(x, f.bottom()), QPointF(x + d, f.bottom() - d));
        painter_.setPen(thinPen(kAxis));
        painter_.drawLine(QPointF(x, f.bottom()), QPointF(x, f.bottom() + ChartLayout::kTickLength));
        const QString text = BarChart::formatMark(value, text::programFormat());
        const double w = metrics.horizontalAdvance(text);
        painter_.setPen(kText);
        // The box is centred on x and 2 pixels wider than the text so that centring does not clip
        // it. Example: w = 20 at x = 100.5 gives a box from 89.5 to 111.5, starting one pixel
        // below the tick.
        painter_.drawText(QRectF(x - w / 2 - 1, f.bottom() + ChartLayout::kTickLength + 1, w + 2, metrics.height()),
                          Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    painter_.setPen(thinPen(kAxis));
    painter_.drawLine(QPointF(f.left(), crisp(f.bottom())), QPointF(f.right() + 0.5, crisp(f.bottom())));
}

void ChartPainter::drawCategoryAxis()
{
    const QRectF f = layout_.front;
    painter_.setPen(thinPen(kAxis));
    // Runs half a pixel past the bottom so it meets the horizontal axis line, which is drawn at
    // crisp(bottom).
    painter_.drawLine(QPointF(crisp(f.left()), f.top()), QPointF(crisp(f.left()), f.bottom() + 0.5));

    const QList<Bar>& bars = chart_.series()->bars();
    const QFontMetricsF metrics(layout_.categoryFont);
    // The label column runs from kPadding to categoryRight; when that leaves no width, every label
    // is skipped.
    const double width = layout_.categoryRight - ChartLayout::kPadding;
    painter_.setFont(layout_.categoryFont);
    painter_.setPen(kText);
    for (int i = 0; i < int(bars.size()); ++i) {
        if (!layout_.slotVisible(i) || width <= 0)
            continue;
        // A text-high box centred on the slot's centre line, right-aligned against the axis.
        const QRectF box(ChartLayout::kPadding, layout_.yOf(i) - metrics.height() / 2, width, metrics.height());
        painter_.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                          metrics.elidedText(bars[i].label, Qt::ElideRight, width));
    }
}

void ChartPainter::drawBars()
{
    const QColor color = chart_.series()->color();
    const double d = layout_.depth;
    const QList<Bar>& bars = chart_.series()->bars();
    // A darker shade of the series colour; the miter join keeps the box corners sharp.
    const QPen edge(color.darker(135), 0.75, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    // Lowest slot first: a bar's top face lies behind the bar above it.
    for (int i = 0; i < int(bars.size()); ++i) {
        const QRectF bar = layout_.barRect(i);
        if (!layout_.slotVisible(i) || bar.isNull())
            continue;
        // Screen y grows downward, so "up" is a negative y step.
        const QPointF up(d, -d);
        const QPolygonF top({bar.topLeft(), bar.topLeft() + up, bar.topRight() + up, bar.topRight()});
        const QPolygonF end({bar.topRight(), bar.topRight() + up, bar.bottomRight() + up, bar.bottomRight()});
        // The top face is darkened less than the end face, so the two can be told apart.
        if (d > 0) {
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(color.darker(112));
            painter_.drawPolygon(top);
            painter_.setBrush(color.darker(140));
            painter_.drawPolygon(end);
        }
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(color);
        // The front face is filled after the top and end faces, so it covers their shared edges.
        painter_.drawRect(bar);
        // One outline round the whole box.
        painter_.setPen(edge);
        painter_.setBrush(Qt::NoBrush);
        // Traces the silhouette: the left edge, the top-left corner up to the back, across the
        // back top, down the back right, to the front bottom-right, then closing back along the
        // bottom. With depth 0 it reduces to the front rectangle.
        painter_.drawPolygon(QPolygonF({bar.bottomLeft(), bar.topLeft(), bar.topLeft() + up, bar.topRight() + up,
                                        bar.bottomRight() + up, bar.bottomRight()}));
        if (d > 0)
            painter_.drawPolyline(QPolygonF({bar.topLeft(), bar.topRight(), bar.topRight() + up}));
        painter_.drawLine(bar.topRight(), bar.bottomRight());
    }
}

void ChartPainter::drawMarks()
{
    const QList<Bar>& bars = chart_.series()->bars();
    painter_.setFont(layout_.markFont);
    for (int i = 0; i < int(bars.size()); ++i) {
        // Marks use the same skip rule as the bars, so a bar that is not drawn has no mark either.
        if (!layout_.slotVisible(i) || layout_.barRect(i).isNull())
            continue;
        const QRectF box = layout_.markRect(i);
        if (chart_.marksConnected()) {
            const QPointF anchor = layout_.markAnchor(i);
            // The line ends on the box's right side for a negative value and on its left side
            // otherwise.
            const double end = bars[i].value < 0 ? box.right() : box.left();
            painter_.setPen(thinPen(kMarkLine));
            painter_.drawLine(anchor, QPointF(end, box.center().y()));
        }
        painter_.setPen(thinPen(kMarkFrame));
        painter_.setBrush(kMarkFill);
        painter_.drawRoundedRect(box, 2, 2);
        painter_.setPen(kText);
        painter_.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, layout_.markText(i));
    }
}

} // namespace chart
