#include "UpdatesFixture.h"

#include <QDialog>

#include "EventWait.h"
#include "FtpClient.h"
#include "IniFile.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

void UpdatesTest::SetUp()
{
    Form1Test::SetUp();
    ASSERT_TRUE(serverRoot.isValid());
}

void UpdatesTest::serve(const QString& remotePath, const QByteArray& bytes)
{
    testfiles::writeFile(serverRoot.filePath(remotePath), bytes);
}

void UpdatesTest::startServer(const QString& serverPassword)
{
    password = serverPassword;
    FtpTestServer::Options options = serverOptions;
    options.user = QStringLiteral("workshop");
    options.password = password;
    server = std::make_unique<FtpTestServer>(serverRoot.path(), options);
    QString error;
    ASSERT_TRUE(server->start(&error)) << error.toStdString();
    writeServerSettings(QStringLiteral("127.0.0.1"), server->port(), password);
}

void UpdatesTest::writeServerSettings(const QString& host, int port, const QString& serverPassword)
{
    ini::IniFile settings(dir.filePath(QStringLiteral("Tester.ini")));
    const QString section = QStringLiteral("Update_Server");
    if (!host.isEmpty())
        settings.WriteString(section, QStringLiteral("Host"), host);
    settings.WriteString(section, QStringLiteral("Port"), QString::number(port));
    settings.WriteString(section, QStringLiteral("User"), QStringLiteral("workshop"));
    settings.WriteString(section, QStringLiteral("Password"), serverPassword);
}

void UpdatesTest::createUpdateForm(bool systemStart)
{
    Form1Options options;
    if (!systemStart) {
        options.startProgram = [this](const QString& program, const QStringList& arguments) {
            const ftp::FtpClient* client = Form1Probe::FtpClient1(*form);
            started.push_back({program, arguments, client && client->Connected(), folderEntries()});
            return kFirstProcessId + qint64(started.size()) - 1;
        };
        options.programRunning = [this](qint64 processId) {
            askedRunning.push_back(processId);
            return flasherRunning;
        };
    }
    options.beep = [this] { ++beeps; };
    createForm(true, nullptr, false, options);
    Form1Probe::FtpClient1(*form)->setTransferTimeout(std::chrono::seconds(5));
    // No tester: the first pass clears the log and notes the wait.
    waitForFirstPass();
    form->ClearLog();
}

void UpdatesTest::answerLogo(int logo)
{
    if (!controller().TesterConnected())
        plugTester();
    reply(QStringLiteral("KRV52_RMLO|%1").arg(logo, 5, 10, QLatin1Char('0')));
    ASSERT_EQ(controller().LogoNumber(), logo);
}

void UpdatesTest::answerVersion(int firmware)
{
    ASSERT_LT(firmware, 1000);
    if (!controller().TesterConnected())
        plugTester();
    reply(QStringLiteral("KRV52_VERS|%1|001").arg(firmware, 3, 10, QLatin1Char('0')));
    ASSERT_EQ(controller().TesterFirmwareVersion(), firmware);
}

void UpdatesTest::activate()
{
    if (form->isVisible() && form->isActiveWindow()) {
        // Another window of the program opens and closes, as a details dialog does.
        QDialog other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        other.close();
    }
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

bool UpdatesTest::waitForLog(const QString& line)
{
    return hidtest::waitFor([&] { return logHas(line); });
}

bool UpdatesTest::waitForBox()
{
    return hidtest::waitFor([&] { return !boxes.isEmpty(); });
}

QStringList UpdatesTest::logWithoutProgress() const
{
    QStringList lines;
    for (const QString& line : form->logLines())
        if (!line.endsWith(QLatin1String(" bytes Transferred")))
            lines << line;
    return lines;
}

QStringList UpdatesTest::folderEntries() const
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
