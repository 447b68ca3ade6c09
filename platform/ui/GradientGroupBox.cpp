/*
 * Fills the whole widget with a vertical gradient from top_ at the top edge to bottom_ at the
 * bottom; since every pixel is painted, the background is not erased first.
 */
#include "ui/GradientGroupBox.h"

#include <QLinearGradient>
#include <QPainter>

namespace ui {

GradientGroupBox::GradientGroupBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, top_);
    gradient.setColorAt(1, bottom_);
    painter.fillRect(rect(), gradient);
}

} // namespace ui
