/*
 * A widget bar of blocks lit up to its value, each block's colour sampled from colour bands.
 * paintBar() is the one drawing routine and takes how many blocks to light. paint() passes the
 * current count. On a raster device, paintEvent() instead copies two pixmaps that pixels() renders
 * with no block lit and with every block lit, and splits them at the first unlit block. The cache
 * in pixels_ lasts until a setting drops it or the size or device pixel ratio changes.
 */
#include "instruments/SegmentedBar.h"

#include "instruments/ScreenPixels.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace instruments {

namespace {

const QColor kPanel(24, 26, 30);
constexpr double kPanelMargin = 5;
constexpr double kGap = 2;

// Linear blend per channel with an opaque result; t of 0 gives a, t of 1 gives b.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The colour at `position` (0 = left end, 1 = right end) of bands given as shares.
QColor colorAt(const QList<ColorBand>& bands, SegmentedBar::BandMode mode, double position)
{
    if (bands.isEmpty())
        return QColor(0, 255, 0);
    double total = 0;
    for (const ColorBand& band : bands)
        total += std::max(0.0, band.share);
    // Negative shares count as zero; when no share is left to divide, the first colour fills the
    // bar.
    if (total <= 0)
        return bands.first().color;
    QList<double> middles;
    double start = 0;
    // Shares 1 and 3 give bands 0–0.25 and 0.25–1, with middles 0.125 and 0.625; Discrete returns
    // the band the position falls in.
    for (const ColorBand& band : bands) {
        const double share = std::max(0.0, band.share) / total;
        if (mode == SegmentedBar::BandMode::Discrete && position < start + share)
            return band.color;
        middles.append(start + share / 2);
        start += share;
    }
    // Gradient positions past the last middle stay the last colour; Discrete reaches here only
    // past the last band's end.
    if (mode == SegmentedBar::BandMode::Discrete || position >= middles.last())
        return bands.last().color;
    if (position <= middles.first())
        return bands.first().color;
    // The position lies strictly between the first and last middles, so the search stops in range:
    // at 0.375 with middles 0.125 and 0.625 it finds i = 1 and blends half-way.
    int i = 1;
    while (middles[i] < position)
        ++i;
    return mix(bands[i - 1].color, bands[i].color,
               (position - middles[i - 1]) / (middles[i] - middles[i - 1]));
}

// The row of blocks inside the frame of a bar drawn over `target`.
struct BlockRow {
    // The panel sits 2 inside the frame and the blocks sit kPanelMargin inside it. n blocks and n
    // - 1 gaps fill the area, so pitch is (width + gap) / n: 423 wide on 40 blocks gives 10.625.
    BlockRow(const QRectF& target, int blocks)
        : panel(target.adjusted(2, 2, -2, -2)),
          area(panel.adjusted(kPanelMargin - 2, kPanelMargin - 2, 2 - kPanelMargin, 2 - kPanelMargin)),
          pitch((area.width() + kGap) / blocks), top(std::round(area.top())), bottom(std::round(area.bottom()))
    {
    }
    // Whole-pixel edges keep every block equally sharp.
    double left(int index) const { return std::round(area.left() + index * pitch); }
    QRectF block(int index) const
    {
        const double l = left(index);
        // The right edge is the next block's rounded left less the gap, so the last block ends
        // exactly at the area's right edge.
        return {l, top, std::round(area.left() + (index + 1) * pitch - kGap) - l, bottom - top};
    }

    QRectF panel;
    QRectF area;
    double pitch;
    double top;
    double bottom;
};

} // namespace

struct SegmentedBar::Pixels {
    QSize size;
    qreal devicePixelRatio;
    ScreenPixels unlit;
    ScreenPixels lit;
};

SegmentedBar::SegmentedBar(QWidget* parent) : QWidget(parent)
{
    resize(sizeHint());
}

SegmentedBar::~SegmentedBar() = default;

void SegmentedBar::settingChanged()
{
    pixels_.reset();
    update();
}

void SegmentedBar::setScale(double minimum, double maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    settingChanged();
}

void SegmentedBar::setBands(const QList<ColorBand>& bands, BandMode mode)
{
    bands_ = bands;
    mode_ = mode;
    settingChanged();
}

void SegmentedBar::SetValue(double value)
{
    // The value is stored either way; only a change in the number of lit blocks is worth a
    // repaint.
    const int litBefore = litBlockCount();
    value_ = value;
    if (litBlockCount() != litBefore)
        update();
}

