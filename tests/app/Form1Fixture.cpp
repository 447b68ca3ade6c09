#include "Form1Fixture.h"

#include "GradientGroupBox.h"
#include "MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTimer>

namespace {

// The child process of a death test runs the test again and ends without destructors, so its
// program folder lies inside the folder of the test that started it, which removes both.
constexpr char kParentFolder[] = "TARNVALE_TEST_PARENT_FOLDER";

} // namespace

QString Form1Test::folderTemplate()
{
    const QString parent = qEnvironmentVariable(kParentFolder);
    if (!parent.isEmpty())
        return QDir(parent).filePath(QStringLiteral("child-XXXXXX"));
    return QDir::temp().filePath(QStringLiteral("tarnvale_app_tests-XXXXXX"));
}

void Form1Test::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    qputenv(kParentFolder, QFile::encodeName(dir.path()));
    ui::setMessageBoxHandler([this](QWidget*, const QString& text, const QString& caption, unsigned flags) {
        boxes.push_back({text, caption, flags});
        return ui::IdOk;
    });
}

void Form1Test::TearDown()
{
    form.reset();
    ui::setMessageBoxHandler({});
    qunsetenv(kParentFolder);
}

void Form1Test::createForm(bool showLog, const QString* oem, bool realTimers)
{
    if (oem) {
        QFile ini(dir.filePath(QStringLiteral("Tester.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[OEM]\r\nOEM=" + oem->toUtf8() + "\r\n");
    }
    Form1Options options;
    options.executablePath = dir.filePath(QStringLiteral("Tarnvale.exe"));
    options.showLog = showLog;
    form = std::make_unique<TForm1>(bus, options);
    if (!realTimers) {
        constexpr int parked = 3600 * 1000;
        form->Timer1->setInterval(parked);
        // Timer2 runs from the start; restarted so that its parked interval applies now.
        form->Timer2->stop();
        form->Timer2->setInterval(parked);
        form->Timer2->start();
        form->Timer3->setInterval(parked);
        form->Timer4->setInterval(parked);
    }
}

void Form1Test::waitForPass(int before)
{
    QElapsedTimer clock;
    clock.start();
    while (bus.deviceChangeCount() <= before && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GT(bus.deviceChangeCount(), before) << "no device-change pass";
}

void Form1Test::waitForFirstPass()
{
    waitForPass(0);
}

void Form1Test::plugTester()
{
    if (!form) {
        bus.plugBeforeStart(tester);
        return;
    }
    const int before = bus.deviceChangeCount();
    bus.plug(tester);
    waitForPass(before);
}

void Form1Test::unplugTester()
{
    const int before = bus.deviceChangeCount();
    bus.unplug(tester);
    waitForPass(before);
}

void Form1Test::reply(const QString& text)
{
    tester->sendInputReport(sim::SimTester::makeReply(text));
    QElapsedTimer clock;
    clock.start();
    while (tester->pendingInputReports() > 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(tester->pendingInputReports(), 0) << "reply not delivered: " << text.toStdString();
}

void Form1Test::pump(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QString Form1Test::label(const char* name) const
{
    const auto* widget = form->findChild<QLabel*>(name);
    return widget ? widget->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

QStringList Form1Test::visibleScreens() const
{
    QStringList names;
    for (const auto* group : form->findChildren<ui::GradientGroupBox*>()) {
        if (!group->isHidden())
            names << group->objectName();
    }
    return names;
}
