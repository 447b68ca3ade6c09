#include "updates/VersionFile.h"

#include "ini/IniDocument.h"
#include "ini/IniFile.h"
#include "text/FieldConversion.h"

#include <QFile>

VersionFile VersionFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxSize)
        return {};
    // At most one byte more than allowed, in case the file grows while it is read.
    const QByteArray bytes = file.read(MaxSize + 1);
    if (bytes.size() > MaxSize || file.error() != QFileDevice::NoError)
        return {};

    // The settings file's own rules: names match without regard to case, values are trimmed
    // and cut to the length a profile read takes.
    const ini::IniDocument document(bytes);
    const auto version = [&document](QStringView section) -> qint32 {
        const auto value = ini::IniFile::ReadValue(document, section, u"Version");
        return value ? text::ToInt(*value).value_or(0) : 0;
    };
    VersionFile versions;
    versions.pcVersion = version(u"PC_Version");
    versions.firmwareVersion = version(u"Tarnvale_Version");
    return versions;
}
