/*
 * MessageBox passes every call to the handler stored by setMessageBoxHandler when one is set;
 * otherwise it shows a modal QMessageBox with one OK button and an icon picked from the flags.
 */
#include "ui/MessageBox.h"

#include <QMessageBox>

namespace ui {
namespace {

MessageBoxHandler& handler()
{
    static MessageBoxHandler current;
    return current;
}

QMessageBox::Icon iconFor(unsigned flags)
{
    // Only the icon bits count: MbIconError | MbOk gives Critical, and an unknown icon value gives
    // none.
    switch (flags & 0xF0u) {
    case MbIconError:
        return QMessageBox::Critical;
    case MbIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags)
{
    if (handler())
        return handler()(parent, text, caption, flags);
    QMessageBox box(iconFor(flags), caption, text, QMessageBox::Ok, parent);
    box.exec();
    return IdOk;
}

void setMessageBoxHandler(MessageBoxHandler replacement)
{
    handler() = std::move(replacement);
}

} // namespace ui
