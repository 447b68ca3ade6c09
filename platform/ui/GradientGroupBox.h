#pragma once

#include <QColor>
#include <QWidget>

namespace ui {

// A screen panel without caption or border, painted with a soft vertical gradient.
class GradientGroupBox : public QWidget {
    Q_OBJECT
public:
    explicit GradientGroupBox(QWidget* parent = nullptr);
    void setGradient(const QColor& top, const QColor& bottom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor top_{250, 251, 253};
    QColor bottom_{222, 228, 238};
};

} // namespace ui
