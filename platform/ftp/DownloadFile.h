#pragma once

#include <QFile>
#include <QString>

namespace ftp {

// The local file of one download, whole or not at all: the bytes go into a temporary file
// beside the path, and only a complete download takes the path, by renaming the temporary file
// onto the path itself. Whatever stands there is replaced: a symbolic link is replaced as an
// entry, never followed, so its target stays as it was.
//
// One owner, any one thread. The temporary file goes with the object unless it was committed.
class DownloadFile {
public:
    explicit DownloadFile(QString path);
    ~DownloadFile();
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    // Creates the temporary file in the path's folder; false when it cannot be created.
    bool open();
    bool write(const char* data, qint64 size);
    // Writes the file through to the disk and renames it onto the path. On false the path
    // keeps what it held and the temporary file is gone.
    bool commit();

    const QString& path() const { return path_; }

private:
    void discard();

    QString path_;
    QFile temporary_;
};

} // namespace ftp
