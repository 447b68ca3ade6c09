#include "GuardedApplication.h"

#include "MessageBox.h"

#include <exception>

namespace ui {

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showDefaultErrorBox(const QString& message)
{
    MessageBox(QApplication::activeWindow(), errorBoxText(message), QGuiApplication::applicationDisplayName(),
               MbOk | MbIconError);
}

void showCurrentErrorBox()
{
    try {
        throw;
    } catch (const std::exception& error) {
        showDefaultErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        showDefaultErrorBox(QStringLiteral("Unknown error"));
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentErrorBox();
        return false;
    }
}

} // namespace ui
