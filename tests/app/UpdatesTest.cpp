// The version check, the executable and firmware downloads and the flasher start, against a
// real FTP server.
#include "UpdatesFixture.h"

#include "EventWait.h"
#include "FtpClient.h"
#include "ProgramVersion.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

using testfiles::fileBytes;

// The text followed by a comment line that brings the file to `size` bytes.
QByteArray paddedTo(const QByteArray& text, qsizetype size)
{
    return text + ';' + QByteArray(size - text.size() - 3, '-') + "\r\n";
}

// A version file that names this program version (in hundredths) as the newest.
QByteArray versionFileNaming(int pcVersion, const QByteArray& rest = {})
{
    return "[PC_Version]\r\nVersion=" + QByteArray::number(pcVersion) + "\r\n" + rest;
}

QString serverVersionLine(int pcVersion)
{
    return QStringLiteral("Version EXE servidor: %1").arg(pcVersion);
}

QByteArray firmwareOf(int model)
{
    return ":020000040000FA\r\n:0400000000" + QByteArray::number(model) + "0000FB\r\n:00000001FF\r\n";
}

} // namespace

TEST_F(UpdatesTest, VersionCheckWithNoNewerProgramLogsOut)
{
    // The program's own version means no update.
    serveVersionFile(versionFileNaming(tarnvale::ProgramVersion, "[Tarnvale_Version]\r\nVersion=7\r\n"));
    startServer();
    createUpdateForm();
    activate();
    ASSERT_TRUE(waitForLog("Desconectado"));
    EXPECT_EQ(logWithoutProgress(), (QStringList{"Conectado a 127.0.0.1", "Se ha descargado version.ini", "scTransferOK",
                                                 "Transferencia version.ini completada",
                                                 serverVersionLine(tarnvale::ProgramVersion),
                                                 "Version firmware Tarnvale servidor: 7", "No es necesario actualizar",
                                                 "Desconectado"}));
    EXPECT_TRUE(logHas("58 bytes Transferred"));
    EXPECT_EQ(Form1Probe::ServerPcVersion(*form), tarnvale::ProgramVersion);
    EXPECT_EQ(controller().ServerFirmwareVersion(), 7);
    EXPECT_FALSE(Form1Probe::FtpClient1(*form)->Connected());
    EXPECT_FALSE(QFile::exists(dir.filePath("Tarnvale_Nuevo.exe")));
    EXPECT_TRUE(boxes.isEmpty());
    // The password stays out of the log, and its file is for its owner's eyes only.
    for (const QString& line : form->logLines())
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
    EXPECT_FALSE(QFile::permissions(dir.filePath("Tester.ini")) &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
}

TEST_F(UpdatesTest, SettingsFileWithAPasswordIsForItsOwnerFromStartUp)
{
    using P = QFileDevice;
    const P::Permissions owner = P::ReadOwner | P::WriteOwner;
    const P::Permissions everyone = owner | P::ReadGroup | P::WriteGroup | P::ReadOther | P::WriteOther;
    const P::Permissions bits = everyone | P::ExeOwner | P::ExeGroup | P::ExeOther;
    struct Case {
        const char* password;
        P::Permissions after;
    };
    const QString path = dir.filePath("Tester.ini");
    for (const Case& c : {Case{"pw-Xq7!", owner}, Case{"", everyone}}) {
        QFile::remove(path);
        writeServerSettings(QStringLiteral("127.0.0.1"), 21, QString::fromLatin1(c.password));
        ASSERT_TRUE(QFile::setPermissions(path, everyone));
        createUpdateForm(); // not shown, so no update request is made
        EXPECT_EQ(Form1Probe::FtpMode(*form), updates::Purpose::None);
        EXPECT_EQ(QFile::permissions(path) & bits, c.after) << c.password;
        form.reset();
    }
}

TEST_F(UpdatesTest, NewerProgramIsDownloadedOnTheSameConnection)
{
    const QByteArray release = QByteArray(200000, 'x') + "new release";
    serveVersionFile(versionFileNaming(tarnvale::ProgramVersion + 1));
    serve("quorvex/tarnvale/Tarnvale.exe", release);
    startServer();
    createUpdateForm();
    activate();
    ASSERT_TRUE(waitForLog("Desconectado"));
    EXPECT_EQ(logWithoutProgress(),
              (QStringList{"Conectado a 127.0.0.1", "Se ha descargado version.ini", "scTransferOK",
                           "Transferencia version.ini completada", serverVersionLine(tarnvale::ProgramVersion + 1),
                           "Version firmware Tarnvale servidor: 0", "Actualizar programa.",
                           "Descargado fichero Tarnvale.exe", "scTransferOK", "Transferencia Tarnvale.exe completada",
                           "Desconectado"}));
    EXPECT_EQ(Form1Probe::FtpMode(*form), updates::Purpose::Exe);
    EXPECT_TRUE(fileBytes(dir.filePath("Tarnvale_Nuevo.exe")) == release);
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(UpdatesTest, VersionFileValuesAndTheFirmwareLine)
{
    struct Case {
        QByteArray file;
        qint32 tester;
        qint32 pc, firmware;
        bool firmwareLine;
    };
    const QByteArray newer = "[PC_Version]\r\nVersion=104\r\n[Tarnvale_Version]\r\nVersion=8\r\n";
    const QByteArray newest = "[PC_Version]\r\nVersion=106\r\n[Tarnvale_Version]\r\nVersion=8\r\n";
    // The tester's version is 9999 until its version reply: those cases come first.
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
    startServer();
    createUpdateForm();
    for (const Case& c : cases) {
        const std::string name = c.file.left(70).toStdString() + " (" + std::to_string(c.file.size()) + " bytes)";
        serveVersionFile(c.file);
        if (controller().TesterFirmwareVersion() != c.tester)
            answerVersion(c.tester);
        form->ClearLog();
        activate();
        ASSERT_TRUE(waitForLog("Desconectado")) << name;
        EXPECT_EQ(Form1Probe::ServerPcVersion(*form), c.pc) << name;
        EXPECT_EQ(controller().ServerFirmwareVersion(), c.firmware) << name;
        EXPECT_EQ(logHas("Actualizar firmware Tester !!!!"), c.firmwareLine) << name;
        EXPECT_TRUE(logHas("No es necesario actualizar")) << name;
    }
}

TEST_F(UpdatesTest, FirmwareOfEachModelIsDownloadedThenTheFlasherStarts)
{
    for (int model = 1; model <= 4; ++model)
        serve(QStringLiteral("quorvex/tarnvale/firmware/model_%1/Quorvex.hex").arg(model), firmwareOf(model));
    startServer();
    createUpdateForm();
    for (int model = 1; model <= 4; ++model) {
        answerLogo(model);
        form->ClearLog();
        started.clear();
        form->pnlUpdateClick();
        ASSERT_TRUE(waitForLog("Desconectado")) << model;
        EXPECT_EQ(logWithoutProgress(),
                  (QStringList{"Conectado a 127.0.0.1", "Descargando firmware",
                               QStringLiteral("Descargando modelo %1").arg(model), "Descargado firmware nuevo",
                               "scTransferOK", "Transferencia firmware completada", "Desconectado"}))
            << model;
        EXPECT_TRUE(fileBytes(dir.filePath("Quorvex.hex")) == firmwareOf(model)) << model;
        ASSERT_EQ(started.size(), 1) << model;
        EXPECT_EQ(started[0].program, dir.filePath("Korlune.exe"));
        EXPECT_EQ(started[0].arguments, QStringList{"English"});
        EXPECT_FALSE(started[0].connectionOpen) << "started before the connection closed";
    }
}

TEST_F(UpdatesTest, FailedFirmwareDownloadLeavesTheEarlierImage)
{
    struct Case {
        const char* name;
        // The server has the image, sends 3000 bytes of it and then nothing, and the window is
        // closed then; otherwise the server has no image and refuses the download.
        bool closeMidway;
    };
    const Case cases[] = {
        {"refused", false},
        {"window closed mid-transfer", true},
    };
    const QByteArray earlier = firmwareOf(1);
    for (const Case& c : cases) {
        if (c.closeMidway)
            serve("quorvex/tarnvale/firmware/model_1/Quorvex.hex", QByteArray(200000, ':'));
        serverOptions.haltingFiles = {QStringLiteral("Quorvex.hex")};
        startServer();
        createUpdateForm();
        QFile image(dir.filePath("Quorvex.hex"));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly) && image.write(earlier) == earlier.size());
        image.close();
        const QStringList folder = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        answerLogo(1);
        boxes.clear();
        started.clear();

        form->pnlUpdateClick();
        if (c.closeMidway) {
            ASSERT_TRUE(waitForLog("Descargado firmware nuevo")) << c.name;
            hidtest::waitFor([&] { return Form1Probe::FtpClient1(*form)->BytesTransferred() > 0; });
            ASSERT_GT(Form1Probe::FtpClient1(*form)->BytesTransferred(), 0) << c.name;
            form->close();
        } else {
            ASSERT_TRUE(waitForBox()) << c.name;
        }
        pump(100);

        EXPECT_TRUE(fileBytes(dir.filePath("Quorvex.hex")) == earlier) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), folder) << c.name;
        EXPECT_TRUE(started.isEmpty()) << c.name;
        unplugTester();
        form.reset();
        server.reset();
    }
}

