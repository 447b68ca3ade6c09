#pragma once

// What every fuzz target shares: a broken property stops the run as a crash would, so that
// libFuzzer keeps the input; inputs that the code under test reads from a file are written to
// one file in a folder of the target's own.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void check(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// The path of `name` in the target's folder, holding `bytes`.
inline QString writeInput(const char* name, const QByteArray& bytes)
{
    static QTemporaryDir dir;
    check(dir.isValid(), "a temporary folder for the input");
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
          "the input is written");
    return path;
}

} // namespace fuzz
