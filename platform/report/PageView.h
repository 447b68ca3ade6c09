#pragma once

#include <QWidget>

namespace report {

struct ReportPage;

// The page as the preview shows it: at `zoomPercent` of its size on the screen, on a grey
// desk, casting a shadow `shadowDepth` pixels deep to the lower right.
class PageView : public QWidget {
    Q_OBJECT
public:
    PageView(const ReportPage& page, double zoomPercent, int shadowDepth, QWidget* parent);

    QSize sizeHint() const override;
    // Where the sheet lies in the widget.
    QRect pageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ReportPage& page_;
    double zoom_;
    int shadow_;
};

} // namespace report
