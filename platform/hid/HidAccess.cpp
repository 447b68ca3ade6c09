#include "HidAccess.h"

#include <QDir>

#include <cstdio>

namespace hid {

QString reportAccessDenied(const QString& path, const QString& programFolder)
{
    const QString rule =
        QDir::toNativeSeparators(QDir(programFolder).filePath(QStringLiteral(TARNVALE_UDEV_RULE_NAME)));
    const QString line = QStringLiteral("No access to the tester at %1: the system refuses to open it. Install the "
                                        "udev rule %2 into /etc/udev/rules.d (see README), then plug the tester in "
                                        "again.")
                             .arg(path, rule);
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    return line;
}

} // namespace hid
