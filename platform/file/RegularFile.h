#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <stdexcept>

namespace files {

// Whether a symbolic link at the path is followed to its target or refused.
enum class Links { Follow, Refuse };

// Why a file was not read.
class FileReadError : public std::runtime_error {
public:
    enum class Kind {
        Missing,    // nothing stands at the path
        NotRegular, // a folder, a FIFO, a device, a socket, or a link where links are refused
        TooLarge,   // more bytes than the reader takes
        Unreadable, // no access, or the read failed
    };
    FileReadError(Kind kind, const QString& message);
    // The message is the path, ": " and the reason.
    FileReadError(Kind kind, const QString& path, const QString& reason);
    Kind kind() const { return kind_; }
    QString message() const { return QString::fromUtf8(what()); }
    // Why, without the path ("not a regular file"); the whole message when given as one.
    const QString& reason() const { return reason_; }

private:
    Kind kind_;
    QString reason_;
};

// True when a regular file stands at `path` (with Links::Follow, also when a link there ends
// at one). Never opens the file, so never blocks.
bool isRegularFile(const QString& path, Links links = Links::Follow);
// True when something stands at `path` without following a link: a dangling link counts.
bool entryExists(const QString& path);

// Reads the whole file at `path`, which must be a regular file of at most `maxBytes` bytes.
// The file is opened without waiting, so a FIFO or a device at the path never blocks the
// caller, and it is examined on the open handle before a byte is read. Throws FileReadError,
// whose text names the path. Any thread.
QByteArray readRegularFile(const QString& path, qint64 maxBytes, Links links = Links::Follow);

} // namespace files
