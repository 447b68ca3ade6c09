/*
 * Turns escaped errors into a message box. notify() catches whatever leaves event delivery and
 * calls showCurrentErrorBox, which rethrows to tell a std::exception from anything else. It shows
 * the text through showDefaultErrorBox under the stored title.
 */
#include "ui/GuardedApplication.h"

#include "ui/MessageBox.h"

#include <QFont>

#include <exception>

namespace ui {

namespace {
QString& applicationTitle()
{
    static QString title;
    return title;
}
} // namespace

void setApplicationTitle(const QString& title)
{
    applicationTitle() = title;
}

QString errorBoxText(const QString& message)
{
    // Compares by character code: "Disk full" gets a full stop, while "Done." and "Failed!" stay
    // as they are, since '!' has a lower code than '.'.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showDefaultErrorBox(const QString& message)
{
    MessageBox(QApplication::activeWindow(), errorBoxText(message), applicationTitle(),
               MbOk | MbIconError);
}

void showCurrentErrorBox()
{
    try {
        // Rethrows the exception being handled so the catch clauses below can sort it.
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
    // The windows are laid out for Tahoma and the reports for Arial; where those are missing,
    // metric-compatible or close faces keep texts inside their fixed-size labels.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentErrorBox();
        // False reports the event as unhandled once the box has been shown.
        return false;
    }
}

} // namespace ui
