/*
 * Checks that a failed write throws a WriteError naming the full path, for obstacles at the folder
 * or the file, and that a write stopped by a file size limit leaves the old file as it was, with
 * no other file left in the folder. failedWrite runs the write, checks that what() and message()
 * agree, and returns the text, or records a failure if the write succeeded. Cases that rely on
 * permissions skip under root, which may write regardless.
 */
#include "ini/IniFile.h"

#include "CaseName.h"
#include "FileSizeLimit.h"
#include "IniFixture.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

using ini::IniFile;
using ini::WriteError;

// Runs a write that must fail and returns the error's text.
QString failedWrite(const QString& path, const QString& value = QStringLiteral("WAUZZZ"))
{
    try {
        IniFile(path).WriteString("Customer_Details", "VIN", value);
    } catch (const WriteError& error) {
        // what() must carry the same text as message(), in UTF-8.
        EXPECT_EQ(QString::fromUtf8(error.what()), error.message());
        return error.message();
    }
    // A non-fatal failure; the empty text returned then also fails the caller's comparison.
    ADD_FAILURE() << "the write to " << path.toStdString() << " succeeded";
    return QString();
}

enum class Obstacle { MissingFolder, FolderIsAFile, FileIsAFolder, ReadOnlyFile, ReadOnlyFolder };

struct ErrorCase {
    const char* name;
    Obstacle obstacle;
    bool needsPermissions; // root ignores file permissions
    const char* reason;    // after the path, where something stands there that is no settings file
};

// Only FileIsAFolder adds a reason; every other case names just the path.
const ErrorCase errorCases[] = {
    {"MissingFolder", Obstacle::MissingFolder, false, ""},
    {"FolderIsAFile", Obstacle::FolderIsAFile, false, ""},
    {"FileIsAFolder", Obstacle::FileIsAFolder, false, ": not a regular file"},
    {"ReadOnlyFile", Obstacle::ReadOnlyFile, true, ""},
    {"ReadOnlyFolder", Obstacle::ReadOnlyFolder, true, ""},
};

class IniWriteError : public IniFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(IniWriteError, NamesTheFullPath)
{
    if (GetParam().needsPermissions && geteuid() == 0)
        GTEST_SKIP() << "root may write read-only files";
    // The file lies in a subfolder, so the obstacles can be put at the folder itself.
    const QString folder = folder_.filePath(QStringLiteral("program"));
    QString target = folder + QStringLiteral("/Tester.ini");
    const QByteArray existing = "[OEM]\r\nOEM=Velko\r\n";
    switch (GetParam().obstacle) {
    case Obstacle::MissingFolder:
        break;
    case Obstacle::FolderIsAFile: {
        QFile file(folder);
        // Creates an empty file under the folder's name, so the folder cannot be made.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        break;
    }
    case Obstacle::FileIsAFolder:
        // Makes a directory at the file's own path.
        ASSERT_TRUE(QDir().mkpath(target));
        break;
    case Obstacle::ReadOnlyFile: {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(existing);
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner));
        break;
    }
    case Obstacle::ReadOnlyFolder:
        ASSERT_TRUE(QDir().mkpath(folder));
        // Read and enter, but no write: no file can be created in the folder.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        break;
    }

    EXPECT_EQ(failedWrite(target), "Unable to write to " + target + QString::fromLatin1(GetParam().reason));

    // The refused write must leave the old bytes.
    if (GetParam().obstacle == Obstacle::ReadOnlyFile) {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), existing);
    }
    // Gives write access back so the temporary folder can be removed; the result is ignored, as in
    // some cases the folder does not exist or is a file.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniWriteError, ::testing::ValuesIn(errorCases),
                         CaseName());

class IniInterruptedWrite : public IniFixture {};

TEST_F(IniInterruptedWrite, LeavesTheFileAsItWas)
{
    const QByteArray existing = "; settings\r\n[OEM]\r\nOEM=Velko\r\n\r\n[Customer_Details]\r\nVIN=OLD\r\n";
    writeFile(existing);
    {
        // The new contents do not fit under the limit; the old ones do.
        const FileSizeLimit limit(200);
        // A write stopped this way gives only the path, with no reason.
        EXPECT_EQ(failedWrite(path(), QString(400, u'x')), "Unable to write to " + path());
    }
    EXPECT_EQ(readFile(), existing);
    // Hidden files are listed too, so a temporary copy left by the write would show.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tester.ini"});
}

} // namespace
