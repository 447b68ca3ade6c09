#pragma once

#include <QString>

class QPrinter;

namespace report {

// Why the print system refused the job that `printer` has just handed to it on this thread,
// or empty when it took the job. Qt's CUPS printing drops the queue's answer, so a queue that
// rejects jobs, or one that has gone, would look like a finished print; the answer is read
// back from CUPS, whose last call on this thread was that submission. Call right after the
// painter has ended on `printer`. Empty where the print system reports refusals itself.
QString jobRefusal(const QPrinter& printer);

} // namespace report
