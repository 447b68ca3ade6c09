#pragma once

#include <QString>

namespace updates {

// What the updates core has the window show. Every call comes on the main thread, from inside
// one of the core's operations or handlers, in the order the effects take place.
class UpdatesView {
public:
    virtual ~UpdatesView() = default;

    // The diagnostic log: a logged line is kept whether the log is shown or not, a traced line
    // only while it is shown.
    virtual void log(const QString& line) = 0;
    virtual void trace(const QString& line) = 0;

    // The server or the transfer reported an error: the one modal box of every such error.
    virtual void showTransmissionError() = 0;
    // A verified download has become the program's executable: the modal box that says so.
    virtual void showSoftwareUpdated() = 0;
    // The system sound that announces the exchange of the executable.
    virtual void beep() = 0;
};

} // namespace updates
