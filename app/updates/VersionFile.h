#pragma once

#include "file/FileBounds.h"

#include <QString>
#include <QtGlobal>

// The version file of the update server, INI text: [PC_Version] Version, the newest program
// version in hundredths, and [Tarnvale_Version] Version, the newest tester firmware version.
struct VersionFile {
    // A server can send any file under this name; one larger than this is not read.
    static constexpr qint64 MaxSize = files::VersionFileMaxBytes;

    qint32 pcVersion = 0;
    qint32 firmwareVersion = 0;

    // Reads the file once. A value that is missing or not an integer reads as 0; so do both
    // values of a file that is missing, unreadable or larger than MaxSize.
    static VersionFile read(const QString& path);
};
