// The built programs as a workshop gets them: installed into an empty folder, the program
// folder copied elsewhere, and run from the copy with the fake hidapi library in place of the
// system's, an update server on 127.0.0.1 and a user's clicks.
#include "FtpTestServer.h"
#include "HexFixture.h"
#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace {

const QString kRule = QStringLiteral("70-quorvex-tester.rules");

using korlune::fixture::dataRecord;
using korlune::fixture::hexFile;
using testfiles::fileBytes;
using testfiles::writeFile;

// A short process, run to its end.
int run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
        QByteArray* output)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(120000);
    *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

class InstalledProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // A program that the main program starts is reparented to this test, which can then
        // wait for it and read its exit code.
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        install();
    }

    void TearDown() override
    {
        for (QProcess* process : {&tarnvale, &other}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        if (flasherPid > 0 && !flasherExit) {
            ::kill(flasherPid, SIGKILL);
            ::waitpid(flasherPid, nullptr, 0);
        }
    }

    // The install step into an empty folder (staged below the test's folder, so the rule for
    // the system lands there too), then the program folder copied to a folder of its own.
    void install()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), tmp.filePath(QStringLiteral("stage")));
        QByteArray output;
        ASSERT_EQ(run(QStringLiteral(TARNVALE_CMAKE),
                      {QStringLiteral("--install"), QStringLiteral(TARNVALE_BUILD_DIR), QStringLiteral("--prefix"),
                       QStringLiteral("/opt/tarnvale")},
                      environment, &output),
                  0)
            << output.toStdString();
        const QDir installed(tmp.filePath(QStringLiteral("stage/opt/tarnvale/bin")));
        ASSERT_EQ(installed.entryList(QDir::Files, QDir::Name),
                  (QStringList{kRule, QStringLiteral("Korlune.exe"), QStringLiteral("Tarnvale.exe")}))
            << output.toStdString();
        ASSERT_EQ(fileBytes(tmp.filePath(QStringLiteral("stage/etc/udev/rules.d/") + kRule)),
                  fileBytes(QStringLiteral(TARNVALE_UDEV_RULE_SOURCE)));

        ASSERT_TRUE(QDir().mkpath(runtime()));
        ASSERT_TRUE(QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        programs = tmp.filePath(QStringLiteral("programs"));
        ASSERT_TRUE(QDir().mkpath(programs));
        for (const QString& name : installed.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(installed.filePath(name), programs + QLatin1Char('/') + name));
    }

    // The environment of a run: the fake hidapi first on the library path, with its scenario,
    // the offscreen platform, and the clicks of the test input plugin.
    QProcessEnvironment environment(const QByteArray& scenario)
    {
        const QString hid = tmp.filePath(QStringLiteral("hid"));
        writeFile(hid + QStringLiteral("/scenario"), scenario);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString libraries = environment.value(QStringLiteral("LD_LIBRARY_PATH"));
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"),
                           QStringLiteral(TARNVALE_FAKEHID_DIR) +
                               (libraries.isEmpty() ? QString() : QLatin1Char(':') + libraries));
        environment.insert(QStringLiteral("FAKEHID_SCENARIO"), hid + QStringLiteral("/scenario"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(TARNVALE_TEST_PLUGINS_DIR));
        environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"),
                           QStringLiteral("tarnvaleclicker:pnlUpdate+QMessageBox"));
        // The user's runtime folder, where the flasher keeps its lock, is the test's own.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        return environment;
    }

    QString runtime() const { return tmp.filePath(QStringLiteral("runtime")); }

    // Starts a program of the copied folder from another current folder.
    void start(QProcess& process, const QString& name, const QProcessEnvironment& environment)
    {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(tmp.path());
        process.start(programs + QLatin1Char('/') + name, {});
        ASSERT_TRUE(process.waitForStarted(10000)) << name.toStdString();
    }

    // The records that the fake hidapi kept of the runs of `program`.
    QStringList records(const QString& program) const
    {
        return QDir(tmp.filePath(QStringLiteral("hid"))).entryList({program + QStringLiteral("-*.record")});
    }
    QList<QByteArrayList> recordLines(const QString& record) const
    {
        QList<QByteArrayList> lines;
        for (const QByteArray& line : fileBytes(tmp.filePath(QStringLiteral("hid/")) + record).split('\n'))
            if (!line.isEmpty())
                lines << line.split('\t');
        return lines;
    }

    QTemporaryDir tmp;
    QString programs;
    QProcess tarnvale;
    QProcess other;
    qint64 flasherPid = 0;
    std::optional<int> flasherExit;
};

