/*
 * Paints a bevelled progress bar with a centred caption. setPercent and setCaption store the state
 * and schedule a repaint. paintEvent draws the bevel, background, fill and gap stripes, then the
 * text that displayedCaption formats, in the bold 15-pixel font the constructor sets.
 */
#include "ui/GradientProgress.h"

#include "text/TextFormat.h"

#include <QLinearGradient>
#include <QPainter>

namespace ui {

namespace {

const QColor kSilver(192, 192, 192);
const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kLime(0, 255, 0);
const QColor kBevelDark(128, 128, 128);
const QColor kBevelLight(255, 255, 255);
const QColor kCaption(0, 0, 255);
const QColor kShadow(128, 128, 128);
const QColor kOutline(255, 251, 240);

constexpr int kStep = 4; // coloured pixels between two gaps
constexpr int kGap = 1;
constexpr int kShadowOffset = 2;

// The end point is right()+1, the edge past the last column, so the gradient spans the full width
// of the area.
QLinearGradient horizontal(const QRect& area, const QColor& from, const QColor& to)
{
    QLinearGradient gradient(area.left(), 0, area.right() + 1, 0);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

} // namespace

GradientProgress::GradientProgress(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont captionFont;
    captionFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    captionFont.setPixelSize(15);
    captionFont.setBold(true);
    captionFont.setHintingPreference(QFont::PreferFullHinting);
    setFont(captionFont);
}

void GradientProgress::setPercent(int percent)
{
    // Out-of-range and unchanged values return before update() and the signal, so percentChanged
    // fires only on a real change.
    if (percent < 0 || percent > 100 || percent == percent_)
        return;
    percent_ = percent;
    update();
    emit percentChanged(percent_);
}

void GradientProgress::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

QString GradientProgress::displayedCaption() const
{
    // text::Format throws FormatError for a caption that does not format; the raw caption is then
    // shown.
    try {
        return text::Format(caption_, {qint64(percent_)});
    } catch (const text::FormatError&) {
        return caption_;
    }
}

void GradientProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect outer = rect();
    // Lowered bevel: dark on the top and left edges, light on the bottom and right.
    painter.fillRect(outer, kBevelLight);
    // Lengths one short leave the top-right and bottom-left corner pixels light.
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width() - 1, 1), kBevelDark);
    painter.fillRect(QRect(outer.left(), outer.top(), 1, outer.height() - 1), kBevelDark);
    const QRect inner = outer.adjusted(1, 1, -1, -1);

    if (percent_ == 0) {
        painter.fillRect(inner, kSilver);
    } else {
        painter.fillRect(inner, horizontal(inner, kBlack, kGreen));
        // Rounds to the nearest pixel: a 200-pixel interior at 33 percent gives (6600+50)/100 = 66
        // pixels filled.
        const int filled = (inner.width() * percent_ + 50) / 100;
        painter.fillRect(QRect(inner.left(), inner.top(), filled, inner.height()),
                         horizontal(inner, kGreen, kLime));
        // Silver columns at left+4, left+9, left+14 and so on leave four coloured pixels between
        // gaps, across both fill and background.
        for (int x = inner.left() + kStep; x <= inner.right(); x += kStep + kGap)
            painter.fillRect(QRect(x, inner.top(), kGap, inner.height()), kSilver);
    }

    const QString shown = displayedCaption();
    painter.setFont(font());
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto drawCaption = [&](int dx, int dy, const QColor& color) {
        painter.setPen(color);
        painter.drawText(inner.translated(dx, dy), Qt::AlignCenter, shown);
    };
    // Order matters: the shadow first, then the eight one-pixel outline copies, then the caption
    // on top.
    drawCaption(kShadowOffset, kShadowOffset, kShadow);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                drawCaption(dx, dy, kOutline);
    drawCaption(0, 0, kCaption);
}

} // namespace ui
