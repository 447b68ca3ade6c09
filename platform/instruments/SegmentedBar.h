#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <memory>

class QPainter;

namespace instruments {

// A colour of the bar and its share of the bar's length (shares are proportions).
struct ColorBand {
    QColor color;
    double share = 0;
};

// A horizontal row of blocks, each block in one colour. The colours either form one gradient
// along the bar or solid bands. The bar fills up to its value, held within its scale.
// Gradient: each colour is at full strength in the middle of its share and blends into its
// neighbours; the first and last colours run out to the ends. Discrete: each block takes the
// colour of the band its middle lies in. Unlit blocks show their colour dimmed.
// On screen the bar is kept as pixels twice, all blocks unlit and all lit, for the widget's
// size and device pixel ratio, so a reading only copies them; a reading that lights no other
// block repaints nothing. Every setting drops those pixels; paint() always draws vectors.
// Main thread only, as every widget.
class SegmentedBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE SetValue)
    Q_PROPERTY(double minimum READ minimum)
    Q_PROPERTY(double maximum READ maximum)
    Q_PROPERTY(int blockCount READ blockCount WRITE setBlockCount)
    Q_PROPERTY(int litBlockCount READ litBlockCount)
public:
    enum class BandMode { Gradient, Discrete };

    explicit SegmentedBar(QWidget* parent = nullptr);
    ~SegmentedBar() override;

    void setScale(double minimum, double maximum);
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    void setBands(const QList<ColorBand>& bands, BandMode mode);
    const QList<ColorBand>& bands() const { return bands_; }
    BandMode bandMode() const { return mode_; }

    void SetValue(double value);
    double value() const { return value_; }
    double displayedValue() const;          // value() held within the scale
    double filledFraction() const;          // 0 to 1
    void setBlockCount(int count);          // 40 by default
    int blockCount() const;                 // blocks along the whole bar
    int litBlockCount() const;              // blocks drawn in colour
    // The colour of the block at `index` (0 = left end) when lit.
    QColor blockColor(int index) const;

    // Paints the bar into `painter` over `target`, as vectors.
    void paint(QPainter& painter, const QRectF& target) const;
    QSize sizeHint() const override { return {433, 49}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Pixels;
    const Pixels& pixels(qreal devicePixelRatio) const;
    void paintBar(QPainter& painter, const QRectF& target, int lit) const;
    void settingChanged();

    mutable std::unique_ptr<Pixels> pixels_;
    double minimum_ = 0;
    double maximum_ = 100;
    QList<ColorBand> bands_;
    BandMode mode_ = BandMode::Gradient;
    double value_ = 0;
    int blocks_ = 40;
};

} // namespace instruments
