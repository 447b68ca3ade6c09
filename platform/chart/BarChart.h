#pragma once

#include "text/TextFormat.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;

namespace chart {

class BarChart;

struct Bar {
    double value = 0;
    QString label;
};

// The one horizontal bar series of a chart. The first bar added lies in the lowest slot, each
// next one a slot above. Child of its chart, found by objectName.
class BarSeries : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count)
    Q_PROPERTY(QList<double> values READ values)
    Q_PROPERTY(QStringList labels READ labels)
public:
    explicit BarSeries(BarChart* chart);
    void Clear();
    void AddBar(double value, const QString& label);
    const QList<Bar>& bars() const { return bars_; }
    int count() const { return int(bars_.size()); }
    QList<double> values() const;
    QStringList labels() const;
    QColor color() const { return color_; }
    void setColor(const QColor& color);

private:
    BarChart* chart_;
    QList<Bar> bars_;
    QColor color_{68, 102, 163};
};

// Settings of one axis.
struct AxisSettings {
    bool automatic = true;      // range from the data
    double minimum = 0;         // fixed range when not automatic
    double maximum = 0;
    double step = 0;            // label step; 0 = chosen; automatic: at least this
    bool roundMaximumToStep = false; // automatic maximum raised to a whole label step
    QFont labelFont;
    int marginBelowPx = 0;      // vertical axis: space below the lowest slot
    int marginAbovePx = 0;      // vertical axis: space above the highest slot
};

// A horizontal bar chart: title, bars in slots from the bottom up, labels on the vertical
// axis, values on the horizontal axis, a mark with each bar's value at its end, a light 3-D
// look. paint() draws into any painter, so a report can record it as a vector picture.
// The chart is laid out at its own size in pixels (96 per inch; point-sized fonts are taken
// at that resolution) and that drawing is scaled onto the target, so every output shows
// the same picture. Main thread only.
class BarChart : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily)
    Q_PROPERTY(double barThickness READ barThickness WRITE setBarThickness)
    Q_PROPERTY(double axisMinimum READ axisMinimum)
    Q_PROPERTY(double axisMaximum READ axisMaximum)
    Q_PROPERTY(double axisStep READ axisStep)
public:
    explicit BarChart(QWidget* parent = nullptr);

    BarSeries* series() const { return series_; }

    void setTitle(const QString& title);
    QString title() const { return title_; }
    void setTitleFont(const QFont& font);
    QFont titleFont() const { return titleFont_; }
    // The family of every text of the chart (title, axis labels, marks), in place of the
    // families of their fonts; empty (the default): each font's own.
    void setFontFamily(const QString& family);
    QString fontFamily() const { return fontFamily_; }
    void setBarThickness(double shareOfSlot);   // 0.6 = 60 % of the slot
    double barThickness() const { return thickness_; }
    void setMarksConnected(bool connected);     // a line from the bar's end to its mark
    bool marksConnected() const { return marksConnected_; }
    void setView3D(bool on);
    bool view3D() const { return view3D_; }
    void setVerticalAxis(const AxisSettings& axis);
    void setHorizontalAxis(const AxisSettings& axis);
    const AxisSettings& verticalAxis() const { return vertical_; }
    const AxisSettings& horizontalAxis() const { return horizontal_; }

    // The horizontal axis range in use (fixed, or worked out from the bars).
    double axisMinimum() const;
    double axisMaximum() const;
    double axisStep() const;    // the distance between the horizontal axis labels

    // Geometry of the drawing that paint(painter, target) makes, in target coordinates.
    // The slot of bar `index` spans the plot's width; the bar is its front face (empty
    // width for a value at the axis origin).
    QRectF slotRect(int index, const QRectF& target) const;
    QRectF barRect(int index, const QRectF& target) const;

    // A bar's mark: "#,##0.###" under `settings` (thousands grouped, up to three decimals,
    // trailing zeros dropped). The value as written to 15 significant digits is rounded half
    // away from zero. Thousands are grouped with "." where the thousands separator is the
    // decimal comma too (with "," where both are a point). Also the format of the horizontal
    // axis labels.
    static QString formatMark(double value, const text::FormatSettings& settings);

    // Draws the whole chart, scaled onto `target` (in the painter's coordinates). Any painter
    // serves: widget, image, PDF, or a QPicture, which records vectors. A QPicture keeps 96
    // units per inch, and QPainter::drawPicture plays it back at that physical size on other
    // devices, so a report scales by the box over that size.
    void paint(QPainter& painter, const QRectF& target) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class BarSeries;
    BarSeries* series_;
    QString title_;
    QFont titleFont_;
    QString fontFamily_;
    double thickness_ = 0.7;
    bool marksConnected_ = true;
    bool view3D_ = true;
    AxisSettings vertical_;
    AxisSettings horizontal_;
};

} // namespace chart
