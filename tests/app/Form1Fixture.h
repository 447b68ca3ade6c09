#pragma once

#include "Form1Probe.h"
#include "QtPrinters.h"
#include "SimHidBus.h"
#include "SimTester.h"
#include "TForm1.h"
#include "timer/PollTimer.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// A report project by its name ("RvProject4").
using Project = const char*;

// The seven saved-test buttons.
inline constexpr const char* kSavedTestButtons[] = {"btnSavedAdblue", "btnSavedFuel", "btnSavedCooling", "btnSavedOil",
                                                    "btnSavedHP",     "btnSavedFSI",  "btnSavedCompression"};

struct ShownBox {
    QString text;
    QString caption;
    unsigned flags;
};

// A main window on a simulated bus, in a program folder of its own. Timers run with their real
// intervals only where a test asks for it; otherwise they are parked far away and the tests fire
// the handlers directly.
class Form1Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `text` as the program folder's "Tester.ini".
    void writeSettings(const QByteArray& text);
    // Builds the window (writes "Tester.ini" first when `oem` is given); `options` give the
    // program's start and the beep.
    void createForm(bool showLog = true, const QString* oem = nullptr, bool realTimers = false,
                    Form1Options options = {});
    void createVelkoForm() { const QString velko = QStringLiteral("Velko"); createForm(true, &velko); }
    // Runs the event loop until the first device-change pass has run.
    void waitForFirstPass();
    // Plugs the tester in (before the window, or later) and waits for the pass.
    void plugTester();
    void unplugTester();
    // Waits for the next device-change pass.
    void waitForPass(int before);
    // The tester sends `text` as a reply; returns when the window has handled it.
    void reply(const QString& text);
    // Runs the event loop for `ms` milliseconds.
    static void pump(int ms);

    // The commands written to the tester, in order.
    QStringList commands() const { return tester->commands(); }
    bool logHas(const QString& line) const { return form->logLines().contains(line); }
    // The text of the label with this objectName.
    QString label(const char* name) const;
    // The objectNames of the screens on view.
    QStringList visibleScreens() const;
    // The window's widget (or other child) with this objectName; a failure when there is none.
    template <class Child = QWidget> Child* widget(const char* name) const
    {
        auto* found = form->findChild<Child*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << "no " << name;
        return found;
    }
    QPushButton* button(const char* name) const { return widget<QPushButton>(name); }
    // Clicks the window's button with this objectName; a fatal failure when there is none.
    void press(const char* name);
    bool isShown(const char* name) const { return !widget(name)->isHidden(); }
    // The link to the tester and the polls and fall-backs it times.
    tester::TesterController& controller() const { return form->tester(); }
    timer::PollTimer* poll(const char* name) const { return widget<timer::PollTimer>(name); }
    QTimer* fallBack(const char* name) const { return widget<QTimer>(name); }
    // The parameter `name` of a report project.
    QString param(Project project, const char* name) const;
    // How many of the seven saved-test buttons are shown.
    int visibleSavedButtons() const;

    // The program folder; a death test's child makes its own inside that of its parent.
    static QString folderTemplate();
    QTemporaryDir dir{folderTemplate()};
    sim::SimHidBus bus;
    std::shared_ptr<sim::SimTester> tester = std::make_shared<sim::SimTester>();
    std::unique_ptr<TForm1> form;
    QList<ShownBox> boxes;
};
