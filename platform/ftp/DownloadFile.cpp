#include "ftp/DownloadFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <unistd.h>
#endif

namespace ftp {

namespace {

// Writes what the system still holds of the file to the disk, so a renamed download is
// complete on the disk too.
void syncToDisk(QFile& file)
{
#ifdef _WIN32
    ::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle())));
#else
    ::fsync(file.handle());
#endif
}

// Renames `from` onto `to` in one step; an entry at `to`, a symbolic link among them, is
// replaced itself.
bool renameOnto(const QString& from, const QString& to)
{
#ifdef _WIN32
    return ::MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                         reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

} // namespace

DownloadFile::DownloadFile(QString path) : path_(std::move(path)) {}

DownloadFile::~DownloadFile()
{
    discard();
}

bool DownloadFile::open()
{
    // The folder of the path itself: a link there is not followed to another folder.
    const QString folder = QFileInfo(path_).absolutePath();
    const QString name = QFileInfo(path_).fileName();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = QDir(folder).filePath(
            name + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        temporary_.setFileName(candidate);
        // A new entry only: never an existing file, nor the target of a link planted there.
        if (temporary_.open(QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        if (!QFileInfo(candidate).exists() && !QFileInfo(candidate).isSymLink())
            break;
    }
    temporary_.setFileName(QString());
    return false;
}

bool DownloadFile::write(const char* data, qint64 size)
{
    return temporary_.isOpen() && temporary_.write(data, size) == size;
}

bool DownloadFile::commit()
{
    if (!temporary_.isOpen())
        return false;
    syncToDisk(temporary_);
    temporary_.close();
    if (temporary_.error() != QFileDevice::NoError || !renameOnto(temporary_.fileName(), path_)) {
        discard();
        return false;
    }
    temporary_.setFileName(QString());
    return true;
}

void DownloadFile::discard()
{
    if (temporary_.fileName().isEmpty())
        return;
    temporary_.close();
    QFile::remove(temporary_.fileName());
    temporary_.setFileName(QString());
}

} // namespace ftp
