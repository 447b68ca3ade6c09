// The update road: the version check, the downloads of the executable and the firmware, the
// start of the flasher, and the exchange of a downloaded executable at shutdown.
#include "updates/UpdateController.h"

#include "file/FileBounds.h"
#include "file/ProgramFiles.h"
#include "file/RegularFile.h"
#include "ftp/FtpClient.h"
#include "ProgramVersion.h"
#include "settings/TesterSettings.h"
#include "signing/CodeSignature.h"
#include "updates/DetachedProgram.h"
#include "updates/TesterSide.h"
#include "updates/UpdatesView.h"
#include "updates/VersionFile.h"

#include <QDir>
#include <QFile>

#include <chrono>

namespace updates {

namespace {

// The client's transfer time-out: 1092 ticks of 55 ms, about a minute.
constexpr std::chrono::milliseconds kTransferTimeout{1092 * 55};

// The local file of each purpose's download, and the most it may take.
struct Download {
    QString file;
    qint64 maxBytes;
};

Download downloadOf(Purpose purpose)
{
    if (purpose == Purpose::Firmware)
        return {files::FirmwareImageName, files::FirmwareImageMaxBytes};
    if (purpose == Purpose::Exe)
        return {files::NewMainProgramName, files::ProgramMaxBytes};
    return {files::VersionFileName, files::VersionFileMaxBytes};
}

// The flasher opens its image under any case spelling of the name, so beside a complete
// download no other spelling may stand.
void removeOtherSpellings(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry != name && entry.compare(name, Qt::CaseInsensitive) == 0)
            QFile::remove(dir.filePath(entry));
    }
}

// The password is handed to the client only: it is never logged or shown.
void applyServerSettings(ftp::FtpClient& client, const TesterSettings::UpdateServer& server)
{
    client.setServerAddress(server.host);
    client.setPort(server.port);
    client.setUserName(server.user);
    client.setPassword(server.password);
}

} // namespace

UpdateController::UpdateController(UpdatesView& view, TesterSide& tester, Options options, Guard guard,
                                   QObject* parent)
    : QObject(parent), view_(view), tester_(tester), options_(std::move(options)), guard_(std::move(guard))
{
    setObjectName(QStringLiteral("Updates"));
    if (!options_.startProgram)
        options_.startProgram = detached::start;
    if (!options_.programRunning)
        options_.programRunning = detached::running;

    client_ = new ftp::FtpClient(this);
    client_->setObjectName(QStringLiteral("FtpClient1"));
    client_->setTransferTimeout(kTransferTimeout);
    connect(client_, &ftp::FtpClient::FtpStatus, this, [this](ftp::StatusCode code, const QString& info) {
        run([&] { FtpClient1FtpStatus(code, info); });
    });
    connect(client_, &ftp::FtpClient::FtpError, this, [this](int code, const QString& message) {
        run([&] { FtpClient1FtpError(code, message); });
    });
    connect(client_, &ftp::FtpClient::TlsNotVerified, this, [this](const QString& reason) {
        view_.log(QStringLiteral("TLS no verificado, sesión FTP sin cifrar: ") + reason);
    });
}

UpdateController::~UpdateController() = default;

void UpdateController::protectServerPassword()
{
    TesterSettings(options_.programFolder).keepPasswordPrivate();
}

// --- Requests ------------------------------------------------------------------------------

void UpdateController::checkVersions()
{
    request(Purpose::Version);
}

void UpdateController::updateFirmware()
{
    // A second flasher would open the same bootloader as the one that runs.
    if (flasherProcess_ != 0 && options_.programRunning(flasherProcess_)) {
        view_.log(files::FlasherName + QStringLiteral(" sigue en marcha: no se descarga otro firmware"));
        return;
    }
    flasherProcess_ = 0;
    request(Purpose::Firmware);
}

void UpdateController::request(Purpose purpose)
{
    if (client_->UserLoggedIn())
        return;
    purpose_ = purpose;
    applyServerSettings(*client_, TesterSettings(options_.programFolder).updateServer());
    try {
        client_->Login();
    } catch (const ftp::ConnectError&) {
        view_.log(QStringLiteral("Conexion a internet no disponible!"));
        client_->Logout();
    }
}

// --- The client's events -------------------------------------------------------------------

void UpdateController::FtpClient1FtpStatus(int StatusCode, const QString&)
{
    if (!client_)
        return; // the program is closing
    switch (StatusCode) {
    case ftp::scClose:
        view_.log(QStringLiteral("Conexión cerrada"));
        return;
    case ftp::scOpen:
        view_.log(QStringLiteral("Conectado a ") + client_->ServerAddress());
        return;
    case ftp::scLogout:
        view_.log(QStringLiteral("Desconectado"));
        return;
    case ftp::scProgress:
        view_.log(QString::number(client_->BytesTransferred()) + QStringLiteral(" bytes Transferred"));
        return;
    case ftp::scLogin:
        loggedIn();
        return;
    case ftp::scTransferOK:
        view_.log(QStringLiteral("scTransferOK"));
        transferComplete();
        return;
    default:
        return;
    }
}

