/*
 * Paints one sheet of the preview: grey desk, shadow, white sheet, then the page through
 * PagePainter. sizeHint and pageRect share one scale, so the minimum size set at construction
 * holds the sheet, both margins and the shadow.
 */
#include "report/PageView.h"

#include "report/PagePainter.h"
#include "report/ReportPage.h"

#include <QPainter>

namespace report {

namespace {
constexpr int kMargin = 12;
const QColor kDesk(128, 128, 128);
const QColor kShadow(48, 48, 48);
} // namespace

PageView::PageView(const ReportPage& page, double zoomPercent, int shadowDepth, QWidget* parent)
    : QWidget(parent), page_(page), zoom_(zoomPercent), shadow_(shadowDepth)
{
    setObjectName(QStringLiteral("PageView"));
    setMinimumSize(sizeHint());
}

QRect PageView::pageRect() const
{
    // At 96 dpi and 100%, 96 / 25.4 ≈ 3.78 pixels per mm, so a 210 mm wide page is 794 pixels
    // wide.
    const double pixelsPerMm = logicalDpiX() / 25.4 * zoom_ / 100;
    const QSize size(qRound(page_.paperMm.width() * pixelsPerMm), qRound(page_.paperMm.height() * pixelsPerMm));
    // Centres the sheet plus its shadow, but never closer than kMargin to the left edge.
    const int left = std::max(kMargin, (width() - size.width() - shadow_) / 2);
    return QRect(QPoint(left, kMargin), size);
}

QSize PageView::sizeHint() const
{
    const double pixelsPerMm = logicalDpiX() / 25.4 * zoom_ / 100;
    return QSize(qRound(page_.paperMm.width() * pixelsPerMm), qRound(page_.paperMm.height() * pixelsPerMm))
         + QSize(2 * kMargin + shadow_, 2 * kMargin + shadow_);
}

void PageView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), kDesk);
    const QRect sheet = pageRect();
    painter.fillRect(sheet.translated(shadow_, shadow_), kShadow);
    painter.fillRect(sheet, Qt::white);
    PagePainter::paint(painter, page_, sheet);
}

} // namespace report
