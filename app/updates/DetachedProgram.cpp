#include "updates/DetachedProgram.h"

#include <QFile>
#include <QProcess>

#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace detached {

qint64 start(const QString& program, const QStringList& arguments)
{
    qint64 processId = 0;
    return QProcess::startDetached(program, arguments, QString(), &processId) ? processId : 0;
}

bool running(qint64 processId)
{
#ifdef _WIN32
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(processId));
    if (!process)
        return false;
    DWORD exitCode = 0;
    const bool alive = ::GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    ::CloseHandle(process);
    return alive;
#else
    if (::kill(pid_t(processId), 0) != 0 && errno != EPERM)
        return false;
    // A detached program that has ended stays a zombie until its new parent collects it; the
    // state follows the name, which is in parentheses.
    QFile status(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = status.read(4096);
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state < 2 || state >= line.size() || (line[state] != 'Z' && line[state] != 'X');
#endif
}

} // namespace detached