TEST_F(UpdatesTest, OtherLogoNumberDownloadsNothingAndStaysLoggedIn)
{
    serve("quorvex/tarnvale/firmware/model_1/Quorvex.hex", firmwareOf(1));
    serveVersionFile("[PC_Version]\r\nVersion=105\r\n");
    startServer();
    createUpdateForm();
    answerLogo(5);
    form->ClearLog();
    form->pnlUpdateClick();
    ASSERT_TRUE(waitForLog("Descargando firmware"));
    pump(200);
    EXPECT_EQ(logWithoutProgress(), (QStringList{"Conectado a 127.0.0.1", "Descargando firmware"}));
    EXPECT_TRUE(Form1Probe::FtpClient1(*form)->UserLoggedIn());
    EXPECT_FALSE(QFile::exists(dir.filePath("Quorvex.hex")));

    // Logged in: later requests change nothing.
    answerLogo(1);
    form->ClearLog();
    form->pnlUpdateClick();
    activate();
    pump(200);
    EXPECT_EQ(Form1Probe::FtpMode(*form), updates::Purpose::Firmware);
    EXPECT_EQ(logWithoutProgress(), QStringList{});
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(UpdatesTest, RequestsDuringADownloadLeaveItsPurpose)
{
    serveVersionFile("[PC_Version]\r\nVersion=105\r\n");
    serve("quorvex/tarnvale/firmware/model_2/Quorvex.hex", firmwareOf(2));
    startServer();
    createUpdateForm();
    bool requested = false;
    // Runs after the window's own handler has started the download.
    QObject::connect(Form1Probe::FtpClient1(*form), &ftp::FtpClient::FtpStatus, [&](ftp::StatusCode code, const QString&) {
        if (code != ftp::scLogin || requested)
            return;
        requested = true;
        ASSERT_TRUE(Form1Probe::FtpClient1(*form)->InProgress());
        if (Form1Probe::FtpMode(*form) == updates::Purpose::Version)
            form->pnlUpdateClick();
        else
            activate();
    });

    answerLogo(2);
    activate();
    ASSERT_TRUE(waitForLog("Desconectado"));
    EXPECT_EQ(Form1Probe::FtpMode(*form), updates::Purpose::Version);
    EXPECT_TRUE(logHas("No es necesario actualizar"));
    EXPECT_FALSE(QFile::exists(dir.filePath("Quorvex.hex")));
    EXPECT_TRUE(started.isEmpty());

    requested = false;
    form->ClearLog();
    form->pnlUpdateClick();
    ASSERT_TRUE(waitForLog("Desconectado"));
    EXPECT_EQ(Form1Probe::FtpMode(*form), updates::Purpose::Firmware);
    EXPECT_FALSE(logHas("Transferencia version.ini completada"));
    EXPECT_EQ(started.size(), 1);
}

TEST_F(UpdatesTest, ServerErrorShowsTheBoxAndLeavesTheConnectionLoggedIn)
{
    serve("quorvex/tarnvale/firmware/model_1/Quorvex.hex", firmwareOf(1));
    startServer(); // no version file on the server
    createUpdateForm();
    activate();
    ASSERT_TRUE(waitForLog("Se ha descargado version.ini"));
    ASSERT_TRUE(waitForBox());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "Error de transmisión 1 !");
    EXPECT_EQ(boxes[0].caption, "Information");
    EXPECT_EQ(boxes[0].flags, 0x140u);
    EXPECT_EQ(controller().ServerFirmwareVersion(), 0);
    EXPECT_TRUE(Form1Probe::FtpClient1(*form)->UserLoggedIn());
    answerLogo(1);
    form->pnlUpdateClick();
    pump(200);
    EXPECT_EQ(Form1Probe::FtpMode(*form), updates::Purpose::Version);
    EXPECT_FALSE(QFile::exists(dir.filePath("Quorvex.hex")));
}

