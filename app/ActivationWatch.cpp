/*
 * Filters every application event to tell when the main window counts as activated: its first
 * WindowActivate, the hiding of a top-level dialog that is not a message box, or the next
 * activation after such a dialog hid while another window had the focus. Calling stop keeps the
 * callback from running.
 */
#include "ActivationWatch.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>

ActivationWatch::ActivationWatch(QWidget* window, std::function<void()> onActivate)
    : QObject(window), window_(window), onActivate_(std::move(onActivate))
{
    qApp->installEventFilter(this);
}

ActivationWatch::~ActivationWatch()
{
    qApp->removeEventFilter(this);
}

void ActivationWatch::activated(bool counts)
{
    shown_ = true;
    windowClosed_ = false;
    if (counts && !stopped_ && onActivate_)
        onActivate_();
}

bool ActivationWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || qobject_cast<QMessageBox*>(dialog))
            return false;
        // The system may hand the focus back before the dialog hears that it is hidden.
        if (window_->isActiveWindow())
            activated(true);
        else
            windowClosed_ = true;
    } else if (watched == window_ && event->type() == QEvent::WindowActivate) {
        activated(!shown_ || windowClosed_);
    }
    return false;
}
