/*
 * Gives each window test a main window on a simulated HID bus, inside a temporary program folder
 * of its own. Message boxes are never shown: a handler installed in SetUp records each box in
 * `boxes` and answers OK. createForm builds the window with its executable in that folder and
 * parks its timers unless real ones are asked for. plugTester, unplugTester and waitForFirstPass
 * wait on the bus's device-change count. The remaining helpers find widgets by objectName. SetUp
 * must run before createForm, and TearDown destroys the window before removing the box handler.
 */
#include "Form1Fixture.h"

#include "ParkedTimers.h"
#include "report/ReportProject.h"
#include "SimWait.h"
#include "ui/GradientGroupBox.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>

namespace {

// The child process of a death test runs the test again and ends without destructors, so its
// program folder lies inside the folder of the test that started it, which removes both.
constexpr char kParentFolder[] = "TARNVALE_TEST_PARENT_FOLDER";

} // namespace

// Called from the member initializer of `dir`, before SetUp sets the variable. A top-level test
// therefore finds the variable unset and uses the system temp folder. A death test's child
// inherits it and nests its folder inside its parent's. QTemporaryDir replaces the XXXXXX part.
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
    // The variable is set only once `dir` exists, so any death-test child started during this test
    // inherits the parent's real path.
    qputenv(kParentFolder, QFile::encodeName(dir.path()));
    ui::setMessageBoxHandler([this](QWidget*, const QString& text, const QString& caption, unsigned flags) {
        boxes.push_back({text, caption, flags});
        // Every box is answered as OK, so code that branches on the answer always takes the OK
        // path in tests.
        return ui::IdOk;
    });
}

void Form1Test::TearDown()
{
    // The window goes first, while the handler still records. Boxes raised during its destruction
    // land in `boxes`, and the lambda's captured `this` is still alive.
    form.reset();
    ui::setMessageBoxHandler({});
    // Unset so the next test's folder goes back to the system temp folder.
    qunsetenv(kParentFolder);
}

void Form1Test::writeSettings(const QByteArray& text)
{
    // WriteOnly truncates, so each call replaces the whole Tester.ini.
    QFile ini(dir.filePath(QStringLiteral("Tester.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(text);
}

void Form1Test::createForm(bool showLog, const QString* oem, bool realTimers, Form1Options options)
{
    // The OEM entry is written with CRLF line ends before the window exists, so the window reads
    // it when it starts.
    if (oem)
        writeSettings("[OEM]\r\nOEM=" + oem->toUtf8() + "\r\n");
    // This always overrides the caller's executablePath. A test needing another executable name
    // builds TForm1 itself.
    options.executablePath = dir.filePath(QStringLiteral("Tarnvale.exe"));
    options.showLog = showLog;
    form = std::make_unique<TForm1>(bus, options);
    // Parked timers never fire on their own, so tests call the handlers directly.
    if (!realTimers)
        simwait::parkTimers(*form);
}

void Form1Test::waitForPass(int before)
{
    simwait::forPass(bus, before);
}

void Form1Test::waitForFirstPass()
{
    waitForPass(0);
}

void Form1Test::plugTester()
{
    // Before the window exists there is no pass to wait for, so the tester is only queued on the
    // bus.
    if (!form) {
        bus.plugBeforeStart(tester);
        return;
    }
    // The count is taken before plugging, so the wait cannot mistake an earlier pass for the one
    // this plug causes.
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
    simwait::reply(*tester, text);
}

void Form1Test::pump(int ms)
{
    simwait::pump(ms);
}

void Form1Test::press(const char* name)
{
    auto* found = form->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(found, nullptr) << name;
    found->click();
}

QString Form1Test::param(Project project, const char* name) const
{
    return Form1Probe::project(*form, project).GetParam(name);
}

QString Form1Test::label(const char* name) const
{
    const auto* found = form->findChild<QLabel*>(name);
    // A missing label returns a placeholder text. A comparison then fails with the missing name
    // instead of dereferencing null.
    return found ? found->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

QStringList Form1Test::visibleScreens() const
{
    QStringList names;
    for (const auto* group : form->findChildren<ui::GradientGroupBox*>()) {
        // isHidden is used because it is true only for an explicit hide. isVisible would be false
        // for every group while the window itself is not shown.
        if (!group->isHidden())
            names << group->objectName();
    }
    return names;
}

int Form1Test::visibleSavedButtons() const
{
    int count = 0;
    for (const char* name : kSavedTestButtons)
        count += isShown(name) ? 1 : 0;
    return count;
}
