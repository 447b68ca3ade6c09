// A tester on the bus that the system refuses to open for the user: both windows, over the
// real HID controller and a fake hidapi, say so once on standard error and in their log; the
// main window also in its status bar, as long as the refusal holds.
#include "device/TesterIdentity.h"
#include "EventWait.h"
#include "FakeHidApi.h"
#include "hid/HidApiController.h"
#include "MessageBoxRecorder.h"
#include "TForm1.h"
#include "TPrincipal.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using hidtest::pumpFor;
using hidtest::waitFor;

qsizetype occurrences(const QStringList& lines, const QString& part)
{
    return std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(part); });
}

class AccessRefusalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        fakehid::reset();
        fakehid::plug("/dev/hidraw7", device::VendorId, device::ProductId, device::TesterProduct, device::Manufacturer);
        fakehid::denyAccess("/dev/hidraw7");
        testing::internal::CaptureStderr();
    }

    // What the program wrote to standard error, as lines that name the node.
    QStringList refusalsOnStandardError()
    {
        const QString all = QString::fromStdString(testing::internal::GetCapturedStderr());
        QStringList lines = all.split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return !line.contains(QLatin1String("/dev/hidraw7")); });
        return lines;
    }

    QString rule() const { return dir.filePath(QStringLiteral("70-quorvex-tester.rules")); }
    // The commands that give access, with the rule's path quoted for the shell (the program
    // folder holds a blank).
    QString commands() const
    {
        return QStringLiteral("sudo install -m 644 '%1' /etc/udev/rules.d/ ; sudo udevadm control --reload-rules ; "
                              "sudo udevadm trigger --subsystem-match=hidraw")
            .arg(rule());
    }
    // The line of both programs: it names the node and the commands.
    QString refusalLine() const
    {
        return QStringLiteral("No access to the tester at /dev/hidraw7: the system refuses to open it. To give this "
                              "user access, run: %1 ; then plug the tester in again.")
            .arg(commands());
    }

    QTemporaryDir dir{QDir::temp().filePath(QStringLiteral("tarnvale refusal-XXXXXX"))};
    MessageBoxRecorder boxes;
};

TEST_F(AccessRefusalTest, MainWindowSaysItOnceAfterItsWaitingLine)
{
    hid::HidApiController controller;
    Form1Options options;
    options.executablePath = dir.filePath(QStringLiteral("Tarnvale.exe"));
    TForm1 form(controller, options);
    const auto refusalsLogged = [&] { return occurrences(form.logLines(), QStringLiteral("/dev/hidraw7")); };
    const QString refused = QStringLiteral("No access to the tester: run %1 ; then plug it in again").arg(commands());
    ASSERT_TRUE(waitFor([&] { return refusalsLogged() == 1; }));
    EXPECT_EQ(form.logLines(), (QStringList{QStringLiteral("En attente de l'appareil ...."), refusalLine()}));
    EXPECT_EQ(form.statusPanelText(0), refused);

    // The next pass clears the log, as every pass without a tester does; nothing is said again,
    // and the status bar keeps the refusal.
    fakehid::plug("mouse", 0x046D, 0xC077, "Mouse", "Maker");
    ASSERT_TRUE(waitFor([&] { return refusalsLogged() == 0; }));
    pumpFor(700);
    EXPECT_EQ(form.logLines(), QStringList{QStringLiteral("En attente de l'appareil ....")});
    EXPECT_EQ(refusalsOnStandardError(), QStringList{refusalLine()});
    EXPECT_EQ(form.statusPanelText(0), refused);
    EXPECT_TRUE(boxes.boxes.empty());

    // The refused tester leaves: the refusal is over.
    fakehid::unplug("/dev/hidraw7");
    ASSERT_TRUE(waitFor([&] { return form.statusPanelText(0) != refused; }));
    EXPECT_EQ(form.statusPanelText(0), "En attente de l'appareil ....");
}

TEST_F(AccessRefusalTest, FlasherSaysItOnceWhileItWaits)
{
    hid::HidApiController controller;
    TPrincipal window(controller, dir.path(), {});
    const auto log = [&] { return window.logLines(); };
    ASSERT_TRUE(waitFor([&] { return occurrences(log(), QStringLiteral("/dev/hidraw7")) == 1; }));

    fakehid::plug("mouse", 0x046D, 0xC077, "Mouse", "Maker");
    ASSERT_TRUE(waitFor([&] { return occurrences(log(), QStringLiteral("Esperando dispositivo ....")) == 2; }));
    pumpFor(700);
    EXPECT_EQ(log(), (QStringList{QStringLiteral("Esperando dispositivo ...."), refusalLine(),
                                  QStringLiteral("Esperando dispositivo ....")}));
    EXPECT_EQ(refusalsOnStandardError(), QStringList{refusalLine()});
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
