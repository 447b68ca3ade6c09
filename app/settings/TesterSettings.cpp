/*
 * Maps each setting to a section and a key of the settings file and reads or writes it through
 * ini::IniFile. A read that needs several keys takes one IniDocument snapshot with Read() and
 * takes each value from it. A single write goes straight through WriteString. Whenever a non-empty
 * password is read, password() strips the group and other permissions from the file, so
 * updateServer and keepPasswordPrivate share that side effect.
 */
#include "settings/TesterSettings.h"

#include "file/ProgramFiles.h"
#include "ini/IniDocument.h"
#include "text/FieldConversion.h"

#include <QFile>

#include <iterator>

namespace {

// A section and a key name of the file, both Latin-1 text.
struct Key {
    const char* section;
    const char* name;
};

// In the order of TesterSettings::Detail.
constexpr Key kDetailKeys[] = {
    {"Customer_Details", "VIN"},
    {"Customer_Details", "Brand"},
    {"Customer_Details", "Model"},
    {"Customer_Details", "Plate"},
    {"Customer_Details", "Name"},
    {"Customer_Details", "Surname"},
    {"Workshop_Details", "Workshop_Name"},
    {"Workshop_Details", "Workshop_Address1"},
    {"Workshop_Details", "Workshop_Address2"},
    {"Workshop_Details", "Workshop_Website"},
    {"Workshop_Details", "Workshop_Phone"},
    {"Workshop_Details", "Workshop_Email"},
};
// Stops the build when the number of keys and the number of Details entries differ; today both are
// 12.
static_assert(std::size(kDetailKeys) == std::tuple_size_v<TesterSettings::Details>);

const Key& keyOf(TesterSettings::Detail which)
{
    // Indexes by the enum's value, so the order of kDetailKeys must follow Detail; the
    // static_assert checks only the count.
    return kDetailKeys[std::size_t(which)];
}

const QString kServerSection = QStringLiteral("Update_Server");

// A value of the file as a profile read gives it.
QString valueOf(const ini::IniDocument& document, const QString& section, const QString& key,
                const QString& defaultValue = QString())
{
    // A missing key takes defaultValue, so with the empty default a missing key and a key stored
    // empty read the same.
    return ini::IniFile::ReadValue(document, section, key).value_or(defaultValue);
}

// Takes away every access of the group and of others.
void restrictToOwner(const QString& path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Permissions change only when some group or other bit is set; a file that is already private
    // is left alone.
    const QFileDevice::Permissions now = QFile::permissions(path);
    if (now & others)
        QFile::setPermissions(path, now & ~others);
}

} // namespace

TesterSettings::TesterSettings(const QString& programDir) : file_(programDir + files::SettingsFileName) {}

std::optional<QString> TesterSettings::refusal() const
{
    return file_.Refusal();
}

Edition TesterSettings::edition() const
{
    const QString brand = file_.ReadString(QStringLiteral("OEM"), QStringLiteral("OEM"), QString());
    // A case-sensitive, exact comparison. A missing key or missing file reads as the empty default
    // and so selects Edition::Own.
    return brand == QLatin1String("Velko") ? Edition::Velko : Edition::Own;
}

TesterSettings::Details TesterSettings::details() const
{
    const ini::IniDocument document = file_.Read();
    Details details;
    // Index i walks kDetailKeys and Details together, which relies on both following Detail's
    // order.
    for (std::size_t i = 0; i < details.size(); ++i)
        details[i] = valueOf(document, QString::fromLatin1(kDetailKeys[i].section), QString::fromLatin1(kDetailKeys[i].name));
    return details;
}

void TesterSettings::setDetail(Detail which, const QString& value)
{
    const Key& key = keyOf(which);
    file_.WriteString(QString::fromLatin1(key.section), QString::fromLatin1(key.name), value);
}

TesterSettings::UpdateServer TesterSettings::updateServer() const
{
    const ini::IniDocument document = file_.Read();
    UpdateServer server;
    server.host = valueOf(document, kServerSection, QStringLiteral("Host"));
    // A missing Port reads as "21", which converts to 21. A Port that is present but not a number
    // makes ToInt give no value, and value_or turns that into 0.
    server.port = text::ToInt(valueOf(document, kServerSection, QStringLiteral("Port"), QStringLiteral("21"))).value_or(0);
    server.user = valueOf(document, kServerSection, QStringLiteral("User"));
    server.password = password(document);
    return server;
}

void TesterSettings::keepPasswordPrivate() const
{
    password(file_.Read()); // reading it is what finds whether the file holds one
}

QString TesterSettings::password(const ini::IniDocument& document) const
{
    const QString password = valueOf(document, kServerSection, QStringLiteral("Password"));
    // An empty password, missing or stored empty, leaves the permissions as they are.
    if (!password.isEmpty())
        restrictToOwner(path());
    return password;
}
