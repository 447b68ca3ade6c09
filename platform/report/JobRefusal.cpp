#include "report/JobRefusal.h"

#include <QPrinter>

#ifdef TARNVALE_REPORT_CUPS
#include <cups/cups.h>
#endif

namespace report {

QString jobRefusal(const QPrinter& printer)
{
#ifdef TARNVALE_REPORT_CUPS
    // A PDF file is written by Qt itself; only a native job goes to a queue.
    if (printer.outputFormat() != QPrinter::NativeFormat || cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return QString();
    return QString::fromUtf8(cupsLastErrorString());
#else
    Q_UNUSED(printer);
    return QString();
#endif
}

} // namespace report
