/*
 * Turns a table colour into a QColor and builds the screens' reading labels, each a ReadingLabel
 * so that a text too wide keeps its start in view.
 */
#include "look/ScreenLook.h"

#include "look/ReadingLabel.h"

namespace look {

QColor colourOf(const Rgb& rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* text, int pixelHeight, Qt::Alignment align,
                  const QRect& geometry)
{
    auto* label = new ReadingLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelHeight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kLabelBlue);
    label->setPalette(palette);
    // Vertical centring is added to whatever horizontal alignment the caller passes.
    label->setAlignment(align | Qt::AlignVCenter);
    label->setGeometry(geometry);
    return label;
}

} // namespace look
