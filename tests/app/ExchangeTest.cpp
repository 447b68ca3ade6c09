// The exchange of a downloaded executable when the main window closes.
#include "UpdatesFixture.h"

#include "file/FileBounds.h"
#include "ftp/FtpClient.h"
#include "TestFiles.h"
#include "TestPki.h"
#include "WatchedFifo.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace {

// Each release is 50000 copies of its version character followed by a readable tail. Two versions
// therefore differ in every byte, and any mix-up shows in a byte compare.
QByteArray release(char version)
{
    return QByteArray(50000, version) + "Tarnvale release " + version;
}

using testfiles::fileBytes;
using testfiles::writeFile;

} // namespace

class ExchangeTest : public UpdatesTest {
protected:
    void SetUp() override
    {
        UpdatesTest::SetUp();
        // This is fatal in SetUp, so no test body runs with keys that could not be made.
        ASSERT_TRUE(pki.error().isEmpty()) << pki.error().toStdString();
    }
    // Every file these tests touch lies in the fixture's program folder `dir`.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The running executable, signed by the publisher and able to run.
    void installRunning(const char* name = "Tarnvale.exe")
    {
        TestPki::writeSigned(path(name), release('5'), pki.publisher);
        // Adds the owner's execute bit on top of whatever permissions the write left. The exchange
        // test later checks that this bit is still there on the replacement.
        QFile::setPermissions(path(name), QFile::permissions(path(name)) | QFileDevice::ExeOwner);
    }

    // A reference to one key set shared by all tests, so the keys are not made again for each
    // test.
    const TestPki& pki = TestPki::shared();
};

TEST_F(ExchangeTest, VerifiedDownloadReplacesTheExecutable)
{
    installRunning();
    // This leftover is expected to be gone after a successful exchange. Compare the failing cases,
    // where it must survive untouched.
    writeFile(path("Tarnvale_old.exe"), "left over from an earlier exchange");
    TestPki::writeSigned(path("Tarnvale_Nuevo.exe"), release('6'), pki.publisher);
    // The bytes are read before the window runs, because after the close the download no longer
    // exists under this name.
    const QByteArray download = fileBytes(path("Tarnvale_Nuevo.exe"));
    createUpdateForm();
    // Closing the window is what triggers the exchange. Everything checked below is the state
    // after the close returns.
    form->close();

    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(fileBytes(path("Tarnvale.exe")) == download);
    // The replacement must still carry the execute bit that installRunning gave the old
    // executable.
    EXPECT_TRUE(QFile::permissions(path("Tarnvale.exe")) & QFileDevice::ExeOwner);
    EXPECT_FALSE(QFile::exists(path("Tarnvale_Nuevo.exe")));
    EXPECT_FALSE(QFile::exists(path("Tarnvale_old.exe")));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "A new version of the software has been downloaded and installed!");
    EXPECT_EQ(boxes[0].caption, "Software updated");
    EXPECT_EQ(boxes[0].flags, 0x40u);
}

