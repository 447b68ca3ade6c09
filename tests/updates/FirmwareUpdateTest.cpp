// The firmware download and the start of the flasher by the updates core, against a real FTP
// server, as its view is told them.
#include "UpdateRoadFixture.h"

#include "EventWait.h"
#include "ftp/FtpClient.h"
#include "TestFiles.h"

#include <QFile>

namespace {

using testfiles::fileBytes;
using updates::Purpose;

} // namespace

// Each model from 1 to 4 has its own image under model_N, and logoNumber picks the one fetched.
// Clearing calls and started on every pass means each pass checks only its own log and its saved
// Quorvex.hex. It also checks a single start of Korlune.exe with the argument English, made after
// the connection had closed.
TEST_F(UpdateRoadTest, FirmwareOfEachModelIsDownloadedThenTheFlasherStarts)
{
    for (int model = 1; model <= 4; ++model)
        serve(QStringLiteral("quorvex/tarnvale/firmware/model_%1/Quorvex.hex").arg(model), firmwareOf(model));
    startServer();
    create();
    for (int model = 1; model <= 4; ++model) {
        tester.logoNumber = model;
        view.calls.clear();
        started.clear();
        core->updateFirmware();
        ASSERT_TRUE(waitFor("log Desconectado")) << model;
        EXPECT_EQ(view.withoutProgress(),
                  (QStringList{"log Conectado a 127.0.0.1", "trace Descargando firmware",
                               QStringLiteral("trace Descargando modelo %1").arg(model),
                               "log Descargado firmware nuevo", "log scTransferOK",
                               "log Transferencia firmware completada", "log Desconectado"}))
            << model;
        EXPECT_TRUE(fileBytes(dir.filePath("Quorvex.hex")) == firmwareOf(model)) << model;
        ASSERT_EQ(started.size(), 1) << model;
        EXPECT_EQ(started[0].program, dir.filePath("Korlune.exe"));
        EXPECT_EQ(started[0].arguments, QStringList{"English"});
        EXPECT_FALSE(started[0].connectionOpen) << "started before the connection closed";
    }
}

// With logo number 5, the core logs the download trace, fetches nothing and keeps the FTP session
// open. The version file is served so that checkVersions has something to read, yet while logged
// in neither request adds a call.
TEST_F(UpdateRoadTest, OtherLogoNumberDownloadsNothingAndStaysLoggedIn)
{
    serve("quorvex/tarnvale/firmware/model_1/Quorvex.hex", firmwareOf(1));
    serveVersionFile("[PC_Version]\r\nVersion=105\r\n");
    startServer();
    create();
    tester.logoNumber = 5;
    core->updateFirmware();
    ASSERT_TRUE(waitFor("trace Descargando firmware"));
    // pump gives the core time to act, so an unchanged log means nothing happened rather than
    // nothing happened yet.
    pump(200);
    EXPECT_EQ(view.withoutProgress(), (QStringList{"log Conectado a 127.0.0.1", "trace Descargando firmware"}));
    EXPECT_TRUE(client()->UserLoggedIn());
    EXPECT_FALSE(QFile::exists(dir.filePath("Quorvex.hex")));

    // Logged in: later requests change nothing.
    tester.logoNumber = 1;
    view.calls.clear();
    core->updateFirmware();
    core->checkVersions();
    pump(200);
    // The core stays in firmware mode, so checkVersions does not end the open session.
    EXPECT_EQ(core->FtpMode(), Purpose::Firmware);
    EXPECT_EQ(view.withoutProgress(), QStringList{});
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(UpdateRoadTest, FlasherStartedThroughTheSystemRunsUntilItEnds)
{
    // A flasher that runs until the file "stop" appears beside it.
    const QString stop = dir.filePath("stop");
    // The script polls every 0.05 s for the stop file, so it stays running as a real process until
    // that file exists.
    testfiles::writeFile(dir.filePath("Korlune.exe"),
                         "#!/bin/sh\nwhile [ ! -e '" + QFile::encodeName(stop) + "' ]; do sleep 0.05; done\n");
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("Korlune.exe"), QFile::ReadOwner | QFile::ExeOwner));
    // The destructor writes the stop file when the test body ends, even on an early ASSERT return,
    // so the script does not outlive the test.
    struct Stop {
        QString path;
        ~Stop() { testfiles::writeFile(path, "stop"); }
    } const ending{stop};
    serve("quorvex/tarnvale/firmware/model_1/Quorvex.hex", firmwareOf(1));
    startServer();
    create(true);
    tester.logoNumber = 1;
    core->updateFirmware();
    ASSERT_TRUE(waitFor("log Desconectado"));

    const QString refused = QStringLiteral("log Korlune.exe sigue en marcha: no se descarga otro firmware");
    view.calls.clear();
    core->updateFirmware();
    // While the script runs, a press yields only this one log line: no connection and no download.
    EXPECT_EQ(view.calls, QStringList{refused});

    // Once it has ended, the next press downloads the image again.
    testfiles::writeFile(stop, "stop");
    // Each retry clears calls first, so has looks only at the latest press. The loop ends on the
    // first press that is not refused, and that press downloads again, which is the second login
    // counted below.
    EXPECT_TRUE(hidtest::waitFor([&] {
        view.calls.clear();
        core->updateFirmware();
        return !view.has(refused);
    }));
    EXPECT_TRUE(waitFor("log Desconectado"));
    EXPECT_EQ(server->logins().size(), 2);
}

// Each case writes four stale files whose names differ only in case or suffix. A completed
// download overwrites Quorvex.hex and removes the other two case spellings before the flasher
// starts, as started[0].folder shows. A refused download leaves the folder as it was, and
// quorvex.hex.old survives both cases.
TEST_F(UpdateRoadTest, CompleteImageRemovesEveryOtherSpellingOfItsNameBeforeTheFlasherStarts)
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
    create();
    tester.logoNumber = 1;
    for (const Case& c : cases) {
        if (c.onServer)
            serve(remote, firmwareOf(1));
        else
            QFile::remove(serverRoot.filePath(remote));
        // Model 3 bytes mark the stale copies, so they can be told apart from the model 1 image.
        const QByteArray stale = firmwareOf(3);
        for (const char* name : {"Quorvex.hex", "quorvex.hex", "QUORVEX.HEX", "quorvex.hex.old"})
            testfiles::writeFile(dir.filePath(QString::fromLatin1(name)), stale);
        const QStringList before = folderEntries();
        view.calls.clear();
        started.clear();

        core->updateFirmware();
        if (c.onServer) {
            ASSERT_TRUE(waitFor("log Desconectado")) << c.name;
            ASSERT_EQ(started.size(), 1) << c.name;
            QStringList expected = before;
            expected.removeAll("quorvex.hex");
            expected.removeAll("QUORVEX.HEX");
            EXPECT_EQ(started[0].folder, expected) << c.name;
            EXPECT_TRUE(fileBytes(dir.filePath("Quorvex.hex")) == firmwareOf(1)) << c.name;
        } else {
            ASSERT_TRUE(waitFor("transmissionError")) << c.name;
            // Extra time after the error, so a late removal or flasher start would still be seen.
            pump(100);
            EXPECT_EQ(folderEntries(), before) << c.name;
            EXPECT_TRUE(fileBytes(dir.filePath("quorvex.hex")) == stale) << c.name;
            EXPECT_TRUE(started.isEmpty()) << c.name;
        }
        EXPECT_TRUE(fileBytes(dir.filePath("quorvex.hex.old")) == stale) << c.name;
    }
}