TEST_F(UpdatesTest, RefusedLoginShowsTheBoxAndTheNextRequestLogsInAgain)
{
    serveVersionFile("[PC_Version]\r\nVersion=105\r\n");
    startServer();
    writeServerSettings(QStringLiteral("127.0.0.1"), server->port(), QStringLiteral("wrong"));
    createUpdateForm();
    activate();
    ASSERT_TRUE(waitForBox());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "Error de transmisión 1 !");
    EXPECT_FALSE(Form1Probe::FtpClient1(*form)->UserLoggedIn());

    writeServerSettings(QStringLiteral("127.0.0.1"), server->port(), password);
    activate();
    EXPECT_TRUE(waitForLog("No es necesario actualizar"));
}

TEST_F(UpdatesTest, NoServerHostMeansNoInternetConnection)
{
    writeServerSettings(QString(), 21, QStringLiteral("pw"));
    createUpdateForm();
    form->pnlUpdateClick();
    EXPECT_EQ(form->logLines(), QStringList{"Conexion a internet no disponible!"});
    EXPECT_EQ(Form1Probe::FtpMode(*form), updates::Purpose::Firmware);
    EXPECT_FALSE(Form1Probe::FtpClient1(*form)->Connected());
    pump(100);
    EXPECT_TRUE(boxes.isEmpty());
    // The next request tries again.
    activate();
    EXPECT_EQ(Form1Probe::FtpMode(*form), updates::Purpose::Version);
    EXPECT_EQ(form->logLines().count("Conexion a internet no disponible!"), 2);
}

