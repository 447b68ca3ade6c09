#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

// What a shown window holds on the screen, and its repaints, for the tests that compare the
// repaint of a change with painting the window whole. No timer runs inside these, so nothing
// changes between the two pictures compared.
namespace screenrepaint {

// The window's pixels as its backing store holds them.
inline QImage onScreen(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Runs the repaints that updates have asked for, as the event loop would.
inline void runPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// Every widget of the window painted anew; an update of the window alone would leave its
// opaque children as they are.
inline void repaintWhole(QWidget& window)
{
    window.update();
    for (QWidget* child : window.findChildren<QWidget*>())
        child->update();
    runPending();
}

} // namespace screenrepaint
