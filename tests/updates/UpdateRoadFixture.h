#pragma once

#include "FakeTesterSide.h"
#include "RecordingUpdatesView.h"
#include "updates/UpdateController.h"
#include "UpdateServerRig.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

struct StartedProgram {
    QString program;
    QStringList arguments;
    bool connectionOpen; // whether the FTP client still had a connection when it was started
    QStringList folder;  // the entries of the program folder then
};

// The updates core without a window, in a program folder of its own, with a real FTP update
// server on 127.0.0.1 named in "Tester.ini". The flasher start is recorded, not done; the n-th
// start gets the process id kFirstProcessId + n - 1, and the core hears that it still runs while
// flasherRunning is true.
class UpdateRoadTest : public ::testing::Test, protected UpdateServerRig {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the server (with `serverOptions`) and writes its settings.
    void startServer(const QString& password = QStringLiteral("pw-Xq7!"));
    // An empty host leaves the key out.
    void writeServerSettings(const QString& host, int port, const QString& password);
    // Builds the core; unless `systemStart`, its flasher start and its view of whether the
    // flasher runs are the recording ones.
    void create(bool systemStart = false);
    // Runs the event loop until the view has been told `call` (at most 10 s).
    bool waitFor(const QString& call);
    static void pump(int ms);
    ftp::FtpClient* client() const { return core->FtpClient1(); }
    // The program folder, with its trailing separator.
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QStringList folderEntries() const { return entriesOf(dir.path()); }

    QTemporaryDir dir;
    RecordingUpdatesView view;
    FakeTesterSide tester;
    std::unique_ptr<updates::UpdateController> core;
    static constexpr qint64 kFirstProcessId = 4100;
    QList<StartedProgram> started;
    bool flasherRunning = false;
    QList<qint64> askedRunning; // the process ids the core asked about, in order
};
