#include "report/PagePainter.h"

#include "report/PageLayout.h"
#include "report/ReportPage.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>

#include <cmath>

namespace report {

namespace {

constexpr double kVectorPixelsPerInch = 144;
constexpr double kMmPerInch = 25.4;

bool isVector(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine)
        return false;
    switch (engine->type()) {
    case QPaintEngine::Pdf:
    case QPaintEngine::SVG:
    case QPaintEngine::Picture:
        return true;
    default:
        return false;
    }
}

// Device-space drawing of one page: the painter's transforms are switched off, so every
// coordinate below is a device unit.
class DevicePage {
public:
    DevicePage(QPainter& painter, const QTransform& toDevice)
        : painter_(painter), toDevice_(toDevice), snap_(!isVector(painter))
    {
    }

    void rectangle(const PageItem& item)
    {
        const QRectF box = toDevice_.mapRect(item.rect);
        painter_.fillRect(box, item.fill);
        if (item.penPx <= 0)
            return;
        const double width = PagePainter::penWidth(painter_, item.penPx);
        painter_.setPen(pen(width));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(QRectF(QPointF(snap(box.left(), width), snap(box.top(), width)),
                                 QPointF(snap(box.right(), width), snap(box.bottom(), width))));
    }

    void line(const PageItem& item)
    {
        if (item.penPx <= 0)
            return;
        const double width = PagePainter::penWidth(painter_, item.penPx);
        const QPointF a = toDevice_.map(item.line.p1());
        const QPointF b = toDevice_.map(item.line.p2());
        painter_.setPen(pen(width));
        painter_.drawLine(QPointF(snap(a.x(), width), snap(a.y(), width)), QPointF(snap(b.x(), width), snap(b.y(), width)));
    }

    void text(const PageItem& item)
    {
        if (item.text.isEmpty())
            return;
        const QRectF box = toDevice_.mapRect(item.rect);
        QFont font = PageLayout::fontOf(item.font);
        // The font's size in device pixels is its point size on the sheet.
        const double pixels = item.font.pointSize / 72 * toDevice_.m22() * kMmPerInch;
        font.setPointSizeF(pixels * 72 / painter_.device()->logicalDpiY());
        const QFontMetricsF metrics(font, painter_.device());
        QString text = item.text;
        double width = metrics.horizontalAdvance(text);
        // A device whose hinted metrics are wider than the layout's would push a cut text out
        // of its box: it loses further characters from its end here.
        while (item.truncates && width > box.width() && !text.isEmpty()) {
            text.chop(text.size() > 1 && text.at(text.size() - 1).isLowSurrogate() ? 2 : 1);
            width = metrics.horizontalAdvance(text);
        }
        double left = box.left();
        if (item.align == TextAlign::Center)
            left = box.center().x() - width / 2;
        else if (item.align == TextAlign::Right)
            left = box.right() - width;
        painter_.setFont(font);
        painter_.setPen(item.font.color);
        painter_.drawText(QPointF(left, box.top() + metrics.ascent()), text);
    }

    void picture(const PageItem& item)
    {
        if (item.picture.isNull())
            return;
        QPicture picture;
        picture.setData(item.picture.picture.constData(), uint(item.picture.picture.size()));
        const QRectF box = toDevice_.mapRect(item.rect);
        // drawPicture plays a picture back at its own physical size (96 units per inch), so the
        // scale to the box is taken over that size.
        const double sx = box.width() / item.picture.size.width() * picture.logicalDpiX()
                        / painter_.device()->logicalDpiX();
        const double sy = box.height() / item.picture.size.height() * picture.logicalDpiY()
                        / painter_.device()->logicalDpiY();
        painter_.save();
        painter_.setWorldTransform(QTransform(sx, 0, 0, sy, box.x(), box.y()));
        painter_.drawPicture(0, 0, picture);
        painter_.restore();
    }

    void image(const PageItem& item)
    {
        painter_.drawImage(toDevice_.mapRect(item.rect), item.image);
    }

private:
    static QPen pen(double width)
    {
        QPen pen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        return pen;
    }

    // On pixel devices a line lies on whole pixels, so it prints sharp: an even width is
    // centred on a pixel edge, an odd width on a pixel centre.
    double snap(double value, double width) const
    {
        if (!snap_)
            return value;
        const bool odd = int(std::lround(width)) % 2 == 1;
        return odd ? std::floor(value) + 0.5 : std::round(value);
    }

    QPainter& painter_;
    QTransform toDevice_;
    bool snap_;
};

} // namespace

double PagePainter::penWidth(const QPainter& painter, int pixels)
{
    if (!isVector(painter))
        return pixels;
    return pixels / kVectorPixelsPerInch * painter.device()->logicalDpiX();
}

void PagePainter::paint(QPainter& painter, const ReportPage& page, const QRectF& target)
{
    if (page.paperMm.isEmpty())
        return;
    const QTransform toDevice = QTransform::fromScale(target.width() / page.paperMm.width(),
                                                      target.height() / page.paperMm.height())
                              * QTransform::fromTranslate(target.x(), target.y()) * painter.combinedTransform();
    painter.save();
    painter.setViewTransformEnabled(false);
    painter.setWorldTransform(QTransform());
    // A PDF or a print would store the pictures as JPEG, which rings around the logo's small
    // lettering; every picture keeps its own pixels.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform
                           | QPainter::LosslessImageRendering);
    DevicePage device(painter, toDevice);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Rectangle: device.rectangle(item); break;
        case PageItem::Kind::Line: device.line(item); break;
        case PageItem::Kind::Text: device.text(item); break;
        case PageItem::Kind::Picture: device.picture(item); break;
        case PageItem::Kind::Image: device.image(item); break;
        }
    }
    painter.restore();
}

} // namespace report
