#pragma once

#include "event/HandlerGuard.h"
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace ftp {
class FtpClient;
}
struct VersionFile;

namespace updates {

class TesterSide;
class UpdatesView;

// What the open FTP connection is for; none before the first request.
enum class Purpose { None, Version, Exe, Firmware };

// The update road: the version check and what follows from it, the download of a newer
// executable, the firmware download and the start of the flasher (one at a time), and at exit
// the exchange of a downloaded executable. It owns the FTP client and tells its view what to
// show. Its handlers bear the names the window gives them. Main thread only; the view and the
// tester side belong to the caller and outlive it. An error escaping a handler of the client's
// events goes to the guard; one escaping an operation goes to its caller.
class UpdateController : public QObject {
    Q_OBJECT
public:
    // Runs each handler of the client's events; the window passes the guard that shows an
    // escaping error in the default error box.
    using Guard = event::HandlerGuard;

    struct Options {
        // The program folder, with its trailing separator: the downloads, the exchange and the
        // flasher live there, and its settings file names the server.
        QString programFolder;
        // The running executable: a download is installed only when signed by its publisher.
        QString executablePath;
        // Starts a program without waiting for it; returns its process id, 0 when it did not
        // start. The system's detached start unless set.
        std::function<qint64(const QString& program, const QStringList& arguments)> startProgram;
        // Whether the program of that process id still runs. The system's answer unless set.
        std::function<bool(qint64 processId)> programRunning;
    };

    UpdateController(UpdatesView& view, TesterSide& tester, Options options, Guard guard = {},
                     QObject* parent = nullptr);
    ~UpdateController() override;

    // Start-up: a settings file that holds the server's password is narrowed to its owner's
    // access.
    void protectServerPassword();

    // --- Requests, refused while a connection is logged in -------------------------------
    // The main window was activated: the version check.
    void checkVersions();
    // The update button: the firmware image of the tester's model, then the flasher; nothing
    // while the flasher started last still runs.
    void updateFirmware();

    // --- Handlers of the client's events -------------------------------------------------
    void FtpClient1FtpStatus(int StatusCode, const QString& InfoText);
    void FtpClient1FtpError(int ErrorCode, const QString& ErrorText);

    // --- Shutdown, in this order ----------------------------------------------------------
    // A connection still open is dropped, the client with it, and a downloaded executable,
    // which may be incomplete, is deleted.
    void closeConnection();
    // A downloaded executable signed by the running one's publisher replaces it; any other
    // is deleted.
    void installDownloadedExecutable();

    // --- State ------------------------------------------------------------------------------
    // The client; none once closeConnection has dropped a connection.
    ftp::FtpClient* FtpClient1() const { return client_; }
    Purpose FtpMode() const { return purpose_; }
    // The newest program version on the server, in hundredths; 0 before a completed check.
    qint32 ServerPcVersion() const { return serverPcVersion_; }

private:
    void request(Purpose purpose);
    void loggedIn();
    void transferComplete();
    // The version branch on the versions read from the server's file.
    void versionsRead(const VersionFile& versions);
    bool retrieve(const QString& remotePath, Purpose purpose);

    UpdatesView& view_;
    TesterSide& tester_;
    Options options_;
    Guard guard_;
    void run(const std::function<void()>& handler) const { event::runGuarded(guard_, handler); }
    ftp::FtpClient* client_ = nullptr; // a child of this object
    Purpose purpose_ = Purpose::None;
    qint32 serverPcVersion_ = 0;
    qint64 flasherProcess_ = 0; // the flasher started last; 0 for none
};

} // namespace updates
