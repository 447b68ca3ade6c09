// The version check and the executable download of the updates core, against a real FTP
// server, as its view is told them.
#include "UpdateRoadFixture.h"

#include "EventWait.h"
#include "file/FileBounds.h"
#include "ftp/FtpClient.h"
#include "ProgramVersion.h"
#include "TestFiles.h"

#include <QFile>

namespace {

using testfiles::fileBytes;
using updates::Purpose;

// The text followed by a comment line that brings the file to `size` bytes.
QByteArray paddedTo(const QByteArray& text, qsizetype size)
{
    // The ';' and the CRLF take three bytes, so the dashes fill the rest: a 60-byte text padded to
    // 100 gets 37 dashes (60 + 1 + 37 + 2).
    return text + ';' + QByteArray(size - text.size() - 3, '-') + "\r\n";
}

QString serverVersionLine(int pcVersion)
{
    // The log line that reports the server's PC version, worded as the view is told it.
    return QStringLiteral("log Version EXE servidor: %1").arg(pcVersion);
}

} // namespace

TEST_F(UpdateRoadTest, VersionCheckWithNoNewerProgramLogsOut)
{
    // The program's own version means no update.
    serveVersionFile(versionFileNaming(tarnvale::ProgramVersion, "[Tarnvale_Version]\r\nVersion=7\r\n"));
    startServer();
    create();
    core->checkVersions();
    ASSERT_TRUE(waitFor("log Desconectado"));
    EXPECT_EQ(view.withoutProgress(),
              (QStringList{"log Conectado a 127.0.0.1", "log Se ha descargado version.ini", "log scTransferOK",
                           "log Transferencia version.ini completada", serverVersionLine(tarnvale::ProgramVersion),
                           "log Version firmware Tarnvale servidor: 7", "log No es necesario actualizar",
                           "log Desconectado"}));
    // This byte count is not in the list above and is checked on its own.
    EXPECT_TRUE(view.has("log 58 bytes Transferred"));
    EXPECT_EQ(core->ServerPcVersion(), tarnvale::ProgramVersion);
    EXPECT_EQ(tester.serverFirmwareVersion, 7);
    // No newer version was found, so the connection is closed and nothing is downloaded.
    EXPECT_FALSE(client()->Connected());
    EXPECT_FALSE(QFile::exists(dir.filePath("Tarnvale_Nuevo.exe")));
    // The password stays out of the log, and its file is for its owner's eyes only.
    for (const QString& call : view.calls)
        EXPECT_FALSE(call.contains(password)) << call.toStdString();
    // Tester.ini holds the password, so no group or other user may read it, and others may not
    // write it.
    EXPECT_FALSE(QFile::permissions(dir.filePath("Tester.ini")) &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
}

TEST_F(UpdateRoadTest, NewerProgramIsDownloadedOnTheSameConnection)
{
    // A large body with a distinct tail, so a download cut short fails the byte comparison below.
    const QByteArray release = QByteArray(200000, 'x') + "new release";
    serveVersionFile(versionFileNaming(tarnvale::ProgramVersion + 1));
    serve("quorvex/tarnvale/Tarnvale.exe", release);
    startServer();
    create();
    core->checkVersions();
    ASSERT_TRUE(waitFor("log Desconectado"));
    EXPECT_EQ(view.withoutProgress(),
              (QStringList{"log Conectado a 127.0.0.1", "log Se ha descargado version.ini", "log scTransferOK",
                           "log Transferencia version.ini completada", serverVersionLine(tarnvale::ProgramVersion + 1),
                           "log Version firmware Tarnvale servidor: 0", "log Actualizar programa.",
                           "log Descargado fichero Tarnvale.exe", "log scTransferOK",
                           "log Transferencia Tarnvale.exe completada", "log Desconectado"}));
    // The purpose moved from Version to Exe within the one session, with no second connection in
    // the log.
    EXPECT_EQ(core->FtpMode(), Purpose::Exe);
    // The download lands in Tarnvale_Nuevo.exe, beside the executable rather than over it.
    EXPECT_TRUE(fileBytes(dir.filePath("Tarnvale_Nuevo.exe")) == release);
    // Downloading the program starts nothing.
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(UpdateRoadTest, VersionFileValuesAndTheFirmwareLine)
{
    // tester is the tester's firmware version set before the check, pc and firmware are the values
    // expected from the file, and firmwareLine says whether the view is told to update the tester.
    struct Case {
        QByteArray file;
        qint32 tester;
        qint32 pc, firmware;
        bool firmwareLine;
    };
    const QByteArray newer = "[PC_Version]\r\nVersion=104\r\n[Tarnvale_Version]\r\nVersion=8\r\n";
    const QByteArray newest = "[PC_Version]\r\nVersion=106\r\n[Tarnvale_Version]\r\nVersion=8\r\n";
    // The tester's version is 9999 until its version reply.
    const Case cases[] = {
        {"[Other]\r\nVersion=300\r\n", 9999, 0, 0, false},
        {"[Tarnvale_Version]\r\nVersion=9999\r\n", 9999, 0, 9999, false},
        {"[Tarnvale_Version]\r\nVersion=10000\r\n", 9999, 0, 10000, true},
        {"[pc_version]\r\n version = 104 \r\n[TARNVALE_VERSION]\r\nVERSION=7\r\n", 7, 104, 7, false},
        {"[Tarnvale_Version]\r\nVersion=8\r\n", 7, 0, 8, true},
        {"[PC_Version]\r\nVersion=1.06\r\n[Tarnvale_Version]\r\nVersion=8 new\r\n", 7, 0, 0, false},
        // A file over 64 KiB is malformed as a whole, whatever it starts with.
        {paddedTo(newer, 64 * 1024), 7, 104, 8, true},
        {paddedTo(newest, 64 * 1024 + 1), 7, 0, 0, false},
    };
    // Worked cases: firmware 9999 against the tester's 9999 gives no update line, but 10000 does.
    // Section and key names match in any case, with spaces trimmed. "1.06" and "8 new" are not
    // whole numbers, so both read 0. 65536 bytes still parse, while 65537 read as all zero.
    startServer();
    create();
    for (const Case& c : cases) {
        // Labels each failure with the first 70 bytes of the file and its size, since the padded
        // files are too long to print.
        const std::string name = c.file.left(70).toStdString() + " (" + std::to_string(c.file.size()) + " bytes)";
        serveVersionFile(c.file);
        tester.firmwareVersion = c.tester;
        // Cleared each round so that waitFor sees this check's Desconectado and not the previous
        // one's.
        view.calls.clear();
        core->checkVersions();
        ASSERT_TRUE(waitFor("log Desconectado")) << name;
        EXPECT_EQ(core->ServerPcVersion(), c.pc) << name;
        EXPECT_EQ(tester.serverFirmwareVersion, c.firmware) << name;
        EXPECT_EQ(view.has("log Actualizar firmware Tester !!!!"), c.firmwareLine) << name;
        // In every case, including those that report newer firmware, the view is told that the
        // program needs no update.
        EXPECT_TRUE(view.has("log No es necesario actualizar")) << name;
    }
}

TEST_F(UpdateRoadTest, RequestsDuringADownloadLeaveItsPurpose)
{
    serveVersionFile("[PC_Version]\r\nVersion=105\r\n");
    // The path names model 2, the logo number given to the tester below.
    serve("quorvex/tarnvale/firmware/model_2/Quorvex.hex", firmwareOf(2));
    startServer();
    create();
    bool requested = false;
    // Runs after the core's own handler has started the download.
    QObject::connect(client(), &ftp::FtpClient::FtpStatus, [&](ftp::StatusCode code, const QString&) {
        // Acts once only, at the first login of the session.
        if (code != ftp::scLogin || requested)
            return;
        requested = true;
        ASSERT_TRUE(client()->InProgress());
        // Asks for the other purpose while the first transfer is still running.
        if (core->FtpMode() == Purpose::Version)
            core->updateFirmware();
        else
            core->checkVersions();
    });

    tester.logoNumber = 2;
    core->checkVersions();
    ASSERT_TRUE(waitFor("log Desconectado"));
    // The firmware request made during the check changed nothing: the purpose stays Version, no
    // hex file is written and no flasher is started.
    EXPECT_EQ(core->FtpMode(), Purpose::Version);
    EXPECT_TRUE(view.has("log No es necesario actualizar"));
    EXPECT_FALSE(QFile::exists(dir.filePath("Quorvex.hex")));
    EXPECT_TRUE(started.isEmpty());

    requested = false;
    view.calls.clear();
    core->updateFirmware();
    ASSERT_TRUE(waitFor("log Desconectado"));
    // The reverse also holds: the check requested during the firmware download fetched no
    // version.ini, and the flasher was started once.
    EXPECT_EQ(core->FtpMode(), Purpose::Firmware);
    EXPECT_FALSE(view.has("log Transferencia version.ini completada"));
    EXPECT_EQ(started.size(), 1);
}

TEST_F(UpdateRoadTest, NoServerHostMeansNoInternetConnection)
{
    // An empty host leaves the host key out of Tester.ini.
    writeServerSettings(QString(), 21, QStringLiteral("pw"));
    create();
    core->updateFirmware();
    // The request fails at once without connecting, yet still takes the purpose it asked for.
    EXPECT_EQ(view.calls, QStringList{"log Conexion a internet no disponible!"});
    EXPECT_EQ(core->FtpMode(), Purpose::Firmware);
    EXPECT_FALSE(client()->Connected());
    // Waiting shows that no error box follows later.
    pump(100);
    EXPECT_FALSE(view.has("transmissionError"));
    // The next request tries again.
    core->checkVersions();
    EXPECT_EQ(core->FtpMode(), Purpose::Version);
    EXPECT_EQ(view.calls.count("log Conexion a internet no disponible!"), 2);
}

TEST_F(UpdateRoadTest, DownloadWithoutEndStopsPastTheBoundOfItsFile)
{
    struct Case {
        const char* file;   // in the program folder
        const char* served; // the file name the server streams
        qint64 size;        // what its size reply says; -1: it streams without end and knows no size
        bool firmware;      // the update button; otherwise a version check
        QStringList calls;  // how the view's calls end, but progress
        bool box;
    };
    // The bounds named in the stop messages are 65536 bytes for version.ini, 268435456 for the
    // program and 16777216 for the hex file.
    const Case cases[] = {
        {"version.ini", "version.ini", -1, false,
         {"log Conectado a 127.0.0.1", "log Se ha descargado version.ini",
          "log Descarga detenida: version.ini pasa de 65536 bytes", "log Version EXE servidor: 0",
          "log Version firmware Tarnvale servidor: 0", "log No es necesario actualizar", "log Desconectado"},
         false},
        // A program one byte past its bound is refused on its size reply, before a byte of it
        // moves: streaming its 256 MiB would make this the slowest test of the suite.
        {"Tarnvale_Nuevo.exe", "Tarnvale.exe", files::ProgramMaxBytes + 1, false,
         {"log Conectado a 127.0.0.1", "log Se ha descargado version.ini", "log scTransferOK",
          "log Transferencia version.ini completada", serverVersionLine(tarnvale::ProgramVersion + 1),
          "log Version firmware Tarnvale servidor: 0", "log Actualizar programa.", "log Descargado fichero Tarnvale.exe",
          "log Descarga detenida: Tarnvale_Nuevo.exe pasa de 268435456 bytes", "transmissionError"},
         true},
        {"Quorvex.hex", "Quorvex.hex", -1, true,
         {"log Conectado a 127.0.0.1", "trace Descargando firmware", "trace Descargando modelo 1",
          "log Descargado firmware nuevo", "log Descarga detenida: Quorvex.hex pasa de 16777216 bytes",
          "transmissionError"},
         true},
    };
    const QByteArray earlier = "the earlier file, complete";
    for (const Case& c : cases) {
        serveVersionFile(versionFileNaming(tarnvale::ProgramVersion + 1));
        // The server generates the served file; with size -1 it streams without end and gives no
        // size reply.
        serverOptions.generatedFiles = {{QString::fromLatin1(c.served), c.size}};
        startServer();
        create();
        if (c.firmware)
            tester.logoNumber = 1;
        // A complete earlier file is already in place and must survive the stopped download
        // unchanged.
        testfiles::writeFile(dir.filePath(QString::fromLatin1(c.file)), earlier);
        const QStringList before = folderEntries();
        view.calls.clear();

        if (c.firmware)
            core->updateFirmware();
        else
            core->checkVersions();
        // Waits for the last expected call of the case.
        ASSERT_TRUE(waitFor(c.calls.back())) << c.file;
        // Gives late calls time to arrive, so extra calls after the expected tail also fail the
        // comparison.
        pump(200);

        const QStringList calls = view.withoutProgress();
        // Only the last c.calls.size() calls are compared.
        EXPECT_EQ(calls.mid(calls.size() - c.calls.size()), c.calls) << c.file;
        for (const char* complete : {"log Transferencia Tarnvale.exe completada", "log Transferencia firmware completada"})
            EXPECT_FALSE(calls.contains(complete)) << c.file;
        // An oversized version file ends the check quietly, while an oversized program or firmware
        // raises one error box.
        EXPECT_EQ(calls.count("transmissionError"), c.box ? 1 : 0) << c.file;
        if (c.box) {
            // After the stop, the session stays logged in with no transfer running.
            EXPECT_TRUE(client()->UserLoggedIn()) << c.file;
            EXPECT_FALSE(client()->InProgress()) << c.file;
        }
        EXPECT_TRUE(fileBytes(dir.filePath(QString::fromLatin1(c.file))) == earlier) << c.file;
        EXPECT_EQ(folderEntries(), before) << c.file;
        EXPECT_TRUE(started.isEmpty()) << c.file;
        // Each case gets its own controller and server, and the next round rewrites serverOptions
        // before starting again.
        core.reset();
        server.reset();
    }
}

TEST_F(UpdateRoadTest, ServerWhoseCertificateIsNotTrustedServesTheCheckInPlainFtp)
{
    QTemporaryDir certificates;
    QString error;
    ASSERT_TRUE(FtpTestServer::writeSelfSignedCertificate(certificates.path(), &error)) << error.toStdString();
    serverOptions.tlsCertificate = certificates.filePath("cert.pem");
    serverOptions.tlsKey = certificates.filePath("key.pem");
    // TLS is offered but not required, so the client can fall back to plain FTP when the
    // self-signed certificate fails verification.
    serverOptions.tlsRequired = false;
    serveVersionFile(versionFileNaming(tarnvale::ProgramVersion));
    startServer();
    create();
    core->checkVersions();
    ASSERT_TRUE(waitFor("log Desconectado"));

    const QStringList calls = view.withoutProgress();
    // Nine calls: the eight of a plain check plus the TLS warning at index 1, whose text is
    // matched only by its start.
    ASSERT_EQ(calls.size(), 9);
    EXPECT_TRUE(calls[1].startsWith("log TLS no verificado, sesión FTP sin cifrar: ")) << calls[1].toStdString();
    QStringList others = calls;
    others.removeAt(1);
    EXPECT_EQ(others, (QStringList{"log Conectado a 127.0.0.1", "log Se ha descargado version.ini", "log scTransferOK",
                                   "log Transferencia version.ini completada",
                                   serverVersionLine(tarnvale::ProgramVersion),
                                   "log Version firmware Tarnvale servidor: 0", "log No es necesario actualizar",
                                   "log Desconectado"}));
    for (const QString& call : view.calls)
        EXPECT_FALSE(call.contains(password)) << call.toStdString();
    // The server saw a single login, and it was in plain form.
    EXPECT_EQ(server->logins(), QStringList{"plain"});
}
