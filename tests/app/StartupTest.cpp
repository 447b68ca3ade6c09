// Start-up state, the edition and the shutdown steps of the main window.
#include "Form1Fixture.h"

#include "CaseName.h"
#include "file/FileBounds.h"
#include "ProgramVersion.h"
#include "setup/TForm2.h"
#include "setup/TForm3.h"
#include "TestFiles.h"
#include "text/TextFormat.h"
#include "ui/GradientGroupBox.h"
#include "WatchedFifo.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTimer>

#include <QDir>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

namespace {
// The window names each picture in the image label's "pictureName" property, so the tests compare
// the shown picture by name rather than by pixels.
QString pictureOf(const QLabel* image)
{
    return image->property("pictureName").toString();
}
} // namespace

// Checks the state right after construction. The version panel splits ProgramVersion by 100 and
// pads the hundredths to two digits: a value of 105 would read "Version 1.05". The program's own
// number format still uses a decimal comma.
TEST_F(Form1Test, StartsWithVersionPointThenDecimalComma)
{
    createForm();
    // The project's version, its hundredths after a point.
    EXPECT_EQ(form->statusPanelText(1), QStringLiteral("Version %1.%2")
                                            .arg(tarnvale::ProgramVersion / 100)
                                            .arg(tarnvale::ProgramVersion % 100, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(text::programFormat().decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(form->windowTitle(), "Multifunction tester");
    EXPECT_EQ(label("lblFuncion"), "OFF");
    EXPECT_TRUE(widget("lblFuncion")->isHidden());
    EXPECT_EQ(controller().CurrentFunction(), "OFF");
    EXPECT_EQ(controller().ActiveScreen(), "OFF");
    // appDir is the fixture's temporary directory and ends with a slash.
    EXPECT_EQ(form->appDir(), dir.path() + "/");
    // Before any handshake the tester version starts at 9999 and the server version at 0. The
    // version and fallback tests below rely on these start values.
    EXPECT_EQ(controller().TesterFirmwareVersion(), 9999);
    EXPECT_EQ(controller().ServerFirmwareVersion(), 0);
    EXPECT_TRUE(widget("pnlUpdate")->isHidden());
    // Only the value poll runs with no tester; Timer1 starts when a tester is recognised.
    EXPECT_TRUE(poll("Timer2")->isEnabled()) << "the value poll ticks from the start";
    EXPECT_FALSE(poll("Timer1")->isEnabled());
    EXPECT_EQ(widget("imgTester")->pos(), QPoint(96, 39));
    EXPECT_EQ(widget("imgTester")->size(), QSize(700, 487));
    EXPECT_EQ(widget("imgUsb")->geometry(), QRect(581, 379, 100, 34));
    EXPECT_EQ(pictureOf(widget<QLabel>("imgUsb")), "USB_Logo_BN");
}

// Each of the 19 screens lies on the same rectangle and starts hidden, so showing a function's
// screen only has to unhide one group. The ASSERT stops the loop if a screen is added or lost.
TEST_F(Form1Test, EveryScreenSharesOneHiddenRectangle)
{
    createForm();
    const auto groups = form->findChildren<ui::GradientGroupBox*>();
    ASSERT_EQ(groups.size(), 19);
    for (const auto* group : groups) {
        EXPECT_EQ(group->geometry(), QRect(192, 140, 489, 265)) << group->objectName().toStdString();
        EXPECT_TRUE(group->isHidden()) << group->objectName().toStdString();
    }
    // The seven saved-test buttons start hidden; a recognised tester shows all seven.
    for (const char* name : {"btnSavedAdblue", "btnSavedFuel", "btnSavedCooling", "btnSavedOil", "btnSavedHP",
                             "btnSavedFSI", "btnSavedCompression"}) {
        const auto* button = form->findChild<QPushButton*>(name);
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(button->isHidden()) << name;
    }
}

// The window is 900 wide without the log and 1200 with it, 600 high either way. WriteMemo1 reaches
// the log only when the log is shown, while LogLine always does.
TEST_F(Form1Test, WindowWidthFollowsTheLog)
{
    struct Case {
        bool showLog;
        int width;
    };
    for (const Case c : {Case{false, 900}, Case{true, 1200}}) {
        // The previous window is destroyed before the next one is built, so only one exists at a
        // time.
        form.reset();
        createForm(c.showLog);
        EXPECT_EQ(form->width(), c.width);
        EXPECT_EQ(form->height(), 600);
        EXPECT_EQ(form->logLines(), QStringList{"Memo1"});
        form->WriteMemo1("traced");
        form->LogLine("logged");
        const QStringList expected = c.showLog ? QStringList{"Memo1", "traced", "logged"}
                                               : QStringList{"Memo1", "logged"};
        EXPECT_EQ(form->logLines(), expected);
    }
}

// A tester that keeps replying, solicited or not, cannot grow the log without end: the last
// lines stay, hidden or visible.
TEST_F(Form1Test, LogKeepsItsLastLines)
{
    // The reply is built once and handed straight to HidContDeviceData limit + 100 times, so
    // without the cap the log would pass the limit by at least 100 lines.
    const QByteArray version = sim::SimTester::makeReply(QStringLiteral("KRV52_VERS|120|004"));
    for (const bool showLog : {false, true}) {
        SCOPED_TRACE(showLog);
        form.reset();
        createForm(showLog);
        waitForFirstPass();
        plugTester();
        for (int i = 0; i < TForm1::logLineLimit() + 100; ++i)
            form->HidContDeviceData(nullptr, 0, version);
        form->LogLine(QStringLiteral("last"));
        const QStringList lines = form->logLines();
        EXPECT_EQ(lines.size(), TForm1::logLineLimit());
        // The oldest lines go first: the recognition line from plugging is gone, and the line
        // before "last" is the final line the last version reply logged.
        EXPECT_FALSE(lines.contains(QStringLiteral("Tester détecté...")));
        EXPECT_EQ(lines.last(), QStringLiteral("last"));
        EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("Actualización tester no necesaria !"));
        unplugTester();
    }
}

constexpr auto Own = Edition::Own;
constexpr auto Velko = Edition::Velko;

// oem is the OEM value the settings file gets; the two pictures are the ones expected before
// plugging and while plugged.
struct EditionCase {
    const char* name;
    const char* oem; // nullptr: no settings file
    Edition edition;
    const char* offPicture;
    const char* onPicture;
};

class EditionTest : public Form1Test, public ::testing::WithParamInterface<EditionCase> {};

TEST_P(EditionTest, ChoosesTheTesterPictures)
{
    const EditionCase& c = GetParam();
    const QString oem = QString::fromLatin1(c.oem ? c.oem : "");
    // The "Empty" row passes a pointer to an empty value, unlike the nullptr row, which writes no
    // file.
    createForm(true, c.oem ? &oem : nullptr);
    EXPECT_EQ(form->oemBrand(), c.edition);
    EXPECT_EQ(pictureOf(widget<QLabel>("imgTester")), c.offPicture);
    waitForFirstPass();
    plugTester();
    EXPECT_EQ(pictureOf(widget<QLabel>("imgTester")), c.onPicture);
    unplugTester();
    EXPECT_EQ(pictureOf(widget<QLabel>("imgTester")), c.offPicture);
}

// Only the exact spelling "Velko" selects Edition::Velko. Lower case, capitals and an empty value
// all fall back to Own and its pictures.
INSTANTIATE_TEST_SUITE_P(Oem, EditionTest,
                         ::testing::Values(EditionCase{"NoSettingsFile", nullptr, Own, "Orskad_OFF", "Orskad_ON"},
                                           EditionCase{"Velko", "Velko", Velko, "Velko_OFF", "Velko_ON"},
                                           EditionCase{"VelkoInSmallLetters", "velko", Own, "Orskad_OFF", "Orskad_ON"},
                                           EditionCase{"VelkoInCapitals", "VELKO", Own, "Orskad_OFF", "Orskad_ON"},
                                           EditionCase{"Empty", "", Own, "Orskad_OFF", "Orskad_ON"}),
                         CaseName());

// Something stands at the settings file's path that is no settings file.
struct UnusedSettingsCase {
    const char* name;
    // false writes a file past the size bound at the settings path.
    bool fifo; // else a file larger than the bound
    const char* reason;
};

class UnusedSettingsTest : public Form1Test, public ::testing::WithParamInterface<UnusedSettingsCase> {};

TEST_P(UnusedSettingsTest, StartsAtOnceInTheOwnEditionAndSaysWhyOnce)
{
    // The expected reason spells the bound as 1048576, so a changed bound fails here rather than
    // at the string comparison.
    ASSERT_EQ(files::SettingsFileMaxBytes, 1024 * 1024) << "the reasons name the bound";
    const QString path = dir.filePath(QStringLiteral("Tester.ini"));
    // The FIFO exists only in the fifo case, created at the settings file's path.
    std::optional<WatchedFifo> fifo;
    if (GetParam().fifo)
        fifo.emplace(path);
    else
        writeSettings("[OEM]\r\nOEM=Velko\r\n;" + QByteArray(files::SettingsFileMaxBytes, 'x'));
    createForm(false);
    // Opening a FIFO for reading blocks until a writer appears, so start-up must not open it at
    // all.
    EXPECT_FALSE(fifo && fifo->waited()) << "the start waited in the open of the FIFO";
    EXPECT_EQ(form->oemBrand(), Own);
    // Exactly one reason line follows "Memo1", with the path in native separators.
    EXPECT_EQ(form->logLines(), QStringList({QStringLiteral("Memo1"),
                                             QStringLiteral("Settings not read, defaults used: ") +
                                                 QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                                                 QString::fromLatin1(GetParam().reason)}));
}

INSTANTIATE_TEST_SUITE_P(Entries, UnusedSettingsTest,
                         ::testing::Values(UnusedSettingsCase{"Fifo", true, "not a regular file"},
                                           UnusedSettingsCase{"PastTheBound", false, "larger than 1048576 bytes"}),
                         CaseName());

TEST_F(Form1Test, CloseDeletesTheTemporaryFilesAndGivesTheTesterBack)
{
    // Quorvex.hex is made too and must survive, so close deletes these names and not every .hex
    // file.
    const QStringList deleted = {"version.ini", "firmware.hex", "nallerd.hex"};
    for (const QString& name : deleted + QStringList{"Quorvex.hex"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The tester is plugged before the window exists, so the first pass recognises it and checks
    // it out.
    plugTester();
    createForm();
    waitForFirstPass();
    ASSERT_TRUE(controller().TesterConnected());
    ASSERT_TRUE(bus.isCheckedOut(*tester));

    form->close();
    // Closing the window must hand the checked-out tester back to the bus.
    EXPECT_FALSE(bus.isCheckedOut(*tester));
    for (const QString& name : deleted)
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("Quorvex.hex")));
    // Closing shows no message box.
    EXPECT_TRUE(boxes.isEmpty());
}

// A link under one of those names goes too, dangling or not, and its target stays.
TEST_F(Form1Test, CloseDeletesTemporaryLinksButNotTheirTargets)
{
    // The target lives outside dir, so deleting the link in dir cannot touch it.
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("kept.ini");
    testfiles::writeFile(target, "[PC_Version]\r\nVersion=1\r\n");
    ASSERT_TRUE(QFile::link(target, dir.filePath("version.ini")));
    // This link points at a file that does not exist.
    ASSERT_TRUE(QFile::link(dir.filePath("gone.hex"), dir.filePath("firmware.hex")));
    createForm();
    form->close();
    for (const char* name : {"version.ini", "firmware.hex"})
        EXPECT_FALSE(QFileInfo(dir.filePath(name)).isSymLink()) << name;
    EXPECT_EQ(testfiles::fileBytes(target), "[PC_Version]\r\nVersion=1\r\n");
}

TEST_F(Form1Test, MenuEntriesOpenTheirDialogsModally)
{
    createForm();
    // Real dialogs owned by the form are handed in, so the test knows which widget each entry must
    // show.
    TForm3 workshop(form->appDir(), form.get());
    TForm2 customer(form->appDir(), form.get());
    form->setDetailsDialogs(&workshop, &customer);
    ASSERT_EQ(form->menuBar()->actions().size(), 2);
    EXPECT_EQ(form->menuBar()->actions().at(0), widget<QAction>("MenuPrincipal"));
    EXPECT_EQ(widget<QAction>("MenuPrincipal")->text(), "Customer details");
    EXPECT_EQ(widget<QAction>("Workshopdetails2")->text(), "Workshop details");

    struct Case {
        QAction* entry;
        QDialog* dialog;
    };
    for (const Case c : {Case{widget<QAction>("MenuPrincipal"), &customer}, Case{widget<QAction>("Workshopdetails2"), &workshop}}) {
        QWidget* shown = nullptr;
        // The zero-delay timer runs inside the dialog's own event loop. It records the active
        // modal widget and rejects the dialog, so trigger returns. If an entry opened nothing
        // modally, trigger would return first and shown would still be null at the check.
        QTimer::singleShot(0, [&] {
            shown = QApplication::activeModalWidget();
            c.dialog->reject();
        });
        c.entry->trigger();
        EXPECT_EQ(shown, c.dialog);
    }
}
