// What the main window shows of the update road against a real FTP server: its start-up step,
// the update button, the error box, and the flasher's start and check that the window is given.
#include "UpdatesFixture.h"


#include "EventWait.h"
#include "ftp/FtpClient.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

using testfiles::fileBytes;

} // namespace

// A settings file that names a password loses every permission but owner read and write when the
// window is built; with an empty password the permissions the test set stay as they are.
TEST_F(UpdatesTest, SettingsFileWithAPasswordIsForItsOwnerFromStartUp)
{
    using P = QFileDevice;
    const P::Permissions owner = P::ReadOwner | P::WriteOwner;
    const P::Permissions everyone = owner | P::ReadGroup | P::WriteGroup | P::ReadOther | P::WriteOther;
    // The execute bits are added to the mask so that the comparison would also catch one of them
    // being set.
    const P::Permissions bits = everyone | P::ExeOwner | P::ExeGroup | P::ExeOther;
    struct Case {
        const char* password;
        P::Permissions after;
    };
    const QString path = dir.filePath("Tester.ini");
    // Each case starts from a removed file, so the settings written and the permissions checked
    // belong to that case alone.
    for (const Case& c : {Case{"pw-Xq7!", owner}, Case{"", everyone}}) {
        QFile::remove(path);
        writeServerSettings(QStringLiteral("127.0.0.1"), 21, QString::fromLatin1(c.password));
        // The file is widened first, so any narrowing seen afterwards comes from building the
        // window, not from writing the file.
        ASSERT_TRUE(QFile::setPermissions(path, everyone));
        createUpdateForm(); // not shown, so no update request is made
        EXPECT_EQ(Form1Probe::FtpMode(*form), updates::Purpose::None);
        EXPECT_EQ(QFile::permissions(path) & bits, c.after) << c.password;
        // The next case needs a fresh window that reads the rewritten file.
        form.reset();
    }
}

// Two ways a firmware download can fail; in both, the image already on disk, the folder's listing
// and the list of flasher starts stay unchanged.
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
    // The earlier image is written under the same name the download targets, so a partial
    // overwrite would show in its bytes.
    const QByteArray earlier = firmwareOf(1);
    for (const Case& c : cases) {
        // Only the closing case serves an image; at 200000 bytes it is far larger than the part
        // the halting server sends, so the transfer stops midway.
        if (c.closeMidway)
            serve("quorvex/tarnvale/firmware/model_1/Quorvex.hex", QByteArray(200000, ':'));
        serverOptions.haltingFiles = {QStringLiteral("Quorvex.hex")};
        startServer();
        createUpdateForm();
        QFile image(dir.filePath("Quorvex.hex"));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly) && image.write(earlier) == earlier.size());
        image.close();
        // The listing is taken after the earlier image is in place, so any leftover partial or
        // extra file would make the later comparison fail.
        const QStringList folder = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        answerLogo(1);
        boxes.clear();
        started.clear();

        form->pnlUpdateClick();
        if (c.closeMidway) {
            // Waiting for the log line and then for transferred bytes puts the close after data
            // has arrived, not before the transfer begins.
            ASSERT_TRUE(waitForLog("Descargado firmware nuevo")) << c.name;
            hidtest::waitFor([&] { return Form1Probe::FtpClient1(*form)->BytesTransferred() > 0; });
            ASSERT_GT(Form1Probe::FtpClient1(*form)->BytesTransferred(), 0) << c.name;
            form->close();
        } else {
            ASSERT_TRUE(waitForBox()) << c.name;
        }
        // Lets the work that follows the close or the box finish before anything is checked.
        pump(100);

        EXPECT_TRUE(fileBytes(dir.filePath("Quorvex.hex")) == earlier) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), folder) << c.name;
        EXPECT_TRUE(started.isEmpty()) << c.name;
        // Tester, window and server are all dropped so that the next case starts with a new server
        // carrying its own files.
        unplugTester();
        form.reset();
        server.reset();
    }
}

// Without a version file on the server, the start-up step shows the error box, leaves the server
// firmware version at 0 and keeps the FTP login; a later press leaves the mode at Version and
// downloads no image.
TEST_F(UpdatesTest, ServerErrorShowsTheBoxAndLeavesTheConnectionLoggedIn)
{
    serve("quorvex/tarnvale/firmware/model_1/Quorvex.hex", firmwareOf(1));
    startServer(); // no version file on the server
    createUpdateForm();
    // Activating the window starts its start-up request to the server.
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
    // Nothing is logged to wait for here, so the event loop is run for a fixed time.
    pump(200);
    EXPECT_EQ(Form1Probe::FtpMode(*form), updates::Purpose::Version);
    EXPECT_FALSE(QFile::exists(dir.filePath("Quorvex.hex")));
}

// A wrong password shows the same error box and leaves the client logged out; once the right
// password is written, activating again logs in and reaches the version check.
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
    // The second activation goes by the rewritten settings, not by those read when the window was
    // built.
    activate();
    EXPECT_TRUE(waitForLog("No es necesario actualizar"));
}

// Any mouse button lowers the button while held, but only a left click starts a request, with the
// mode Firmware.
TEST_F(UpdatesTest, UpdateButtonLooksPressedWhileAnyMouseButtonIsDown)
{
    createUpdateForm();
    // The button has to be shown for the simulated mouse events to reach it.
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

// While the first started flasher still runs, a press only asks about it and logs why nothing is
// done; once it has ended, a press downloads the newer image and starts the flasher a second time.
TEST_F(UpdatesTest, PressWhileTheStartedFlasherRunsStartsNothing)
{
    const QString image = QStringLiteral("quorvex/tarnvale/firmware/model_1/Quorvex.hex");
    serve(image, firmwareOf(1));
    startServer();
    createUpdateForm();
    answerLogo(1);
    form->pnlUpdateClick();
    // This log line ends the first round, after which exactly one flasher start has been recorded.
    ASSERT_TRUE(waitForLog("Desconectado"));
    ASSERT_EQ(started.size(), 1);

    // The server now has another image: a second download would fetch it.
    serve(image, firmwareOf(2));
    flasherRunning = true;
    form->ClearLog();
    form->pnlUpdateClick();
    pump(300);
    EXPECT_EQ(form->logLines(), QStringList{"Korlune.exe sigue en marcha: no se descarga otro firmware"});
    // The first start got kFirstProcessId, and that is the process the window asks about.
    EXPECT_EQ(askedRunning, QList<qint64>{kFirstProcessId});
    // A single login means the blocked press opened no new FTP connection.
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
    // The window asks once per press, so the two presses after the first download give two
    // questions.
    EXPECT_EQ(askedRunning.size(), 2);
}
