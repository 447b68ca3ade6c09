/*
 * Paints a label as QLabel does while its text fits. A text too wide is drawn elided at the right
 * and left-aligned, keeping the label's vertical alignment, so that its start stays visible.
 */
#include "look/ReadingLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace look {

void ReadingLabel::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    const QFontMetrics metrics(font());
    if (metrics.horizontalAdvance(text()) <= area.width())
        return QLabel::paintEvent(event);
    QPainter painter(this);
    drawFrame(&painter);
    const QString start = metrics.elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, Qt::AlignLeft | (alignment() & Qt::AlignVertical_Mask), palette(),
                          isEnabled(), start, foregroundRole());
}

} // namespace look
