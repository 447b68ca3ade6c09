#pragma once

#include <QString>
#include <QStringList>

// A program that the main program starts and leaves to itself: started without a shell and
// without waiting, it outlives the main program. Any thread.
namespace detached {

// Starts `program` with `arguments`; returns its process id, 0 when it did not start.
qint64 start(const QString& program, const QStringList& arguments);
// Whether the process of that id still runs; one that has ended but is not yet collected by
// its parent does not.
bool running(qint64 processId);

} // namespace detached
