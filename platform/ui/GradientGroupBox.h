#pragma once

#include <QColor>
#include <QWidget>

namespace ui {

// A screen panel without caption or border, painted with a soft vertical gradient. It paints
// all its pixels itself and its look depends on its size alone, so a child may keep the
// panel's pixels beneath it.
class GradientGroupBox : public QWidget {
    Q_OBJECT
public:
    explicit GradientGroupBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QColor top_{250, 251, 253};
    const QColor bottom_{222, 228, 238};
};

} // namespace ui
