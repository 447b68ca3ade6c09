#pragma once

#include <QApplication>
#include <QString>

#include <utility>

namespace ui {

// The text of the default error box: the message, with a "." appended when its last
// character has a higher code than the full stop.
QString errorBoxText(const QString& message);

// The application's title, the caption of the default error box. Kept apart from Qt's display
// name, which some platforms append to every window caption.
void setApplicationTitle(const QString& title);

// Shows the default error box: error icon, the application title as caption
// (setApplicationTitle), errorBoxText(message) as text, over the active
// window. Goes through ui::MessageBox, so its test hook sees it.
void showDefaultErrorBox(const QString& message);

// Shows the error being handled in the default error box: the what() text of a
// std::exception, a fixed text for anything else. Call only from a catch block.
void showCurrentErrorBox();

// Runs an event handler; an error escaping it ends the handler where it stands and is shown
// in the default error box, nothing is rolled back, and the caller goes on. Wrap every handler
// connected to a Qt signal or timer in this: an error must not unwind through Qt's own frames.
template <class Handler> void guarded(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        showCurrentErrorBox();
    }
}

// The application object of both programs: an error that escapes an event handler ends that
// handler and is shown in the default error box; the program keeps running. It also maps the
// windows' fonts to installed faces. This is the last
// line of defence for handlers that guarded() does not wrap.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ui
