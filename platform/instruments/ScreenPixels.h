#pragma once

#include <QPixmap>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

// For the instruments that keep what does not move as pixels of the screen.
namespace instruments {

// The device pixel ratio of the pixels that `painter` paints onto one to one; 0 when it scales
// or records vectors (a picture, a printer), which gets an instrument as vectors only.
qreal screenPixelRatio(QPainter& painter);

// The part of a drawing within `area`, as pixels at `ratio`.
struct ScreenPixels {
    QPixmap pixmap;
    QPointF at;     // where it is drawn: `area` widened to whole device pixels

    // `draw` paints in the drawing's own coordinates onto transparent pixels.
    static ScreenPixels of(const QRectF& area, qreal ratio, const std::function<void(QPainter&)>& draw);
    void drawOn(QPainter& painter) const;
};

} // namespace instruments