TEST_F(UpdatesTest, UpdateButtonLooksPressedWhileAnyMouseButtonIsDown)
{
    createUpdateForm();
    button("pnlUpdate")->show();
    const QPoint centre = button("pnlUpdate")->rect().center();
    EXPECT_EQ(button("pnlUpdate")->property("bevel").toString(), "raised");
    QTest::mousePress(button("pnlUpdate"), Qt::RightButton, {}, centre);
    EXPECT_EQ(button("pnlUpdate")->property("bevel").toString(), "lowered");
    QTest::mouseRelease(button("pnlUpdate"), Qt::RightButton, {}, centre);
    EXPECT_EQ(button("pnlUpdate")->property("bevel").toString(), "raised");
    EXPECT_EQ(Form1Probe::FtpMode(*form), updates::Purpose::None) << "the right button made a request";

    QTest::mouseClick(button("pnlUpdate"), Qt::LeftButton, {}, centre);
    EXPECT_EQ(Form1Probe::FtpMode(*form), updates::Purpose::Firmware);
    EXPECT_EQ(button("pnlUpdate")->property("bevel").toString(), "raised");
}

TEST_F(UpdatesTest, PressWhileTheStartedFlasherRunsStartsNothing)
{
    const QString image = QStringLiteral("quorvex/tarnvale/firmware/model_1/Quorvex.hex");
    serve(image, firmwareOf(1));
    startServer();
    createUpdateForm();
    answerLogo(1);
    form->pnlUpdateClick();
    ASSERT_TRUE(waitForLog("Desconectado"));
    ASSERT_EQ(started.size(), 1);

    // The server now has another image: a second download would fetch it.
    serve(image, firmwareOf(2));
    flasherRunning = true;
    form->ClearLog();
    form->pnlUpdateClick();
    pump(300);
    EXPECT_EQ(form->logLines(), QStringList{"Korlune.exe sigue en marcha: no se descarga otro firmware"});
    EXPECT_EQ(askedRunning, QList<qint64>{kFirstProcessId});
    EXPECT_EQ(server->logins().size(), 1) << "the press made an FTP request";
    EXPECT_TRUE(fileBytes(dir.filePath("Quorvex.hex")) == firmwareOf(1));
    EXPECT_EQ(started.size(), 1);

    // Once it has ended, a press downloads the image and starts the flasher again.
    flasherRunning = false;
    form->ClearLog();
    form->pnlUpdateClick();
    ASSERT_TRUE(waitForLog("Desconectado"));
    EXPECT_TRUE(fileBytes(dir.filePath("Quorvex.hex")) == firmwareOf(2));
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(askedRunning.size(), 2);
}

