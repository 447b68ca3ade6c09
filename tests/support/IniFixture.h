#pragma once

#include "QtPrinters.h"
#include "WatchedFifo.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

// A fresh folder per test, with "Tester.ini" in it.
class IniFixture : public ::testing::Test {
protected:
    QString path() const { return folder_.filePath(QStringLiteral("Tester.ini")); }

    void writeFile(const QByteArray& bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray readFile() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // `bytes` and then a comment line that fills the file to `size` bytes.
    void writePadded(const QByteArray& bytes, qint64 size) const
    {
        writeFile(bytes + ';' + QByteArray(qsizetype(size) - bytes.size() - 3, 'x') + "\r\n");
    }

    // A symbolic link at the file's path to `target`.
    void linkTo(const QString& target) const { ASSERT_TRUE(QFile::link(target, path())); }

    // Where the link of writeBehindALink() leads.
    QString linkTarget() const { return folder_.filePath(QStringLiteral("target.ini")); }
    // `bytes` as a regular file beside the settings file, which is a link to it.
    void writeBehindALink(const QByteArray& bytes) const
    {
        QFile file(linkTarget());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        linkTo(linkTarget());
    }

    // A FIFO at the file's path, which lets a reader that waits in its open go after a while.
    const WatchedFifo& makeFifo() { return fifo_.emplace(path()); }

    QTemporaryDir folder_;
    std::optional<WatchedFifo> fifo_;
};