TEST_F(InstalledProgramsTest, UpdateRoadEndsInTheFlasherBesideTheMainProgram)
{
    // The update server: no newer program, and the firmware of model 1.
    std::vector<quint8> bytes(16);
    std::iota(bytes.begin(), bytes.end(), quint8(0x10));
    const QByteArray raw(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    const QByteArray image =
        hexFile({dataRecord(0, {bytes.begin(), bytes.begin() + 8}), dataRecord(8, {bytes.begin() + 8, bytes.end()})})
            .toLatin1();
    QTemporaryDir serverRoot;
    writeFile(serverRoot.filePath(QStringLiteral("quorvex/tarnvale/version.ini")), "[PC_Version]\r\nVersion=0\r\n");
    writeFile(serverRoot.filePath(QStringLiteral("quorvex/tarnvale/firmware/model_1/Quorvex.hex")), image);
    FtpTestServer::Options options;
    options.user = QStringLiteral("workshop");
    options.password = QStringLiteral("pw-3k");
    FtpTestServer server(serverRoot.path(), options);
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    writeFile(programs + QStringLiteral("/Tester.ini"),
              "[Update_Server]\r\nHost=127.0.0.1\r\nPort=" + QByteArray::number(server.port()) +
                  "\r\nUser=workshop\r\nPassword=pw-3k\r\n");

    // The tester answers the version handshake with its logo number only, which shows the
    // update button; the user clicks it. The flasher then finds the bootloader on the bus.
    start(tarnvale, QStringLiteral("Tarnvale.exe"),
          environment("Tarnvale.exe tester tester-1 RMLO=KRV52_RMLO|00001\n"
                      "Korlune.exe bootloader bootloader-1\n"));

    QDeadlineTimer deadline(60000);
    while (!flasherExit && !deadline.hasExpired() && tarnvale.state() == QProcess::Running) {
        QThread::msleep(50);
        const QStringList flasher = records(QStringLiteral("Korlune.exe"));
        if (flasherPid == 0 && !flasher.isEmpty())
            flasherPid = flasher.front().section(QLatin1Char('-'), 1).section(QLatin1Char('.'), 0, 0).toLongLong();
        int status = 0;
        if (flasherPid > 0 && ::waitpid(pid_t(flasherPid), &status, WNOHANG) == flasherPid)
            flasherExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ASSERT_TRUE(flasherExit.has_value()) << "the flasher did not run to its end; main program's output:\n"
                                         << tarnvale.readAll().toStdString();
    // It ended after the user had closed its final message box.
    EXPECT_EQ(*flasherExit, 0);

    // Started from the main program's folder, with "English", once.
    EXPECT_EQ(fileBytes(programs + QStringLiteral("/Quorvex.hex")), image);
    const QStringList flasher = records(QStringLiteral("Korlune.exe"));
    ASSERT_EQ(flasher.size(), 1);
    const QList<QByteArrayList> lines = recordLines(flasher.front());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front().join(' ').toStdString(), "args " + programs.toStdString() + "/Korlune.exe English");

    // The image beside it is what the bootloader was given: the first block holds the jump
    // into the bootloader, then the image's words from the third on, three bytes each.
    QByteArrayList written;
    for (const QByteArrayList& line : lines)
        if (line.size() == 3 && line[0] == "write" && line[1] == "bootloader-1")
            written << QByteArray::fromHex(line[2]);
    const auto program = std::find_if(written.begin(), written.end(), [](const QByteArray& report) {
        return report.size() > 2 && report[1] == 0x0F && report[2] == 0x0B;
    });
    ASSERT_GE(written.end() - program, 25);
    QByteArray block;
    for (auto report = program + 1; report != program + 25; ++report)
        block += report->mid(1, 64);
    QByteArray expected = QByteArray::fromHex("004004050000") + raw.mid(8, 3) + raw.mid(12, 3);
    expected.append(1536 - expected.size(), char(0xFF));
    EXPECT_EQ(block.toHex(), expected.toHex());
    EXPECT_EQ(written.back().left(3), QByteArray::fromHex("000F04")) << "the last report resets the tester";
}

// Two flashers for one user would interleave their commands to one bootloader. The second
// says so in a box and ends without writing to the bootloader on its bus, while the first
// goes on; once the first has died, the next flasher takes the lock over and updates.
TEST_F(InstalledProgramsTest, SecondFlasherTouchesNoDevice)
{
    writeFile(programs + QStringLiteral("/Quorvex.hex"),
              korlune::fixture::hexImage(korlune::fixture::firmwareBytes(16)).toLatin1());
    const QString lock = runtime() + QStringLiteral("/Korlune.lock");
    start(other, QStringLiteral("Korlune.exe"), environment("Tarnvale.exe tester tester-1\n"));
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(lock) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(lock)) << "the first flasher took no lock";

    // Each run below finds a bootloader on its bus; the clicks answer its boxes.
    const QProcessEnvironment withBootloader = environment("Korlune.exe bootloader bootloader-1\n");
    const auto flash = [&](int* exitCode) {
        QProcess flasher;
        start(flasher, QStringLiteral("Korlune.exe"), withBootloader);
        const qint64 pid = flasher.processId();
        EXPECT_TRUE(flasher.waitForFinished(60000));
        *exitCode = flasher.exitStatus() == QProcess::NormalExit ? flasher.exitCode() : -1;
        QByteArrayList written;
        for (const QByteArrayList& line : recordLines(QStringLiteral("Korlune.exe-%1.record").arg(pid)))
            if (line.size() == 3 && line[0] == "write")
                written << QByteArray::fromHex(line[2]);
        return written;
    };

    int exitCode = 0;
    EXPECT_EQ(flash(&exitCode), QByteArrayList());
    EXPECT_EQ(exitCode, 2);
    EXPECT_EQ(other.state(), QProcess::Running);

    other.kill(); // dies holding its lock
    ASSERT_TRUE(other.waitForFinished(5000));
    ASSERT_TRUE(QFile::exists(lock));
    const QByteArrayList written = flash(&exitCode);
    EXPECT_EQ(exitCode, 0);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written.back().left(3), QByteArray::fromHex("000F04")) << "the last report resets the tester";
}

