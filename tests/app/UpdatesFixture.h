#pragma once

#include "Form1Fixture.h"
#include "FtpTestServer.h"

#include <QStringList>

#include <memory>

struct StartedProgram {
    QString program;
    QStringList arguments;
    bool connectionOpen; // whether the FTP client still had a connection when it was started
    QStringList folder;  // the entries of the program folder then
};

// The main window with a real FTP update server on 127.0.0.1, named in "Tester.ini". The
// flasher start and the beep are recorded, not done; the n-th start gets the process id
// kFirstProcessId + n - 1, and the window hears that it still runs while flasherRunning is true.
class UpdatesTest : public Form1Test {
protected:
    void SetUp() override;

    // Serves `bytes` at `remotePath` below the server's root.
    void serve(const QString& remotePath, const QByteArray& bytes);
    void serveVersionFile(const QByteArray& text) { serve(QStringLiteral("quorvex/tarnvale/version.ini"), text); }
    // Starts the server (with `serverOptions`) and writes its settings.
    void startServer(const QString& password = QStringLiteral("pw-Xq7!"));
    // An empty host leaves the key out.
    void writeServerSettings(const QString& host, int port, const QString& password);
    // Builds the window and replaces its beep and, unless `systemStart`, its flasher start and
    // its view of whether the flasher runs.
    void createUpdateForm(bool systemStart = false);

    // The tester (plugged in first when it is not) answers with this logo number, or with this
    // firmware version (below 1000) and logo number 1.
    void answerLogo(int logo);
    void answerVersion(int firmware);
    // Makes the main window the active window, so that it is activated (again).
    void activate();
    // Runs the event loop until the log holds `line` (at most 10 s).
    bool waitForLog(const QString& line);
    // Runs the event loop until a message box has been shown (at most 10 s).
    bool waitForBox();
    // The log without the lines of download progress.
    QStringList logWithoutProgress() const;
    // Every entry of the program folder, hidden ones and links among them.
    QStringList folderEntries() const;

    QTemporaryDir serverRoot;
    FtpTestServer::Options serverOptions; // user and password are set by startServer
    std::unique_ptr<FtpTestServer> server;
    QString password;
    static constexpr qint64 kFirstProcessId = 4100;
    QList<StartedProgram> started;
    bool flasherRunning = false;
    QList<qint64> askedRunning; // the process ids the window asked about, in order
    int beeps = 0;
};
