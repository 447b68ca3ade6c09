#pragma once

#include "report/ReportInteraction.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

class QPrinter;

// Stands in for the person at the report windows and, unless told otherwise, for the printers.
// Each window is known by its objectName ("OutputOptions", "ReportStatus", "ReportPreview",
// "SaveAsDialog", "PrintDialog"); a window without a scripted action is cancelled, so no test
// hangs (the status window is left to run).
class ScriptedInteraction : public report::ReportInteraction {
public:
    using Action = std::function<void(QDialog& window)>;

    void on(const QString& window, Action action) { actions_.insert(window, std::move(action)); }
    // The windows in the order they appeared, and every line the status window showed.
    QStringList shownWindows;
    QStringList statusTexts;

    QStringList printers;
    bool systemPrinters = false; // the print system's own printers instead of `printers`
    std::function<void(QPrinter&)> prepare;

    void shown(QDialog& window) override;
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    void preparePrinter(QPrinter& printer) override;

    // Clicks the button with this objectName inside `window`.
    static void press(QDialog& window, const char* buttonName);
    // The control with this objectName inside `window`; a failure when there is none.
    template <class T> static T* child(QDialog& window, const char* name)
    {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Scripts "SaveAsDialog" to save as `fileName` with the type `filter`.
    void saveAsWith(const QString& fileName, const QString& filter);

private:
    QHash<QString, Action> actions_;
};
