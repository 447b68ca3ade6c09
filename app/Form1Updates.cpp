// Updates: the version check, the downloads of the executable and the firmware, the start of
// the flasher, and the exchange of a downloaded executable at shutdown.
#include "TForm1.h"

#include "CodeSignature.h"
#include "DetachedProgram.h"
#include "FileBounds.h"
#include "FtpClient.h"
#include "GuardedApplication.h"
#include "MessageBox.h"
#include "ProgramFiles.h"
#include "ProgramVersion.h"
#include "RegularFile.h"
#include "VersionFile.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QStyle>

namespace {

// The client's transfer time-out: 1092 ticks of 55 ms, about a minute.
constexpr std::chrono::milliseconds kTransferTimeout{1092 * 55};

const QString kVersion = QStringLiteral("version");
const QString kExe = QStringLiteral("exe");
const QString kFirmware = QStringLiteral("firmware");

// The local file of each purpose's download, and the most it may take.
struct Download {
    QString file;
    qint64 maxBytes;
};

Download downloadOf(const QString& purpose)
{
    if (purpose == kFirmware)
        return {files::FirmwareImageName, files::FirmwareImageMaxBytes};
    if (purpose == kExe)
        return {files::NewMainProgramName, files::ProgramMaxBytes};
    return {files::VersionFileName, files::VersionFileMaxBytes};
}

// Starts the download of `purpose` from `remotePath` into the program folder.
bool retrieve(ftp::FtpClient& client, const QString& remotePath, const QString& appDir, const QString& purpose)
{
    const Download download = downloadOf(purpose);
    return client.Retrieve(remotePath, appDir + download.file, download.maxBytes);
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

void restyle(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// The update button's mouse events. A release is handed to the button first, so that its
// click comes before the mouse-up, as it does for the panel the button stands for.
class MouseEventsFilter : public QObject {
public:
    explicit MouseEventsFilter(TForm1* form) : QObject(form), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            ui::guarded([this] { form_->pnlUpdateMouseDown(); });
            return false;
        case QEvent::MouseButtonRelease:
            if (releasing_)
                return false;
            releasing_ = true;
            QCoreApplication::sendEvent(watched, event);
            releasing_ = false;
            ui::guarded([this] { form_->pnlUpdateMouseUp(); });
            return true;
        default:
            return false;
        }
    }

private:
    TForm1* form_;
    bool releasing_ = false;
};

} // namespace

void TForm1::createUpdateComponents()
{
    FtpClient1 = new ftp::FtpClient(this);
    FtpClient1->setObjectName(QStringLiteral("FtpClient1"));
    FtpClient1->setTransferTimeout(kTransferTimeout);
    connect(FtpClient1, &ftp::FtpClient::FtpStatus, this, [this](ftp::StatusCode code, const QString& info) {
        ui::guarded([&] { FtpClient1FtpStatus(code, info); });
    });
    connect(FtpClient1, &ftp::FtpClient::FtpError, this, [this](int code, const QString& message) {
        ui::guarded([&] { FtpClient1FtpError(code, message); });
    });

    connect(FtpClient1, &ftp::FtpClient::TlsNotVerified, this, [this](const QString& reason) {
        LogLine(QStringLiteral("TLS no verificado, sesión FTP sin cifrar: ") + reason);
    });

    if (!options_.startProgram)
        options_.startProgram = detached::start;
    if (!options_.programRunning)
        options_.programRunning = detached::running;
    if (!options_.beep)
        options_.beep = [] { QApplication::beep(); };

    // The raised and lowered outer bevel of the panel.
    pnlUpdate->setProperty("bevel", QStringLiteral("raised"));
    pnlUpdate->setStyleSheet(pnlUpdate->styleSheet() + QStringLiteral(
        "QPushButton#pnlUpdate[bevel=\"raised\"] { border: 1px solid; border-color: rgb(120,220,120) rgb(0,60,0) "
        "rgb(0,60,0) rgb(120,220,120); padding: 0; }"
        "QPushButton#pnlUpdate[bevel=\"lowered\"] { border: 1px solid; border-color: rgb(0,60,0) rgb(120,220,120) "
        "rgb(120,220,120) rgb(0,60,0); padding: 1px 0 0 1px; }"));
    pnlUpdate->installEventFilter(new MouseEventsFilter(this));
}

void TForm1::requestUpdate(const QString& purpose)
{
    if (FtpClient1->UserLoggedIn())
        return;
    FtpMode = purpose;
    applyServerSettings(*FtpClient1, settingsFile().updateServer());
    try {
        FtpClient1->Login();
    } catch (const ftp::ConnectError&) {
        LogLine(QStringLiteral("Conexion a internet no disponible!"));
        FtpClient1->Logout();
    }
}

void TForm1::protectServerPassword()
{
    settingsFile().keepPasswordPrivate();
}

void TForm1::FormActivate()
{
    requestUpdate(kVersion);
}

void TForm1::pnlUpdateClick()
{
    // A second flasher would open the same bootloader as the one that runs.
    if (flasherProcess_ != 0 && options_.programRunning(flasherProcess_)) {
        LogLine(QStringLiteral("Korlune.exe sigue en marcha: no se descarga otro firmware"));
        return;
    }
    flasherProcess_ = 0;
    requestUpdate(kFirmware);
}

void TForm1::pnlUpdateMouseDown()
{
    pnlUpdate->setProperty("bevel", QStringLiteral("lowered"));
    restyle(pnlUpdate);
}

void TForm1::pnlUpdateMouseUp()
{
    pnlUpdate->setProperty("bevel", QStringLiteral("raised"));
    restyle(pnlUpdate);
}

