#pragma once

#include <QRectF>

class QPainter;

namespace report {

struct ReportPage;

// Draws a generated page onto any painter: screen, image, printer, PDF. The page is scaled into
// `target` (painter coordinates; the painter's own transform may scale and translate). Texts
// are placed and aligned with the metrics of the painter's device, so a right-aligned text
// ends on its box edge on every output. Pens given in pixels are that many device pixels,
// drawn on whole pixels; a PDF has no device pixel, so there a pixel is 1/144 inch (a 2-pixel
// line is 1 pt, 0.35 mm). Pictures keep every pixel on every output.
class PagePainter {
public:
    static void paint(QPainter& painter, const ReportPage& page, const QRectF& target);

    // The width in device units of a pen of `pixels` on the painter's device.
    static double penWidth(const QPainter& painter, int pixels);
};

} // namespace report
