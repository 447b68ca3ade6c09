#include "ini/IniFile.h"

#include "file/FileBounds.h"
#include "file/RegularFile.h"
#include "ini/IniDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <optional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ini {
namespace {

using files::FileReadError;
using Kind = FileReadError::Kind;

QByteArray readBounded(const QString& fileName)
{
    return files::readRegularFile(fileName, files::SettingsFileMaxBytes, files::Links::Follow);
}

// Something stands at the path, but not a settings file the program may read or replace.
bool isNoSettingsFile(const FileReadError& error)
{
    return error.kind() == Kind::NotRegular || error.kind() == Kind::TooLarge;
}

#ifndef _WIN32
struct Owner {
    uid_t user;
    gid_t group;
};

// The owner of the file a link at the path ends at.
std::optional<Owner> ownerOf(const QString& fileName)
{
    struct stat status {};
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return std::nullopt;
    return Owner{status.st_uid, status.st_gid};
}
#endif

// Gives the file being saved the owner and group of the file it replaces. Only root, or an owner
// giving a group of its own, may; elsewhere the saver keeps the file.
void keepOwner([[maybe_unused]] QSaveFile& file, [[maybe_unused]] const QString& fileName)
{
#ifndef _WIN32
    if (const auto owner = ownerOf(fileName)) {
        [[maybe_unused]] const int refused = ::fchown(file.handle(), owner->user, owner->group);
    }
#endif
}

} // namespace

WriteError::WriteError(const QString& path)
    : std::runtime_error((QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path)).toStdString())
{
}

WriteError::WriteError(const QString& path, const QString& reason)
    : std::runtime_error(
          (QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason)
              .toStdString())
{
}

QString WriteError::message() const
{
    return QString::fromUtf8(what());
}

IniFile::IniFile(QString fileName)
    : fileName_(std::move(fileName))
{
}

QString IniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    return ReadValue(Read(), section, ident).value_or(defaultValue);
}

IniDocument IniFile::Read() const
{
    try {
        return IniDocument(readBounded(fileName_));
    } catch (const FileReadError&) {
        return IniDocument();
    }
}

std::optional<QString> IniFile::Refusal() const
{
    try {
        readBounded(fileName_);
    } catch (const FileReadError& error) {
        if (isNoSettingsFile(error))
            return error.message();
    }
    return std::nullopt;
}

std::optional<QString> IniFile::ReadValue(const IniDocument& document, QStringView section, QStringView ident)
{
    const auto value = document.value(section, ident);
    if (!value)
        return std::nullopt;
    QString result = value->left(MaxValueLength);
    // A cut through a surrogate pair would leave half a character.
    if (!result.isEmpty() && result.back().isHighSurrogate() && value->size() > MaxValueLength)
        result.chop(1);
    return result;
}

void IniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    QByteArray current;
    try {
        current = readBounded(fileName_);
        if (!QFileInfo(fileName_).isWritable())
            throw WriteError(fileName_);
    } catch (const FileReadError& error) {
        // Nothing there (a dangling link included) is a new file. An existing file that cannot be
        // read back cannot be rewritten without losing it.
        if (isNoSettingsFile(error))
            throw WriteError(fileName_, error.reason());
        if (error.kind() != Kind::Missing)
            throw WriteError(fileName_);
    }
    IniDocument document(current);
    // A value is one line: a line break (a pasted address, say) would end the value early and
    // turn what follows into lines of its own, other keys or sections among them.
    const qsizetype lineBreak = value.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    document.setValue(section, ident, lineBreak < 0 ? value : value.left(lineBreak));
    const QByteArray bytes = document.bytes();
    // The next read would refuse it, and every setting with it.
    if (bytes.size() > files::SettingsFileMaxBytes)
        throw WriteError(fileName_,
                         QStringLiteral("the file would be larger than %1 bytes").arg(files::SettingsFileMaxBytes));

    // QSaveFile::commit() does not notice a failed flush of its buffer and would put a cut file
    // in place, so the flush is checked first; without a commit the old file stays.
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly))
        throw WriteError(fileName_);
    keepOwner(file, fileName_);
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw WriteError(fileName_);
}

} // namespace ini
