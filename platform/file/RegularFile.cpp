/*
 * Reads a whole file only when it is a regular file within a byte bound, and tests what stands at
 * a path; every refusal is thrown as a FileReadError naming the path with native separators. On
 * Windows the checks go through QFileInfo before a QFile read. Elsewhere the file is opened
 * without blocking and examined through fstat on that same descriptor, so the checks and the read
 * apply to one file. Both branches read at most one byte past the bound and refuse a result above
 * it.
 */
#include "file/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

namespace {

using Kind = FileReadError::Kind;

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void fail(Kind kind, const QString& path, const QString& why)
{
    throw FileReadError(kind, shown(path), why);
}

[[noreturn]] void tooLarge(const QString& path, qint64 maxBytes)
{
    // Example message: "C:\\x\\Tester.ini: larger than 1048576 bytes".
    fail(Kind::TooLarge, path, QStringLiteral("larger than %1 bytes").arg(maxBytes));
}

#ifndef _WIN32

// Closes the descriptor on every way out.
struct Descriptor {
    // open() returns -1 on failure, so a failed open leaves nothing for the destructor to close.
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

#endif

} // namespace

FileReadError::FileReadError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind), reason_(message)
{
}

FileReadError::FileReadError(Kind kind, const QString& path, const QString& reason)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()), kind_(kind), reason_(reason)
{
}

bool isRegularFile(const QString& path, Links links)
{
#ifdef _WIN32
    const QFileInfo info(path);
    return info.isFile() && !(links == Links::Refuse && info.isSymLink());
#else
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    // lstat examines a link itself, which then fails S_ISREG; stat judges the link's target.
    const int found = links == Links::Refuse ? ::lstat(name.constData(), &status) : ::stat(name.constData(), &status);
    return found == 0 && S_ISREG(status.st_mode);
#endif
}

bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link would count as absent without the isSymLink test.
    return info.exists() || info.isSymLink();
}

QByteArray readRegularFile(const QString& path, qint64 maxBytes, Links links)
{
#ifdef _WIN32
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        fail(Kind::Missing, path, QStringLiteral("not found"));
    if (!info.isFile() || (links == Links::Refuse && info.isSymLink()))
        fail(Kind::NotRegular, path, QStringLiteral("not a regular file"));
    if (info.size() > maxBytes)
        tooLarge(path, maxBytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(Kind::Unreadable, path, file.errorString());
    // Asking for one byte past the bound lets the check at the end catch a file that grew after
    // the size check.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        fail(Kind::Unreadable, path, file.errorString());
#else
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK the open of a FIFO waits for a writer, for good.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    Descriptor file{::open(name.constData(), flags)};
    if (file.fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            fail(Kind::Missing, path, QStringLiteral("not found"));
        if (error == ELOOP)
            fail(Kind::NotRegular, path, QStringLiteral("a symbolic link, not a regular file"));
        fail(Kind::Unreadable, path, QString::fromLocal8Bit(std::strerror(error)));
    }
    struct stat status {};
    // Checking the open descriptor judges the file that will be read, whatever stands at the path
    // afterwards.
    if (::fstat(file.fd, &status) != 0)
        fail(Kind::Unreadable, path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(status.st_mode))
        fail(Kind::NotRegular, path, QStringLiteral("not a regular file"));
    if (status.st_size > maxBytes)
        tooLarge(path, maxBytes);
    // A regular file reads the same with or without the flag; cleared for clarity.
    ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
    QByteArray bytes;
    // One byte more than allowed shows a file that grew since fstat.
    bytes.resize(qsizetype(std::min<qint64>(status.st_size, maxBytes) + 1));
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            // A read interrupted by a signal is retried rather than failing.
            if (errno == EINTR)
                continue;
            fail(Kind::Unreadable, path, QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (got == 0)
            break;
        filled += got;
    }
    // A file that shrank since fstat yields only the bytes actually read.
    bytes.truncate(filled);
#endif
    if (bytes.size() > maxBytes)
        tooLarge(path, maxBytes);
    return bytes;
}

} // namespace files
