#include "report/ReportInteraction.h"

#include <QDialog>
#include <QPrinterInfo>
#include <QTimer>

namespace report {

void ReportInteraction::shown(QDialog& /*window*/) {}

QStringList ReportInteraction::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString ReportInteraction::defaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

void ReportInteraction::preparePrinter(QPrinter& /*printer*/) {}

int execModal(QDialog& dialog, ReportInteraction& interaction)
{
    // Queued before exec() shows the window, so it runs inside the window's own loop.
    QTimer::singleShot(0, &dialog, [&dialog, &interaction] { interaction.shown(dialog); });
    return dialog.exec();
}

} // namespace report
