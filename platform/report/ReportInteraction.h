#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;

namespace report {

// What the engine's windows meet outside the program: a person, and the printers. Tests give
// the engine their own, so reports run without a person and without a printer.
class ReportInteraction {
public:
    virtual ~ReportInteraction() = default;

    // A window of the engine is on view: the setup, status and preview windows and the dialogs
    // they open (printer setup, print, save as). Modal windows call it from inside their own
    // loop, the status window right after it appears. A person acts here; the default does
    // nothing.
    virtual void shown(QDialog& window);

    // The printers a report can go to, and the one chosen first; the system's by default.
    virtual QStringList printerNames() const;
    virtual QString defaultPrinterName() const;

    // The last word on a printer before a job starts; the default leaves it as set up.
    virtual void preparePrinter(QPrinter& printer);
};

// Runs `dialog` modally and tells `interaction` once it is on view; returns the dialog's result.
int execModal(QDialog& dialog, ReportInteraction& interaction);

} // namespace report
