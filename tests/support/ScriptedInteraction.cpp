/*
 * Plays the person at the report windows: each shown dialog is recorded by objectName, then given
 * its scripted action or cancelled. Printer questions are answered from the `printers` list unless
 * `systemPrinters` asks for the base class's answers.
 */
#include "ScriptedInteraction.h"

#include "report/ReportStatusWindow.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>

#include <gtest/gtest.h>

void ScriptedInteraction::shown(QDialog& window)
{
    // Recorded before any action runs, so the order holds even when the action opens another
    // window.
    shownWindows << window.objectName();
    auto* status = qobject_cast<report::ReportStatusWindow*>(&window);
    if (status) {
        // Connected with the status window as context, so the connection ends when that window is
        // destroyed.
        QObject::connect(status, &report::ReportStatusWindow::textChanged, status,
                         [this](const QString& text) { statusTexts << text; });
    }
    const auto action = actions_.constFind(window.objectName());
    if (action != actions_.constEnd())
        (*action)(window);
    else if (!status) // the status window runs no loop of its own
        window.reject();
}

QStringList ScriptedInteraction::printerNames() const
{
    // With systemPrinters set the base class asks the print system; otherwise the scripted list is
    // used.
    return systemPrinters ? ReportInteraction::printerNames() : printers;
}

QString ScriptedInteraction::defaultPrinterName() const
{
    // value(0) yields an empty name when the list is empty.
    return systemPrinters ? ReportInteraction::defaultPrinterName() : printers.value(0);
}

void ScriptedInteraction::preparePrinter(QPrinter& printer)
{
    if (prepare)
        prepare(printer);
}

void ScriptedInteraction::press(QDialog& window, const char* buttonName)
{
    auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(buttonName));
    // A failed assertion returns from this function, so nothing is clicked.
    ASSERT_NE(button, nullptr) << "no button " << buttonName << " in " << window.objectName().toStdString();
    ASSERT_TRUE(button->isEnabled()) << buttonName << " is disabled";
    button->click();
}

void ScriptedInteraction::saveAsWith(const QString& fileName, const QString& filter)
{
    on(QStringLiteral("SaveAsDialog"), [fileName, filter](QDialog& window) {
        // The action assumes the window named SaveAsDialog is a QFileDialog.
        auto& dialog = static_cast<QFileDialog&>(window);
        dialog.selectNameFilter(filter);
        dialog.selectFile(fileName);
        window.accept(); // through QDialog: QFileDialog makes accept() protected
    });
}
