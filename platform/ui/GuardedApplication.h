#pragma once

#include <QApplication>
#include <QString>

namespace ui {

// The text of the default error box: the message, with a "." appended when its last
// character has a higher code than the full stop.
QString errorBoxText(const QString& message);

// Shows the default error box: error icon, the application title as caption
// (QGuiApplication::applicationDisplayName()), errorBoxText(message) as text.
void showDefaultErrorBox(const QString& message);

// The application object of both programs: an error that escapes an event handler ends that
// handler and is shown in the default error box; the program keeps running.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ui
