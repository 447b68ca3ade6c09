#pragma once

#include "look/ScreenTable.h"

#include <QColor>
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

QColor colourOf(const Rgb& rgb);

// A reading label: Tahoma of the given pixel height, in the screens' blue; a text wider than
// the label keeps its start in view.
QLabel* makeLabel(QWidget* parent, const char* name, const char* text, int pixelHeight, Qt::Alignment align,
                  const QRect& geometry);

} // namespace look
