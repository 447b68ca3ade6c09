#pragma once

#include "Form1Fixture.h"
#include "UpdateServerRig.h"

#include <QStringList>

struct StartedProgram {
    QString program;
    QStringList arguments;
};

// The main window with a real FTP update server on 127.0.0.1, named in "Tester.ini". The
// flasher start and the beep are recorded, not done; the n-th start gets the process id
// kFirstProcessId + n - 1, and the window hears that it still runs while flasherRunning is true.
class UpdatesTest : public Form1Test, protected UpdateServerRig {
protected:
    void SetUp() override;

    // Starts the server (with `serverOptions`) and writes its settings.
    void startServer(const QString& password = QStringLiteral("pw-Xq7!"));
    // An empty host leaves the key out.
    void writeServerSettings(const QString& host, int port, const QString& password);
    // Builds the window and replaces its beep, its flasher start and its view of whether the
    // flasher runs.
    void createUpdateForm();

    // The tester (plugged in first when it is not) answers with this logo number.
    void answerLogo(int logo);
    // Makes the main window the active window, so that it is activated (again).
    void activate();
    // Runs the event loop until the log holds `line` (at most 10 s).
    bool waitForLog(const QString& line);
    // Runs the event loop until a message box has been shown (at most 10 s).
    bool waitForBox();

    static constexpr qint64 kFirstProcessId = 4100;
    QList<StartedProgram> started;
    bool flasherRunning = false;
    QList<qint64> askedRunning; // the process ids the window asked about, in order
    int beeps = 0;
};