double SegmentedBar::displayedValue() const
{
    return std::clamp(value_, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
}

double SegmentedBar::filledFraction() const
{
    const double span = maximum_ - minimum_;
    return span > 0 ? (displayedValue() - minimum_) / span : 0.0;
}

void SegmentedBar::setBlockCount(int count)
{
    blocks_ = std::max(1, count);
    settingChanged();
}

int SegmentedBar::blockCount() const
{
    return blocks_;
}

// A block lights once the value reaches its middle; the tolerance keeps exact fractions
// (40 of 50 on 40 blocks) from losing a block to rounding.
int SegmentedBar::litBlockCount() const
{
    // Block i lights once the fraction times the block count reaches i + 0.5: 31 of 100 on 40
    // blocks gives 12.4, and adding 0.5 floors to 12.
    return std::min(blocks_, int(std::floor(filledFraction() * blocks_ + 0.5 + 1e-9)));
}

QColor SegmentedBar::blockColor(int index) const
{
    return colorAt(bands_, mode_, (index + 0.5) / blocks_);
}

void SegmentedBar::paint(QPainter& painter, const QRectF& target) const
{
    paintBar(painter, target, litBlockCount());
}

void SegmentedBar::paintBar(QPainter& painter, const QRectF& target, int lit) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Recessed dark panel in a light frame, as on an LED bar graph.
    QLinearGradient frame(target.topLeft(), target.bottomLeft());
    frame.setColorAt(0, QColor(120, 122, 128));
    frame.setColorAt(1, QColor(235, 236, 240));
    painter.setPen(Qt::NoPen);
    painter.setBrush(frame);
    painter.drawRoundedRect(target, 4, 4);
    const BlockRow row(target, blocks_);
    painter.setBrush(kPanel);
    painter.drawRoundedRect(row.panel, 3, 3);

    for (int i = 0; i < blocks_; ++i) {
        const QRectF block = row.block(i);
        const QColor color = blockColor(i);
        if (i < lit) {
            QLinearGradient glow(block.topLeft(), block.bottomLeft());
            glow.setColorAt(0, color.lighter(135));
            glow.setColorAt(0.35, color);
            glow.setColorAt(1, color.darker(125));
            painter.setBrush(glow);
        } else {
            // Unlit blocks take 22% of the way from the panel colour to their own.
            painter.setBrush(mix(kPanel, color, 0.22));
        }
        painter.drawRoundedRect(block, 1.5, 1.5);
    }
    painter.restore();
}

const SegmentedBar::Pixels& SegmentedBar::pixels(qreal devicePixelRatio) const
{
    if (pixels_ && pixels_->size == size() && pixels_->devicePixelRatio == devicePixelRatio)
        return *pixels_;
    const QRectF area(rect());
    // The lambdas hold `area` by reference, which works because ScreenPixels::of calls them before
    // returning. A lit count of 0 and one of blocks_ give the two extremes.
    pixels_ = std::make_unique<Pixels>(Pixels{
        size(), devicePixelRatio,
        ScreenPixels::of(area, devicePixelRatio, [&](QPainter& painter) { paintBar(painter, area, 0); }),
        ScreenPixels::of(area, devicePixelRatio, [&](QPainter& painter) { paintBar(painter, area, blocks_); })});
    return *pixels_;
}

// The lit pixels end where the first unlit block begins, in the gap after the last lit one,
// which looks the same in both.
void SegmentedBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal ratio = screenPixelRatio(painter);
    // A painter that scales or records gets plain vectors, with no cache.
    if (ratio <= 0) {
        paint(painter, rect());
        return;
    }
    const Pixels& cached = pixels(ratio);
    const int lit = litBlockCount();
    // With 12 of 40 blocks lit at the default size, the split is round(5 + 12 × 10.625) = 133.
    const double litEnd = lit == 0 ? 0 : lit == blocks_ ? width() : BlockRow(QRectF(rect()), blocks_).left(lit);
    // Each pixel from one of them: the frame's antialiased corners are in both.
    if (lit < blocks_) {
        painter.setClipRect(QRectF(litEnd, 0, width() - litEnd, height()));
        cached.unlit.drawOn(painter);
    }
    if (lit > 0) {
        painter.setClipRect(QRectF(0, 0, litEnd, height()));
        cached.lit.drawOn(painter);
    }
}

} // namespace instruments
