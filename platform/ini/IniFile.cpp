#include "IniFile.h"

#include "IniDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <optional>

namespace ini {
namespace {

std::optional<QByteArray> readAll(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

WriteError::WriteError(const QString& path)
    : std::runtime_error((QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path)).toStdString())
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
    const auto bytes = readAll(fileName_);
    return bytes ? IniDocument(*bytes) : IniDocument();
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
    if (QFileInfo::exists(fileName_)) {
        // An existing file that cannot be read back cannot be rewritten without losing it.
        const auto bytes = readAll(fileName_);
        if (!bytes || !QFileInfo(fileName_).isWritable())
            throw WriteError(fileName_);
        current = *bytes;
    }
    IniDocument document(current);
    // A value is one line: a line break (a pasted address, say) would end the value early and
    // turn what follows into lines of its own, other keys or sections among them.
    const qsizetype lineBreak = value.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    document.setValue(section, ident, lineBreak < 0 ? value : value.left(lineBreak));
    const QByteArray bytes = document.bytes();

    // QSaveFile::commit() does not notice a failed flush of its buffer and would put a cut file
    // in place, so the flush is checked first; without a commit the old file stays.
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw WriteError(fileName_);
}

} // namespace ini
