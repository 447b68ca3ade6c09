#pragma once

#include "QtPrinters.h"
#include "SimHidBus.h"
#include "SimTester.h"
#include "TForm1.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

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

    // Builds the window (writes "Tester.ini" first when `oem` is given).
    void createForm(bool showLog = true, const QString* oem = nullptr, bool realTimers = false);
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

    // The program folder; a death test's child makes its own inside that of its parent.
    static QString folderTemplate();
    QTemporaryDir dir{folderTemplate()};
    sim::SimHidBus bus;
    std::shared_ptr<sim::SimTester> tester = std::make_shared<sim::SimTester>();
    std::unique_ptr<TForm1> form;
    QList<ShownBox> boxes;
};