// Starts the download of `purpose` from `remotePath` into the program folder.
bool UpdateController::retrieve(const QString& remotePath, Purpose purpose)
{
    const Download download = downloadOf(purpose);
    return client_->Retrieve(remotePath, options_.programFolder + download.file, download.maxBytes);
}

void UpdateController::loggedIn()
{
    if (purpose_ == Purpose::Firmware) {
        view_.trace(QStringLiteral("Descargando firmware"));
        QString remote;
        for (int model = 1; model <= 4; ++model) {
            if (tester_.LogoNumber() == model) {
                view_.trace(QStringLiteral("Descargando modelo %1").arg(model));
                remote = QStringLiteral("/quorvex/tarnvale/firmware/model_%1/Quorvex.hex").arg(model);
            }
        }
        if (retrieve(remote, Purpose::Firmware))
            view_.log(QStringLiteral("Descargado firmware nuevo"));
    }
    if (purpose_ == Purpose::Version) {
        if (retrieve(QStringLiteral("quorvex/tarnvale/version.ini"), Purpose::Version))
            view_.log(QStringLiteral("Se ha descargado version.ini"));
    }
}

// A download is complete. Only the version branch changes the purpose, and it comes last.
// Logout runs the event loop, so the program may be closing (and the client gone) by the time
// it returns.
void UpdateController::transferComplete()
{
    if (purpose_ == Purpose::Firmware) {
        view_.log(QStringLiteral("Transferencia firmware completada"));
        removeOtherSpellings(options_.programFolder, downloadOf(Purpose::Firmware).file);
        client_->Logout();
        if (client_ && !client_->InProgress())
            flasherProcess_ =
                options_.startProgram(options_.programFolder + files::FlasherName, {QStringLiteral("English")});
    }
    if (purpose_ == Purpose::Exe) {
        view_.log(QStringLiteral("Transferencia Tarnvale.exe completada"));
        client_->Logout();
    }
    if (purpose_ == Purpose::Version) {
        view_.log(QStringLiteral("Transferencia version.ini completada"));
        versionsRead(VersionFile::read(options_.programFolder + downloadOf(Purpose::Version).file));
    }
}

void UpdateController::versionsRead(const VersionFile& versions)
{
    serverPcVersion_ = versions.pcVersion;
    view_.log(QStringLiteral("Version EXE servidor: ") + QString::number(serverPcVersion_));
    tester_.setServerFirmwareVersion(versions.firmwareVersion);
    view_.log(QStringLiteral("Version firmware Tarnvale servidor: ") + QString::number(versions.firmwareVersion));
    if (serverPcVersion_ > tarnvale::ProgramVersion) {
        view_.log(QStringLiteral("Actualizar programa."));
        purpose_ = Purpose::Exe;
        if (retrieve(QStringLiteral("/quorvex/tarnvale/Tarnvale.exe"), Purpose::Exe))
            view_.log(QStringLiteral("Descargado fichero Tarnvale.exe"));
    } else {
        view_.log(QStringLiteral("No es necesario actualizar"));
        client_->Logout();
    }
    if (versions.firmwareVersion > tester_.TesterFirmwareVersion())
        view_.log(QStringLiteral("Actualizar firmware Tester !!!!"));
}

void UpdateController::FtpClient1FtpError(int ErrorCode, const QString&)
{
    if (ErrorCode == ftp::TooLargeError) {
        const Download download = downloadOf(purpose_);
        view_.log(QStringLiteral("Descarga detenida: %1 pasa de %2 bytes").arg(download.file).arg(download.maxBytes));
        // The earlier file stays; the check goes on as for a version file too large to read.
        if (purpose_ == Purpose::Version) {
            versionsRead(VersionFile());
            return;
        }
    }
    view_.showTransmissionError();
}

// --- Shutdown ------------------------------------------------------------------------------

void UpdateController::closeConnection()
{
    if (!client_ || !client_->Connected())
        return;
    // A logout waiting in a handler below this one returns once the connection is dropped.
    client_->Abort();
    client_->deleteLater();
    client_ = nullptr;
    QFile::remove(options_.programFolder + files::NewMainProgramName);
}

void UpdateController::installDownloadedExecutable()
{
    const QString download = options_.programFolder + files::NewMainProgramName;
    const QString installed = options_.programFolder + files::MainProgramName;
    const QString old = options_.programFolder + files::OldMainProgramName;
    if (!files::entryExists(download))
        return;
    // Only a regular file of its own is checked: a link, a FIFO or a device there is deleted as
    // it stands, a link without its target.
    if (!files::isRegularFile(download, files::Links::Refuse) ||
        !signing::CodeSignature::samePublisher(options_.executablePath, download)) {
        QFile::remove(download);
        return;
    }
    view_.beep();
    // A download arrives without the right to run; it gets the running executable's.
    QFile::setPermissions(download, QFile::permissions(options_.executablePath));
    QFile::remove(old);
    const bool movedAway = QFile::rename(installed, old);
    if (!QFile::rename(download, installed)) {
        // The folder never lacks its executable: the running one goes back. The download
        // stays, and the next close tries again.
        if (movedAway)
            QFile::rename(old, installed);
        return;
    }
    QFile::remove(old);
    view_.showSoftwareUpdated();
}

} // namespace updates