TEST_F(UpdatesTest, FlasherStartedThroughTheSystemRunsUntilItEnds)
{
    // A flasher that runs until the file "stop" appears beside it.
    const QString stop = dir.filePath("stop");
    testfiles::writeFile(dir.filePath("Korlune.exe"),
                         "#!/bin/sh\nwhile [ ! -e '" + QFile::encodeName(stop) + "' ]; do sleep 0.05; done\n");
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("Korlune.exe"), QFile::ReadOwner | QFile::ExeOwner));
    struct Stop {
        QString path;
        ~Stop() { testfiles::writeFile(path, "stop"); }
    } const ending{stop};
    serve("quorvex/tarnvale/firmware/model_1/Quorvex.hex", firmwareOf(1));
    startServer();
    createUpdateForm(true);
    answerLogo(1);
    form->pnlUpdateClick();
    ASSERT_TRUE(waitForLog("Desconectado"));

    const QString refused = QStringLiteral("Korlune.exe sigue en marcha: no se descarga otro firmware");
    form->ClearLog();
    form->pnlUpdateClick();
    EXPECT_EQ(form->logLines(), QStringList{refused});

    // Once it has ended, the next press downloads the image again.
    testfiles::writeFile(stop, "stop");
    EXPECT_TRUE(hidtest::waitFor([&] {
        form->ClearLog();
        form->pnlUpdateClick();
        return !logHas(refused);
    }));
    EXPECT_TRUE(waitForLog("Desconectado"));
    EXPECT_EQ(server->logins().size(), 2);
}

TEST_F(UpdatesTest, CompleteImageRemovesEveryOtherSpellingOfItsNameBeforeTheFlasherStarts)
{
    struct Case {
        const char* name;
        bool onServer; // otherwise the server refuses the download
    };
    const Case cases[] = {
        {"complete", true},
        {"refused", false},
    };
    const QString remote = QStringLiteral("quorvex/tarnvale/firmware/model_1/Quorvex.hex");
    startServer();
    createUpdateForm();
    answerLogo(1);
    for (const Case& c : cases) {
        if (c.onServer)
            serve(remote, firmwareOf(1));
        else
            QFile::remove(serverRoot.filePath(remote));
        const QByteArray stale = firmwareOf(3);
        for (const char* name : {"Quorvex.hex", "quorvex.hex", "QUORVEX.HEX", "quorvex.hex.old"})
            testfiles::writeFile(dir.filePath(QString::fromLatin1(name)), stale);
        const QStringList before = folderEntries();
        boxes.clear();
        started.clear();

        form->pnlUpdateClick();
        if (c.onServer) {
            ASSERT_TRUE(waitForLog("Desconectado")) << c.name;
            ASSERT_EQ(started.size(), 1) << c.name;
            QStringList expected = before;
            expected.removeAll("quorvex.hex");
            expected.removeAll("QUORVEX.HEX");
            EXPECT_EQ(started[0].folder, expected) << c.name;
            EXPECT_TRUE(fileBytes(dir.filePath("Quorvex.hex")) == firmwareOf(1)) << c.name;
        } else {
            ASSERT_TRUE(waitForBox()) << c.name;
            pump(100);
            EXPECT_EQ(folderEntries(), before) << c.name;
            EXPECT_TRUE(fileBytes(dir.filePath("quorvex.hex")) == stale) << c.name;
            EXPECT_TRUE(started.isEmpty()) << c.name;
        }
        EXPECT_TRUE(fileBytes(dir.filePath("quorvex.hex.old")) == stale) << c.name;
    }
}

