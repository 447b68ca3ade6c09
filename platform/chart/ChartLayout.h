#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace chart {

class BarChart;

// Where everything of a bar chart lies when it is drawn at `size` (design pixels). Worked out
// from the chart's bars and settings at construction; a snapshot, not kept up to date.
class ChartLayout {
public:
    ChartLayout(const BarChart& chart, const QSizeF& size);

    // Fonts in design pixels.
    QFont titleFont;
    QFont categoryFont;
    QFont valueFont;
    QFont markFont;

    QRectF titleRect;
    double categoryRight = 0; // right edge of the vertical axis labels
    QRectF front;       // plot area in the front plane; the back wall is it shifted by depth
    double depth = 0;   // 3-D offset, to the right and up

    // Horizontal scale: range and label step.
    double minimum = 0;
    double maximum = 1;
    double step = 1;

    double xOf(double value) const;
    // Centre line of the slot at vertical position `index` (the bar's index).
    double yOf(double index) const;
    double slotHeight() const { return slotHeight_; }
    bool slotVisible(int index) const;
    QRectF slotRect(int index) const;
    QRectF barRect(int index) const;   // front face
    QRectF backWall() const { return front.translated(depth, -depth); }

    // The labels of the horizontal axis: their values, in ascending order.
    QList<double> ticks() const;

    // A mark's box for bar `index`, and the point on the bar that its line starts from.
    QRectF markRect(int index) const;
    QPointF markAnchor(int index) const;
    QString markText(int index) const;

    static constexpr double kPadding = 6;
    static constexpr double kTickLength = 4;
    static constexpr double kMarkPadX = 3;
    static constexpr double kMarkPadY = 1;

private:
    void chooseScale(double width);
    double markGap() const;
    double markWidth(int index) const;

    const BarChart& chart_;
    double verticalMinimum_ = 0;
    double verticalMaximum_ = 1;
    double slotHeight_ = 0;
    double slotBase_ = 0;   // y of vertical position verticalMinimum_
};

} // namespace chart
