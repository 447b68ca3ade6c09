#pragma once

#include <QString>

namespace korlune {

// What the flashing controller has the window show. Every call comes on the main thread, from
// inside one of the controller's handlers, in the order the effects take place.
class FlasherView {
public:
    virtual ~FlasherView() = default;

    // The diagnostic log, which the user never sees: one line added.
    virtual void log(const QString& line) = 0;

    // The status box the user reads: emptied, a line added, the line `index` (from 0)
    // rewritten, and the number of its lines.
    virtual void clearStatus() = 0;
    virtual void addStatusLine(const QString& line) = 0;
    virtual void setStatusLine(int index, const QString& line) = 0;
    virtual int statusLineCount() const = 0;

    // The progress of the programming, in percent; drawn at once, since the update processes
    // no event until its next reply wait.
    virtual void showProgress(int percent) = 0;

    // The updated tester has left the bus: the box that says so, with `text`. Returns once the
    // user has closed it.
    virtual void showUpdateFinished(const QString& text) = 0;
    // Then the program ends.
    virtual void terminate() = 0;
    // A close of the window asked for during the update takes effect now that the update, and
    // the box of the error that stopped it, are over.
    virtual void closeAfterUpdate() = 0;
};

} // namespace korlune