// A tester whose node the user may not open: each program says so on standard error, once,
// naming the rule in its own folder, while it goes on waiting.
TEST_F(InstalledProgramsTest, RefusedTesterIsNamedOnceOnStandardError)
{
    const QString rule = programs + QLatin1Char('/') + kRule;
    const QString line =
        QStringLiteral("No access to the tester at /dev/hidraw9: the system refuses to open it. To give this user "
                       "access, run: sudo install -m 644 %1 /etc/udev/rules.d/ ; sudo udevadm control "
                       "--reload-rules ; sudo udevadm trigger --subsystem-match=hidraw ; then plug the tester in "
                       "again.")
            .arg(rule);
    const struct {
        QString name;
        QProcess* process;
    } programsRun[] = {{QStringLiteral("Tarnvale.exe"), &tarnvale}, {QStringLiteral("Korlune.exe"), &other}};
    const QProcessEnvironment denied = environment("* denied /dev/hidraw9\n");
    for (const auto& run : programsRun)
        start(*run.process, run.name, denied);
    QThread::msleep(2500); // several scans of the bus
    for (const auto& [name, process] : programsRun) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(process->state(), QProcess::Running);
        process->kill();
        process->waitForFinished(5000);
        const QString standardError = QString::fromLocal8Bit(process->readAllStandardError());
        EXPECT_EQ(standardError.count(line), 1) << standardError.toStdString();
        EXPECT_EQ(standardError.count(QStringLiteral("No access")), 1);
    }
}

} // namespace
