#pragma once

#include "AngularGauge.h"
#include "FunctionTable.h"
#include "SegmentedBar.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

// The look that the live and the saved screens share.
namespace look {

inline const QColor kLabelBlue(17, 111, 204);
// The family the report templates print their texts in. The charts are drawn into the reports,
// so their texts take it too and a report embeds one family.
inline const QString kReportFamily = QStringLiteral("Arial");

// A reading label: Tahoma of the given pixel height, in the screens' blue.
QLabel* makeLabel(QWidget* parent, const char* name, const char* text, int pixelHeight, Qt::Alignment align,
                  const QRect& geometry);

// A gauge set up as a row of the function table gives it: scale, ticks, caption, colour arcs
// and hands.
void setUpGauge(instruments::AngularGauge& gauge, const tester::Instrument& instrument);
// A segmented bar likewise: scale, bands and what it shows at start.
void setUpBar(instruments::SegmentedBar& bar, const tester::Instrument& instrument);

} // namespace look
