#pragma once

#include <QSizeF>

class QPainter;

namespace chart {

class BarChart;
class ChartLayout;

// Draws one bar chart by its layout, in design pixels; the caller sets the painter's
// transform to the output. Uses only painter calls that a QPicture records.
class ChartPainter {
public:
    ChartPainter(QPainter& painter, const BarChart& chart, const ChartLayout& layout);
    void paint(const QSizeF& size);

private:
    void drawBackground(const QSizeF& size);
    void drawTitle();
    void drawWalls();
    void drawValueAxis();
    void drawCategoryAxis();
    void drawBars();
    void drawMarks();

    QPainter& painter_;
    const BarChart& chart_;
    const ChartLayout& layout_;
};

} // namespace chart