TEST_F(UpdatesTest, DownloadWithoutEndStopsPastTheBoundOfItsFile)
{
    struct Case {
        const char* file;     // in the program folder
        const char* served;   // the file name the server streams without end
        bool firmware;        // the update button; otherwise a version check
        QStringList log;      // how the log ends, but progress
        bool box;
    };
    const Case cases[] = {
        {"version.ini", "version.ini", false,
         {"Conectado a 127.0.0.1", "Se ha descargado version.ini", "Descarga detenida: version.ini pasa de 65536 bytes",
          "Version EXE servidor: 0", "Version firmware Tarnvale servidor: 0", "No es necesario actualizar",
          "Desconectado"},
         false},
        // The lines before it leave the log under the lines of progress.
        {"Tarnvale_Nuevo.exe", "Tarnvale.exe", false,
         {"Descarga detenida: Tarnvale_Nuevo.exe pasa de 268435456 bytes"}, true},
        {"Quorvex.hex", "Quorvex.hex", true,
         {"Conectado a 127.0.0.1", "Descargando firmware", "Descargando modelo 1", "Descargado firmware nuevo",
          "Descarga detenida: Quorvex.hex pasa de 16777216 bytes"},
         true},
    };
    const QByteArray earlier = "the earlier file, complete";
    for (const Case& c : cases) {
        serveVersionFile(versionFileNaming(tarnvale::ProgramVersion + 1));
        serverOptions.generatedFiles = {{QString::fromLatin1(c.served), -1}};
        startServer();
        createUpdateForm();
        if (c.firmware)
            answerLogo(1);
        testfiles::writeFile(dir.filePath(QString::fromLatin1(c.file)), earlier);
        const QStringList before = folderEntries();
        form->ClearLog();
        boxes.clear();

        if (c.firmware)
            form->pnlUpdateClick();
        else
            activate();
        ASSERT_TRUE(waitForLog(c.log.back())) << c.file;
        pump(200);

        const QStringList log = logWithoutProgress();
        EXPECT_EQ(log.mid(log.size() - c.log.size()), c.log) << c.file;
        for (const char* complete : {"Transferencia Tarnvale.exe completada", "Transferencia firmware completada"})
            EXPECT_FALSE(log.contains(complete)) << c.file;
        EXPECT_EQ(boxes.size(), c.box ? 1 : 0) << c.file;
        if (c.box) {
            EXPECT_EQ(boxes[0].text, "Error de transmisión 1 !") << c.file;
            EXPECT_TRUE(Form1Probe::FtpClient1(*form)->UserLoggedIn()) << c.file;
            EXPECT_FALSE(Form1Probe::FtpClient1(*form)->InProgress()) << c.file;
        }
        EXPECT_TRUE(fileBytes(dir.filePath(QString::fromLatin1(c.file))) == earlier) << c.file;
        EXPECT_EQ(folderEntries(), before) << c.file;
        EXPECT_TRUE(started.isEmpty()) << c.file;
        form.reset();
        server.reset();
    }
}

TEST_F(UpdatesTest, ServerWhoseCertificateIsNotTrustedServesTheCheckInPlainFtp)
{
    QTemporaryDir certificates;
    QString error;
    ASSERT_TRUE(FtpTestServer::writeSelfSignedCertificate(certificates.path(), &error)) << error.toStdString();
    serverOptions.tlsCertificate = certificates.filePath("cert.pem");
    serverOptions.tlsKey = certificates.filePath("key.pem");
    serverOptions.tlsRequired = false;
    serveVersionFile(versionFileNaming(tarnvale::ProgramVersion));
    startServer();
    createUpdateForm();
    activate();
    ASSERT_TRUE(waitForLog("Desconectado"));

    const QStringList log = logWithoutProgress();
    ASSERT_EQ(log.size(), 9);
    EXPECT_TRUE(log[1].startsWith("TLS no verificado, sesión FTP sin cifrar: ")) << log[1].toStdString();
    QStringList others = log;
    others.removeAt(1);
    EXPECT_EQ(others, (QStringList{"Conectado a 127.0.0.1", "Se ha descargado version.ini", "scTransferOK",
                                   "Transferencia version.ini completada", serverVersionLine(tarnvale::ProgramVersion),
                                   "Version firmware Tarnvale servidor: 0", "No es necesario actualizar",
                                   "Desconectado"}));
    for (const QString& line : form->logLines())
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
    EXPECT_EQ(server->logins(), QStringList{"plain"});
    EXPECT_TRUE(boxes.isEmpty());
}
