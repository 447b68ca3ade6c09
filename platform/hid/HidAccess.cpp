#include "HidAccess.h"

#include <QDir>
#include <QRegularExpression>

#include <cstdio>

namespace hid {

namespace {

QString rulePath(const QString& programFolder)
{
    return QDir::toNativeSeparators(QDir(programFolder).filePath(QStringLiteral(TARNVALE_UDEV_RULE_NAME)));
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

} // namespace

QString reportAccessDenied(const QString& path, const QString& programFolder)
{
    return written(QStringLiteral("No access to the tester at %1: the system refuses to open it. Install the "
                                  "udev rule %2 into /etc/udev/rules.d (see README), then plug the tester in "
                                  "again.")
                       .arg(path, rulePath(programFolder)));
}

QString reportAccessDeniedWithCommands(const QString& path, const QString& programFolder)
{
    return written(QStringLiteral("No access to the tester at %1: the system refuses to open it. To give this user "
                                  "access, run: sudo install -m 644 %2 /etc/udev/rules.d/ ; sudo udevadm control "
                                  "--reload-rules ; sudo udevadm trigger --subsystem-match=hidraw ; then plug the "
                                  "tester in again.")
                       .arg(path, shellWord(rulePath(programFolder))));
}

QString accessDeniedStatus()
{
    return QStringLiteral("No access to the tester: install its udev rule as root (commands on standard error), "
                          "then plug it in again");
}

} // namespace hid
