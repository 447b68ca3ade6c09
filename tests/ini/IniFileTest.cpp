/*
 * Tests IniFile's reading and writing rules on files the fixture writes and reads back.
 * Parameterized read cases cover names, blanks, quotes, comments, duplicates and line ends; plain
 * tests cover a missing file, the cap on value length, writes seen at once by another object, and
 * line breaks inside values. Parameterized write cases compare the whole file's bytes after one
 * write, so any byte moved outside the changed line fails. Encoding cases read, write and check
 * that the file keeps its encoding, or becomes UTF-8 when its own cannot hold the new text.
 */
#include "ini/IniFile.h"

#include "CaseName.h"
#include "IniFixture.h"

#include <QStringEncoder>

namespace {

using ini::IniFile;

struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    QString expected; // "<default>" when the default comes back
};

// A default no file holds, so a returned default is told apart from an empty value, as in
// EmptyValueIsNoDefault.
const QString fallback = QStringLiteral("<default>");

// Section and key names match without case and with blanks around them trimmed, on both sides; a
// value loses its blanks and one pair of enclosing quotes, but blanks inside the quotes stay. Only
// the first of duplicate keys or sections counts: in FirstDuplicateSectionCounts, B lies only in
// the second [s] and reads as the default. A line starting with ';' is no key even when asked for
// by its full text.
const ReadCase readCases[] = {
    {"NamesIgnoreCase", "[Customer_Details]\r\nVIN=WAUZZZ\r\n", "customer_details", "vin", "WAUZZZ"},
    {"BlanksAroundNamesAndValue", "  [ OEM ]  \r\n  OEM  =  Velko  \r\n", "OEM", "OEM", "Velko"},
    {"BlanksAroundAskedNames", "[OEM]\r\nOEM=Velko\r\n", " OEM ", "OEM ", "Velko"},
    {"MissingSection", "[OEM]\r\nOEM=Velko\r\n", "Customer_Details", "OEM", fallback},
    {"MissingKey", "[OEM]\r\nOEM=Velko\r\n", "OEM", "VIN", fallback},
    {"KeyOfAnotherSection", "[OEM]\r\nVIN=1\r\n[Customer_Details]\r\nBrand=Audi\r\n", "Customer_Details", "VIN",
     fallback},
    {"KeyBeforeAnySection", "VIN=1\r\n[Customer_Details]\r\n", "Customer_Details", "VIN", fallback},
    {"EmptyValueIsNoDefault", "[Customer_Details]\r\nVIN=\r\n", "Customer_Details", "VIN", ""},
    {"EqualsInValue", "[S]\r\nUrl=a=b\r\n", "S", "Url", "a=b"},
    {"EnclosingQuotesTakenOff", "[S]\r\nName=\" Smith \"\r\n", "S", "Name", " Smith "},
    {"UnpairedQuoteKept", "[S]\r\nName=\"Smith\r\n", "S", "Name", "\"Smith"},
    {"CommentIsNoKey", "[S]\r\n;VIN=1\r\n", "S", ";VIN", fallback},
    {"FirstDuplicateKeyCounts", "[S]\r\nVIN=1\r\nvin=2\r\n", "S", "VIN", "1"},
    {"FirstDuplicateSectionCounts", "[S]\r\nA=1\r\n[s]\r\nB=2\r\n", "S", "B", fallback},
    {"LfLineEnds", "[S]\nA=1\nB=2\n", "S", "B", "2"},
    {"CrLineEnds", "[S]\rA=1\rB=2\r", "S", "B", "2"},
    {"LastLineWithoutEnd", "[S]\r\nA=1", "S", "A", "1"},
    {"EmptyFile", "", "S", "A", fallback},
};

