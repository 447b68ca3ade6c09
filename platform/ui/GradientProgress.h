#pragma once

#include <QString>
#include <QWidget>

namespace ui {

// A progress bar with a gradient fill and a formatted caption. At 0 percent it is plain silver
// inside a lowered bevel; above 0 a black-to-green background lies under a green-to-lime fill
// of the first `percent` share of the width, both cut by silver gaps every 5 pixels. The
// caption is centred over it, bold blue with a grey shadow and a cream outline.
// Main thread only.
class GradientProgress : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int percent READ percent WRITE setPercent NOTIFY percentChanged)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit GradientProgress(QWidget* parent = nullptr);

    int percent() const { return percent_; }
    // Takes 0 to 100; any other value leaves the bar unchanged. Schedules a repaint; call
    // repaint() to show it at once.
    void setPercent(int percent);

    // A format string that gets the percent as its only integer argument ("%d" the percent,
    // "%%" a percent sign); a caption that does not format is shown as it stands.
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    // The caption as drawn now.
    QString displayedCaption() const;

signals:
    void percentChanged(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = 0;
    QString caption_;
};

} // namespace ui
