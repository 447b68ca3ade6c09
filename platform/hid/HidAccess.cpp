#include "hid/HidAccess.h"

#include "file/ProgramFiles.h"

#include <QDir>
#include <QRegularExpression>

#include <cstdio>

namespace hid {

namespace {

QString rulePath(const QString& programFolder)
{
    return QDir::toNativeSeparators(QDir(programFolder).filePath(QString(files::UdevRuleName)));
}

// `word` as one word of a shell command: quoted when it holds a blank or another character
// that the shell would read.
QString shellWord(const QString& word)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+:@%,=-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString written(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    return line;
}

// What a user with the right to use sudo runs, as one line that can be pasted into a shell.
QString accessCommands(const QString& programFolder)
{
    return QStringLiteral("sudo install -m 644 %1 /etc/udev/rules.d/ ; sudo udevadm control --reload-rules ; "
                          "sudo udevadm trigger --subsystem-match=hidraw")
        .arg(shellWord(rulePath(programFolder)));
}

} // namespace

QString reportAccessDenied(const QString& path, const QString& programFolder)
{
    return written(QStringLiteral("No access to the tester at %1: the system refuses to open it. To give this user "
                                  "access, run: %2 ; then plug the tester in again.")
                       .arg(path, accessCommands(programFolder)));
}

QString accessDeniedStatus(const QString& programFolder)
{
    return QStringLiteral("No access to the tester: run %1 ; then plug it in again").arg(accessCommands(programFolder));
}

} // namespace hid
