/*
 * Fixture helpers for the update tests: they build the main window with program start, running
 * check and beep swapped for recorders, answer the logo handshake, give the window focus, and wait
 * for a log line or a message box. createUpdateForm must run first, because the other helpers use
 * form. startProgram records each start in started, and programRunning records each asked id in
 * askedRunning and answers with flasherRunning.
 */
#include "UpdatesFixture.h"

#include <QDialog>

#include "EventWait.h"
#include "ftp/FtpClient.h"

#include <QTest>

void UpdatesTest::SetUp()
{
    Form1Test::SetUp();
    ASSERT_TRUE(serverRoot.isValid());
}

void UpdatesTest::startServer(const QString& serverPassword)
{
    startServerFor(dir.path(), serverPassword);
}

void UpdatesTest::writeServerSettings(const QString& host, int port, const QString& serverPassword)
{
    UpdateServerRig::writeServerSettings(dir.path(), host, port, serverPassword);
}

void UpdatesTest::createUpdateForm()
{
    Form1Options options;
    options.startProgram = [this](const QString& program, const QStringList& arguments) {
        started.push_back({program, arguments});
        // Ids count up from kFirstProcessId: the first start gets kFirstProcessId, the second
        // kFirstProcessId + 1.
        return kFirstProcessId + qint64(started.size()) - 1;
    };
    options.programRunning = [this](qint64 processId) {
        askedRunning.push_back(processId);
        return flasherRunning;
    };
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
    // The logo is padded to five digits, so 3 is sent as "KRV52_RMLO|00003".
    reply(QStringLiteral("KRV52_RMLO|%1").arg(logo, 5, 10, QLatin1Char('0')));
    ASSERT_EQ(controller().LogoNumber(), logo);
}

void UpdatesTest::activate()
{
    // If the form is already active, another window takes focus first, so the activateWindow below
    // is a real change of the active window.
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