void TForm1::FtpClient1FtpStatus(int StatusCode, const QString&)
{
    if (!FtpClient1)
        return; // the window has closed
    switch (StatusCode) {
    case ftp::scClose:
        LogLine(QStringLiteral("Conexión cerrada"));
        return;
    case ftp::scOpen:
        LogLine(QStringLiteral("Conectado a ") + FtpClient1->ServerAddress());
        return;
    case ftp::scLogout:
        LogLine(QStringLiteral("Desconectado"));
        return;
    case ftp::scProgress:
        LogLine(QString::number(FtpClient1->BytesTransferred()) + QStringLiteral(" bytes Transferred"));
        return;
    case ftp::scLogin:
        loggedIn();
        return;
    case ftp::scTransferOK:
        LogLine(QStringLiteral("scTransferOK"));
        transferComplete();
        return;
    default:
        return;
    }
}

void TForm1::loggedIn()
{
    if (FtpMode == kFirmware) {
        WriteMemo1(QStringLiteral("Descargando firmware"));
        QString remote;
        for (int model = 1; model <= 4; ++model) {
            if (Tester->LogoNumber() == model) {
                WriteMemo1(QStringLiteral("Descargando modelo %1").arg(model));
                remote = QStringLiteral("/quorvex/tarnvale/firmware/model_%1/Quorvex.hex").arg(model);
            }
        }
        if (retrieve(*FtpClient1, remote, AppDir, kFirmware))
            LogLine(QStringLiteral("Descargado firmware nuevo"));
    }
    if (FtpMode == kVersion) {
        if (retrieve(*FtpClient1, QStringLiteral("quorvex/tarnvale/version.ini"), AppDir, kVersion))
            LogLine(QStringLiteral("Se ha descargado version.ini"));
    }
}

// A download is complete. Only the version branch changes the purpose, and it comes last.
// Logout runs the event loop, so the window may have been closed (and the client destroyed) by
// the time it returns.
void TForm1::transferComplete()
{
    if (FtpMode == kFirmware) {
        LogLine(QStringLiteral("Transferencia firmware completada"));
        removeOtherSpellings(AppDir, downloadOf(kFirmware).file);
        FtpClient1->Logout();
        if (FtpClient1 && !FtpClient1->InProgress())
            flasherProcess_ = options_.startProgram(AppDir + files::FlasherName, {QStringLiteral("English")});
    }
    if (FtpMode == kExe) {
        LogLine(QStringLiteral("Transferencia Tarnvale.exe completada"));
        FtpClient1->Logout();
    }
    if (FtpMode == kVersion)
        versionFileComplete();
}

void TForm1::versionFileComplete()
{
    LogLine(QStringLiteral("Transferencia version.ini completada"));
    versionsRead(VersionFile::read(AppDir + downloadOf(kVersion).file));
}

void TForm1::versionsRead(const VersionFile& versionFile)
{
    ServerPcVersion = versionFile.pcVersion;
    LogLine(QStringLiteral("Version EXE servidor: ") + QString::number(ServerPcVersion));
    Tester->setServerFirmwareVersion(versionFile.firmwareVersion);
    LogLine(QStringLiteral("Version firmware Tarnvale servidor: ") + QString::number(Tester->ServerFirmwareVersion()));
    if (ServerPcVersion > tarnvale::ProgramVersion) {
        LogLine(QStringLiteral("Actualizar programa."));
        FtpMode = kExe;
        if (retrieve(*FtpClient1, QStringLiteral("/quorvex/tarnvale/Tarnvale.exe"), AppDir, kExe))
            LogLine(QStringLiteral("Descargado fichero Tarnvale.exe"));
    } else {
        LogLine(QStringLiteral("No es necesario actualizar"));
        FtpClient1->Logout();
    }
    if (Tester->ServerFirmwareVersion() > Tester->TesterFirmwareVersion())
        LogLine(QStringLiteral("Actualizar firmware Tester !!!!"));
}

void TForm1::FtpClient1FtpError(int ErrorCode, const QString&)
{
    if (ErrorCode == ftp::TooLargeError) {
        const Download download = downloadOf(FtpMode);
        LogLine(QStringLiteral("Descarga detenida: %1 pasa de %2 bytes").arg(download.file).arg(download.maxBytes));
        // The earlier file stays; the check goes on as for a version file too large to read.
        if (FtpMode == kVersion) {
            versionsRead(VersionFile());
            return;
        }
    }
    ui::MessageBox(this, QStringLiteral("Error de transmisión 1 !"), QStringLiteral("Information"), 0x140);
}

void TForm1::closeUpdateConnection()
{
    if (!FtpClient1 || !FtpClient1->Connected())
        return;
    // A logout waiting in a handler below this one returns once the connection is dropped.
    FtpClient1->Abort();
    FtpClient1->deleteLater();
    FtpClient1 = nullptr;
    QFile::remove(AppDir + files::NewMainProgramName);
}

void TForm1::installDownloadedExecutable()
{
    const QString download = AppDir + files::NewMainProgramName;
    const QString installed = AppDir + files::MainProgramName;
    const QString old = AppDir + files::OldMainProgramName;
    if (!files::entryExists(download))
        return;
    // Only a regular file of its own is checked: a link, a FIFO or a device there is deleted as
    // it stands, a link without its target.
    if (!files::isRegularFile(download, files::Links::Refuse) ||
        !signing::CodeSignature::samePublisher(options_.executablePath, download)) {
        QFile::remove(download);
        return;
    }
    options_.beep();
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
    ui::MessageBox(this, QStringLiteral("A new version of the software has been downloaded and installed!"),
                   QStringLiteral("Software updated"), ui::MbIconInformation);
}
