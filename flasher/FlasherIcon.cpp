#include "FlasherIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korlune {

namespace {

// A blue chip with a lime arrow pointing into it: firmware going into the tester.
QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 96.0, size / 96.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 48));
    for (int i = 0; i < 4; ++i) {
        painter.drawRect(QRectF(24 + 14 * i, 34, 6, 58));  // pins below
        painter.drawRect(QRectF(8, 44 + 12 * i, 80, 5));   // pins at the sides
    }
    painter.setBrush(QColor(0, 60, 170));
    painter.drawRoundedRect(QRectF(16, 38, 64, 50), 6, 6);

    QPainterPath arrow;
    arrow.moveTo(38, 4);
    arrow.lineTo(58, 4);
    arrow.lineTo(58, 32);
    arrow.lineTo(72, 32);
    arrow.lineTo(48, 64);
    arrow.lineTo(24, 32);
    arrow.lineTo(38, 32);
    arrow.closeSubpath();
    painter.setPen(QPen(QColor(0, 100, 0), 3));
    painter.setBrush(QColor(0, 230, 0));
    painter.drawPath(arrow);
    return pixmap;
}

} // namespace

QIcon FlasherIcon::icon()
{
    QIcon icon;
    for (int size : {96, 72, 64, 48, 32, 24, 16})
        icon.addPixmap(drawIcon(size));
    return icon;
}

} // namespace korlune
