// Writes to settings files that hold damage or bytes of doubtful encoding: the write changes the
// bytes of its own line, and every other key reads as it did.
#include "ini/IniFile.h"

#include "CaseName.h"
#include "IniFixture.h"

#include <QStringEncoder>

#include <vector>

namespace {

using ini::IniFile;

const QByteArray utf8Mark = "\xEF\xBB\xBF";

QByteArray utf16Le(const char16_t* text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return "\xFF\xFE" + QByteArray(encoder.encode(QString::fromUtf16(text)));
}

struct DamagedCase {
    const char* name;
    QByteArray before;
    const char* key; // in section "S"
    const char* value;
    QByteArray after;
    std::vector<const char*> others; // keys of "S" that must read as before
};

const QByteArray mixed1252 = "[S]\r\nCalle=\xC3\xA9" "cole 3\r\nNombre=Jos\xE9\r\nVIN=OLD\r\n";

const DamagedCase damagedCases[] = {
    {"Utf8MarkStrayByteElsewhere", utf8Mark + "[S]\r\nBrand=Citro\xEBn\r\nVIN=OLD\r\n", "VIN", "NEW",
     utf8Mark + "[S]\r\nBrand=Citro\xEBn\r\nVIN=NEW\r\n", {"Brand"}},
    {"Utf8MarkCutSequenceOnLastLineWithoutEnd", utf8Mark + "[S]\r\nName=Jos\xC3", "VIN", "1",
     utf8Mark + "[S]\r\nName=Jos\xC3\r\nVIN=1\r\n", {"Name"}},
    {"Utf16OddLastByteKept", utf16Le(u"[S]\r\nVIN=OLD\r\nName=Ana") + "\x41", "VIN", "NEW",
     utf16Le(u"[S]\r\nVIN=NEW\r\nName=Ana") + "\x41", {"Name"}},
    // A line added after the odd byte would start in the middle of a unit.
    {"Utf16OddLastByteBeforeAnAddedLine", utf16Le(u"[S]\r\nName=Ana") + "\x41", "VIN", "1",
     utf16Le(u"[S]\r\nName=Ana\uFFFD\r\nVIN=1\r\n"), {"Name"}},
    {"Windows1252WithUtf8LookingBytesKept", mixed1252, "VIN", "NEW", QByteArray(mixed1252).replace("OLD", "NEW"),
     {"Calle", "Nombre"}},
    // Without "Jos\xE9" the bytes would read as UTF-8, "Calle" as "école 3".
    {"Windows1252BecomesUtf8WhenItWouldReadAsUtf8", mixed1252, "Nombre", "Pedro",
     QStringLiteral(u"[S]\r\nCalle=Ã©cole 3\r\nNombre=Pedro\r\nVIN=OLD\r\n").toUtf8(), {"Calle", "VIN"}},
};

class IniDamagedFile : public IniFixture, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(IniDamagedFile, AWriteChangesOnlyItsOwnLine)
{
    writeFile(GetParam().before);
    IniFile file(path());
    const QString missing = QStringLiteral("<missing>");
    std::vector<QString> othersBefore;
    for (const char* key : GetParam().others)
        othersBefore.push_back(file.ReadString("S", key, missing));

    const QString value = QString::fromUtf8(GetParam().value);
    file.WriteString("S", GetParam().key, value);

    EXPECT_EQ(readFile(), GetParam().after);
    EXPECT_EQ(file.ReadString("S", GetParam().key, missing), value);
    for (std::size_t i = 0; i < othersBefore.size(); ++i)
        EXPECT_EQ(file.ReadString("S", GetParam().others[i], missing), othersBefore[i]) << GetParam().others[i];
}

INSTANTIATE_TEST_SUITE_P(Cases, IniDamagedFile, ::testing::ValuesIn(damagedCases),
                         CaseName());

} // namespace