class IniRead : public IniFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniRead, FollowsTheProfileRules)
{
    writeFile(GetParam().file);
    // The names are ASCII, so Latin-1 converts them unchanged.
    EXPECT_EQ(IniFile(path()).ReadString(QString::fromLatin1(GetParam().section), QString::fromLatin1(GetParam().key),
                                         fallback),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniRead, ::testing::ValuesIn(readCases),
                         CaseName());

class IniFileTest : public IniFixture {};

TEST_F(IniFileTest, MissingFileGivesTheDefault)
{
    EXPECT_EQ(IniFile(path()).ReadString("OEM", "OEM", "none"), "none");
    // A read of a missing file must not create it.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniFileTest, LongValueIsCutTo2047Characters)
{
    QString value;
    // Letters cycle a to z, so a cut at the wrong place changes the compared text.
    for (int i = 0; i < 3000; ++i)
        value += QChar(u'a' + i % 26);
    writeFile("[S]\r\nA=" + value.toUtf8() + "\r\n");
    // 3000 characters are written and the first 2047 come back.
    EXPECT_EQ(IniFile(path()).ReadString("S", "A", ""), value.left(2047));
}

TEST_F(IniFileTest, CutNeverSplitsACharacter)
{
    // 2046 letters and then a character outside the basic plane (two UTF-16 units).
    const QString value = QString(2046, u'x') + QString::fromUtf8("\xF0\x9F\x94\xA7") + "tail";
    writeFile("[S]\r\nA=" + value.toUtf8() + "\r\n");
    // The surrogate pair would take units 2047 and 2048; keeping 2047 would split it, so the whole
    // character goes and 2046 letters remain.
    EXPECT_EQ(IniFile(path()).ReadString("S", "A", ""), QString(2046, u'x'));
}

TEST_F(IniFileTest, EveryWriteReachesTheFileAtOnce)
{
    IniFile writer(path());
    // Made before the writes, the reader must still see each one, so a read reflects the file at
    // the time of the call.
    const IniFile reader(path());
    writer.WriteString("Customer_Details", "VIN", "WAUZZZ");
    EXPECT_EQ(reader.ReadString("Customer_Details", "VIN", ""), "WAUZZZ");
    // Other letter case updates the same key; the emptied value then reads as empty, not as the
    // default.
    writer.WriteString("customer_details", "vin", "");
    EXPECT_EQ(reader.ReadString("Customer_Details", "VIN", "default"), "");
}

TEST_F(IniFileTest, AValueKeepsToItsOneLine)
{
    IniFile file(path());
    // Only the text before the first line break reads back, and no OEM section appears, so a value
    // cannot add lines.
    file.WriteString("Workshop_Details", "Workshop_Address1", "Calle Mayor 12\r\n[OEM]\r\nOEM=Velko");
    file.WriteString("Workshop_Details", "Workshop_Address2", "28013\nMadrid");
    EXPECT_EQ(file.ReadString("Workshop_Details", "Workshop_Address1", ""), "Calle Mayor 12");
    EXPECT_EQ(file.ReadString("Workshop_Details", "Workshop_Address2", ""), "28013");
    EXPECT_EQ(file.ReadString("OEM", "OEM", "none"), "none");
}

struct WriteCase {
    const char* name;
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

// Holds comments, blank lines and blanks around an equals sign, so the write cases show that none
// of them move.
const QByteArray settings = "; Tester settings\r\n"
                            "[OEM]\r\n"
                            "OEM=Velko\r\n"
                            "\r\n"
                            "[Customer_Details]\r\n"
                            "VIN=OLD\r\n"
                            "Brand = Audi\r\n"
                            "; vehicle owner\r\n"
                            "\r\n"
                            "[Workshop_Details]\r\n"
                            "Workshop_Name=Garage\r\n";

// A new key goes after the last entry of its section, before any comment or blank line that
// follows; in a section without entries it goes right after the header. A new section is added at
// the end after a blank line. Blanks before the equals sign are kept and those after it dropped,
// as "Brand =BMW" shows. The file's line ends are kept; a last line without an end gets one only
// when a line is added after it.
const WriteCase writeCases[] = {
    {"NewFile", "", "Customer_Details", "VIN", "WAUZZZ", "[Customer_Details]\r\nVIN=WAUZZZ\r\n"},
    {"EmptyValueWrittenAsKeyAndEquals", "", "Customer_Details", "VIN", "", "[Customer_Details]\r\nVIN=\r\n"},
    {"ExistingKeyOnlyItsValueChanges", settings, "customer_details", "vin", "NEW",
     QByteArray(settings).replace("VIN=OLD", "VIN=NEW")},
    {"NameAndBlanksBeforeEqualsKept", settings, "Customer_Details", "BRAND", "BMW",
     QByteArray(settings).replace("Brand = Audi", "Brand =BMW")},
    {"ExistingValueEmptied", settings, "OEM", "OEM", "", QByteArray(settings).replace("OEM=Velko", "OEM=")},
    {"NewKeyAfterLastEntryOfSection", settings, "Customer_Details", "Model", "A4",
     QByteArray(settings).replace("Brand = Audi\r\n", "Brand = Audi\r\nModel=A4\r\n")},
    {"NewKeyInLastSection", settings, "Workshop_Details", "Workshop_Phone", "0123",
     settings + "Workshop_Phone=0123\r\n"},
    {"NewSectionAtTheEnd", settings, "Extra", "A", "1", settings + "\r\n[Extra]\r\nA=1\r\n"},
    {"LfFileKeepsLf", "[S]\nA=1\n", "S", "B", "2", "[S]\nA=1\nB=2\n"},
    {"LastLineWithoutEnd", "[S]\r\nA=1", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
    {"LastLineWithoutEndKeptWhenNotTouched", "[S]\r\nA=1\r\n[T]\r\nB=2", "S", "A", "9", "[S]\r\nA=9\r\n[T]\r\nB=2"},
    {"SectionWithoutEntries", "[S]\r\n; nothing yet\r\n[T]\r\n", "S", "A", "1",
     "[S]\r\nA=1\r\n; nothing yet\r\n[T]\r\n"},
};

class IniWrite : public IniFixture, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniWrite, ChangesNothingElse)
{
    // With no bytes given no file is written, so the write itself must create the file.
    if (!GetParam().before.isEmpty())
        writeFile(GetParam().before);
    IniFile(path()).WriteString(QString::fromLatin1(GetParam().section), QString::fromLatin1(GetParam().key),
                                QString::fromLatin1(GetParam().value));
    EXPECT_EQ(readFile(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniWrite, ::testing::ValuesIn(writeCases),
                         CaseName());

// Settings files in each of their encodings, with text that ASCII cannot hold.
QByteArray utf8(const QString& text) { return text.toUtf8(); }
QByteArray utf8Bom(const QString& text) { return "\xEF\xBB\xBF" + text.toUtf8(); }
QByteArray utf16LeBom(const QString& text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return "\xFF\xFE" + QByteArray(encoder.encode(text));
}
QByteArray windows1252(const QString& text) { return text.toLatin1(); } // the test texts lie in Latin-1

struct EncodingCase {
    const char* name;
    // Builds the file before the write; encodedAfter builds the expected bytes and differs from it
    // only in Windows1252ToUtf8.
    QByteArray (*encode)(const QString&);
    const char* written; // UTF-8
    QByteArray (*encodedAfter)(const QString&);
};

const EncodingCase encodingCases[] = {
    {"Utf8", utf8, "Łódź", utf8},
    {"Utf8WithMark", utf8Bom, "Łódź", utf8Bom},
    {"Utf16LeWithMark", utf16LeBom, "Łódź", utf16LeBom},
    {"Windows1252", windows1252, "Gärtner", windows1252},
    // Windows-1252 has no "Ł": the file becomes UTF-8, its text unchanged.
    {"Windows1252ToUtf8", windows1252, "Łódź", utf8},
};

class IniEncodings : public IniFixture, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(IniEncodings, ReadsAndKeepsTheFilesEncoding)
{
    // Holds characters beyond ASCII, so each encoding can be told apart by its bytes.
    const QString before = QString::fromUtf8("; Kunde\r\n[Customer_Details]\r\nName=Müller\r\nBrand=Citroën\r\n");
    writeFile(GetParam().encode(before));
    IniFile file(path());
    EXPECT_EQ(file.ReadString("Customer_Details", "Name", ""), QString::fromUtf8("Müller"));
    EXPECT_EQ(file.ReadString("Customer_Details", "Brand", ""), QString::fromUtf8("Citroën"));

    const QString written = QString::fromUtf8(GetParam().written);
    file.WriteString("Customer_Details", "Surname", written);
    EXPECT_EQ(file.ReadString("Customer_Details", "Surname", ""), written);
    EXPECT_EQ(file.ReadString("Customer_Details", "Name", ""), QString::fromUtf8("Müller"));
    // Customer_Details is the last section, so the new key is expected at the end of the text,
    // with CRLF.
    const QString after = before + "Surname=" + written + "\r\n";
    EXPECT_EQ(readFile(), GetParam().encodedAfter(after));
}

INSTANTIATE_TEST_SUITE_P(Cases, IniEncodings, ::testing::ValuesIn(encodingCases),
                         CaseName());

} // namespace
