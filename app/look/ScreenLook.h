#pragma once

#include "AngularGauge.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <Qt>

#include <stdexcept>
#include <string>

class QLabel;
class QWidget;

// The look that the live and the saved screens share.
namespace look {

inline const QColor kLabelBlue(17, 111, 204);
// The family the report templates print their texts in. The charts are drawn into the reports,
// so their texts take it too and a report embeds one family.
inline const QString kReportFamily = QStringLiteral("Arial");
inline const QColor kGreen(0, 255, 0), kDarkGreen(0, 100, 0), kYellow(255, 255, 0), kRed(255, 0, 0),
    kDarkOrange(255, 140, 0), kCrimson(220, 20, 60), kChartreuse(127, 255, 0), kDodgerBlue(30, 144, 255);

// The arcs of the common-rail gauges: red to 250 bar, green to 400, blue to 1000, green above.
inline QList<instruments::ColorRange> commonRailArcs()
{
    return {{0.125, kRed}, {0.075, kGreen}, {0.3, kDodgerBlue}, {0.5, kGreen}};
}

// The index of the row of `table` whose code is `code`; N when there is none.
template <class Row, size_t N> size_t rowOf(const Row (&table)[N], const QString& code)
{
    size_t index = 0;
    while (index < N && code != QLatin1String(table[index].code))
        ++index;
    return index;
}

// The row of `table` whose code is `code`; an unknown code is a fault of the caller and throws
// std::logic_error.
template <class Row, size_t N> const Row& rowFor(const Row (&table)[N], const QString& code)
{
    const size_t index = rowOf(table, code);
    if (index == N)
        throw std::logic_error("no screen of the code " + code.toStdString());
    return table[index];
}

// A reading label: Tahoma of the given pixel height, in the screens' blue.
QLabel* makeLabel(QWidget* parent, const char* name, const char* text, int pixelHeight, Qt::Alignment align,
                  const QRect& geometry);

} // namespace look