TEST_F(ExchangeTest, RunningExecutableOfAnotherNameGetsTarnvaleExeBesideIt)
{
    installRunning("Tarnvale-1.05.exe");
    TestPki::writeSigned(path("Tarnvale_Nuevo.exe"), release('6'), pki.publisher);
    Form1Options options;
    options.executablePath = path("Tarnvale-1.05.exe");
    options.beep = [this] { ++beeps; };
    // The window is built here directly because createForm always overwrites executablePath with
    // Tarnvale.exe. That would defeat this case's other name.
    form = std::make_unique<TForm1>(bus, options);
    // The test waits for the first device-change pass before closing, as the other tests do
    // through createUpdateForm's path.
    waitForFirstPass();
    form->close();

    EXPECT_TRUE(QFile::exists(path("Tarnvale.exe")));
    EXPECT_TRUE(QFile::exists(path("Tarnvale-1.05.exe")));
    EXPECT_FALSE(QFile::exists(path("Tarnvale_Nuevo.exe")));
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(ExchangeTest, DownloadThatFailsTheCheckIsDeletedSilently)
{
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Each case leaves a download that must fail the check. The last case makes the running
    // executable itself unsigned while the download is properly signed.
    const Case cases[] = {
        {"unsigned", [this] { writeFile(path("Tarnvale_Nuevo.exe"), release('6')); }},
        {"changed after signing",
         [this] {
             TestPki::writeSigned(path("Tarnvale_Nuevo.exe"), release('6'), pki.publisher);
             QFile file(path("Tarnvale_Nuevo.exe"));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // One byte at offset 10 of the already signed file is overwritten, so the contents no
             // longer match what was signed.
             file.seek(10);
             file.write("7");
         }},
        {"another publisher",
         [this] {
             TestPki::writeSigned(path("Tarnvale_Nuevo.exe"), release('6'), pki.otherPublisher);
         }},
        {"running executable unsigned",
         [this] {
             writeFile(path("Tarnvale.exe"), release('5'));
             TestPki::writeSigned(path("Tarnvale_Nuevo.exe"), release('6'), pki.publisher);
         }},
    };
    for (const Case& c : cases) {
        // The loop reuses one fixture, so the recorded boxes and beeps from the previous case are
        // cleared.
        boxes.clear();
        beeps = 0;
        installRunning();
        writeFile(path("Tarnvale_old.exe"), "left over");
        c.make();
        // The bytes are read after the case's make, so for the unsigned running case the expected
        // bytes are the unsigned ones.
        const QByteArray running = fileBytes(path("Tarnvale.exe"));
        createUpdateForm();
        form->close();
        // The window is destroyed before the next case builds a new one on the same folder.
        form.reset();

        EXPECT_FALSE(QFile::exists(path("Tarnvale_Nuevo.exe"))) << c.name;
        EXPECT_TRUE(fileBytes(path("Tarnvale.exe")) == running) << c.name;
        EXPECT_EQ(fileBytes(path("Tarnvale_old.exe")), "left over") << c.name;
        EXPECT_EQ(beeps, 0) << c.name;
        EXPECT_TRUE(boxes.isEmpty()) << c.name;
    }
}

TEST_F(ExchangeTest, DownloadThatIsNoRegularFileOfItsOwnIsDeletedAsAnEntry)
{
    // The link targets live outside the program folder. The test checks that they are neither read
    // into the executable nor removed.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("release.exe"));
    struct Case {
        const char* name;
        std::function<void(const QString& download)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const QString& download) { ASSERT_EQ(::mkfifo(QFile::encodeName(download), 0600), 0); }},
        {"link to a signed release", [&](const QString& download) { ASSERT_TRUE(QFile::link(target, download)); }},
        {"link to /dev/zero", [](const QString& download) { ASSERT_TRUE(QFile::link("/dev/zero", download)); }},
        {"dangling link",
         [&](const QString& download) { ASSERT_TRUE(QFile::link(elsewhere.filePath("gone.exe"), download)); }},
        {"past the bound of a release",
         [](const QString& download) {
             QFile file(download);
             // A file one byte longer than files::ProgramMaxBytes.
             ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(files::ProgramMaxBytes + 1));
         }},
    };
    for (const Case& c : cases) {
        boxes.clear();
        beeps = 0;
        // The previous case's entries are removed first, because mkfifo and QFile::link both fail
        // when the path already exists.
        for (const char* name : {"Tarnvale.exe", "Tarnvale_Nuevo.exe"})
            QFile::remove(path(name));
        installRunning();
        const QByteArray running = fileBytes(path("Tarnvale.exe"));
        TestPki::writeSigned(target, release('6'), pki.publisher);
        const QByteArray targetBytes = fileBytes(target);
        c.make(path("Tarnvale_Nuevo.exe"));
        createUpdateForm();
        bool rescued = false;
        {
            // The watch covers only the close. It ends before form.reset, and `rescued` records
            // whether the window waited on the FIFO.
            const WatchedFifo rescue(path("Tarnvale_Nuevo.exe"), WatchedFifo::Existing);
            form->close();
            rescued = rescue.waited();
        }
        form.reset();

        EXPECT_FALSE(rescued) << c.name << ": the window waited on the FIFO";
        const QFileInfo download(path("Tarnvale_Nuevo.exe"));
        // exists() follows links and reports false for a dangling one, so isSymLink is checked
        // too. The entry itself must be gone.
        EXPECT_FALSE(download.exists() || download.isSymLink()) << c.name;
        EXPECT_TRUE(fileBytes(path("Tarnvale.exe")) == running) << c.name;
        // The running executable must not have been swapped for the link.
        EXPECT_FALSE(QFileInfo(path("Tarnvale.exe")).isSymLink()) << c.name;
        // The link's target keeps its bytes, so handling the download never wrote through the
        // link.
        EXPECT_TRUE(fileBytes(target) == targetBytes) << c.name;
        EXPECT_EQ(beeps, 0) << c.name;
        EXPECT_TRUE(boxes.isEmpty()) << c.name;
    }
}

TEST_F(ExchangeTest, OpenConnectionAtCloseDropsTheDownload)
{
    startServer();
    installRunning();
    createUpdateForm();
    answerLogo(5); // logs in and stays logged in
    form->pnlUpdateClick();
    // The test waits until the log shows the download has begun, then confirms that the FTP
    // connection is still open.
    ASSERT_TRUE(waitForLog("Descargando firmware"));
    ASSERT_TRUE(Form1Probe::FtpClient1(*form)->Connected());
    // The download is complete and correctly signed. It is still dropped, because the connection
    // is open when the window closes.
    TestPki::writeSigned(path("Tarnvale_Nuevo.exe"), release('6'), pki.publisher);
    const QByteArray running = fileBytes(path("Tarnvale.exe"));
    form->close();

    // After the close the updates part holds no FTP client any more.
    EXPECT_EQ(Form1Probe::FtpClient1(*form), nullptr);
    EXPECT_FALSE(QFile::exists(path("Tarnvale_Nuevo.exe")));
    EXPECT_TRUE(fileBytes(path("Tarnvale.exe")) == running);
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(boxes.isEmpty());
}
