#pragma once

#include "report/PictureData.h"
#include "report/ReportTemplate.h"

#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QDataStream;

namespace report {

// One thing a generated page prints, in millimetres on the sheet.
struct PageItem {
    enum class Kind { Rectangle, Line, Text, Picture, Image };
    Kind kind = Kind::Rectangle;
    QRectF rect;            // Rectangle: the box; Text: x, y (top of the line), w, line height;
                            // Picture, Image: where it prints
    QLineF line;            // Line
    QColor fill;            // Rectangle
    int penPx = 0;          // Rectangle border and Line width in device pixels; 0: none
    QString text;           // Text, already cut to fit where the element truncates
    FontSpec font;
    TextAlign align = TextAlign::Left;
    bool truncates = false; // Text: cut again from its end on a device whose metrics are wider
    QRectF textRect;        // Text: the run itself at the reference metrics (PageLayout)
    PictureData picture;    // Picture
    QImage image;           // Image
};

// A generated page: what a preview shows, a printer prints and a snapshot keeps.
struct ReportPage {
    QSizeF paperMm;
    QList<PageItem> items;
};

QDataStream& operator<<(QDataStream& out, const ReportPage& page);
QDataStream& operator>>(QDataStream& in, ReportPage& page);

} // namespace report
