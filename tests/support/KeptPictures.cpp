/*
 * Gives each kept file a path in one folder chosen once per process.
 */
#include "KeptPictures.h"

#include <QDir>
#include <QTemporaryDir>

QString keepPath(const QString& name)
{
    // Built on the first call; the static QTemporaryDir is deleted at exit.
    static const QString folder = [] {
        const QString asked = qEnvironmentVariable("TARNVALE_TEST_PICTURES");
        if (!asked.isEmpty()) {
            QDir().mkpath(asked);
            return asked;
        }
        static QTemporaryDir own;
        return own.path();
    }();
    return QDir(folder).filePath(name);
}
