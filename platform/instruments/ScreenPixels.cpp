/*
 * Lets an instrument keep still parts as device pixels. screenPixelRatio reports whether a painter
 * lands on pixels one to one, and of() renders a drawing into a transparent pixmap that drawOn()
 * copies back at the same place.
 */
#include "instruments/ScreenPixels.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace instruments {

qreal screenPixelRatio(QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    // Rotation or scaling would resample the cached pixels, so only a translation passes.
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || painter.worldTransform().type() > QTransform::TxTranslate)
        return 0;
    // The engine's device, not the painter's: a widget rendered into an image paints through
    // the widget onto the image's pixels.
    return engine->paintDevice()->devicePixelRatio();
}

ScreenPixels ScreenPixels::of(const QRectF& area, qreal ratio, const std::function<void(QPainter&)>& draw)
{
    // The area is snapped outward to whole device pixels: a left edge of 10.3 at ratio 2 starts at
    // 10.
    const QPointF at(std::floor(area.left() * ratio) / ratio, std::floor(area.top() * ratio) / ratio);
    const QSize size(int(std::ceil((area.right() - at.x()) * ratio)), int(std::ceil((area.bottom() - at.y()) * ratio)));
    ScreenPixels pixels{QPixmap(size.expandedTo(QSize(1, 1))), at};
    pixels.pixmap.setDevicePixelRatio(ratio);
    pixels.pixmap.fill(Qt::transparent);
    QPainter painter(&pixels.pixmap);
    painter.translate(-at);
    draw(painter);
    return pixels;
}

void ScreenPixels::drawOn(QPainter& painter) const
{
    painter.drawPixmap(at, pixmap);
}

} // namespace instruments
