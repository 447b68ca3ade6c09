#include "TesterSettings.h"

#include "FieldConversion.h"

#include <QFile>

#include <iterator>

namespace {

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
static_assert(std::size(kDetailKeys) == std::size_t(TesterSettings::Detail::WorkshopEmail) + 1);

const Key& keyOf(TesterSettings::Detail which)
{
    return kDetailKeys[std::size_t(which)];
}

const QString kServerSection = QStringLiteral("Update_Server");

// Takes away every access of the group and of others.
void restrictToOwner(const QString& path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions now = QFile::permissions(path);
    if (now & others)
        QFile::setPermissions(path, now & ~others);
}

} // namespace

TesterSettings::TesterSettings(const QString& programDir) : file_(programDir + QStringLiteral("Tester.ini")) {}

TesterSettings::Edition TesterSettings::edition() const
{
    const QString brand = file_.ReadString(QStringLiteral("OEM"), QStringLiteral("OEM"), QString());
    return brand == QLatin1String("Velko") ? Edition::Velko : Edition::Own;
}

QString TesterSettings::detail(Detail which) const
{
    const Key& key = keyOf(which);
    return file_.ReadString(QString::fromLatin1(key.section), QString::fromLatin1(key.name), QString());
}

void TesterSettings::setDetail(Detail which, const QString& value)
{
    const Key& key = keyOf(which);
    file_.WriteString(QString::fromLatin1(key.section), QString::fromLatin1(key.name), value);
}

TesterSettings::UpdateServer TesterSettings::updateServer() const
{
    UpdateServer server;
    server.host = file_.ReadString(kServerSection, QStringLiteral("Host"), QString());
    server.port = text::ToInt(file_.ReadString(kServerSection, QStringLiteral("Port"), QStringLiteral("21"))).value_or(0);
    server.user = file_.ReadString(kServerSection, QStringLiteral("User"), QString());
    server.password = password();
    return server;
}

void TesterSettings::keepPasswordPrivate() const
{
    password(); // reading it is what finds whether the file holds one
}

QString TesterSettings::password() const
{
    const QString password = file_.ReadString(kServerSection, QStringLiteral("Password"), QString());
    if (!password.isEmpty())
        restrictToOwner(path());
    return password;
}
