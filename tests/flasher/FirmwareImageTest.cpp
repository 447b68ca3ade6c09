/*
 * Tests FirmwareImage::load and FirmwareImage::imagePath on files written into a temporary
 * directory. The fixture writes text to one path, clears the log and loads it with a logger that
 * collects the lines, so a test can check both the image and what was logged. Parameterised suites
 * cover how records build the raw image, which images and which fields are refused with which
 * error kind and message, line endings, the kind of filesystem entry at the path, and several
 * spellings of the file name. The figures the tests rely on are a region of 0xA8000 bytes, 4 raw
 * bytes per instruction word packed into 3, and packed images padded with 0xFF to whole 1536-byte
 * blocks.
 */
#include "CaseName.h"
#include "file/FileBounds.h"
#include "FirmwareImage.h"
#include "HexFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using korlune::FirmwareImage;
using korlune::FirmwareImageError;
using namespace korlune::fixture;

namespace {

class FirmwareImageTest : public ::testing::Test {
protected:
    // The file is written under a lowercase name; imagePath is tested separately for matching it
    // in any case.
    QString path() const { return dir.filePath(QStringLiteral("quorvex.hex")); }

    FirmwareImage load(const QString& text)
    {
        // A failed write is reported, but the load still runs.
        EXPECT_TRUE(writeText(path(), text));
        // Cleared before each load, so log.last() always belongs to this load.
        log.clear();
        return FirmwareImage::load(path(), [this](const QString& line) { log << line; });
    }

    // Lines are joined with LF and no newline follows the last one.
    FirmwareImage loadLines(const QStringList& lines) { return load(lines.join(QLatin1Char('\n'))); }

    QTemporaryDir dir;
    QStringList log;
};

// The characters of a literal that may hold a NUL, one per byte.
template <std::size_t N> QString latin1(const char (&text)[N])
{
    // N - 1 drops the literal's terminating NUL, and the explicit length keeps any embedded NUL
    // instead of stopping there.
    return QString::fromLatin1(text, N - 1);
}

std::vector<quint8> bytes(std::initializer_list<int> values)
{
    // quint8(v) keeps the low byte of each value, so byte lists can be written as plain int
    // literals.
    std::vector<quint8> out;
    for (int v : values)
        out.push_back(quint8(v));
    return out;
}

// The six bytes that the packed image must begin with, in place of the first two packed words.
const std::vector<quint8> kJump = bytes({0x00, 0x40, 0x04, 0x05, 0x00, 0x00});

TEST_F(FirmwareImageTest, FullRegionPacksInto336BlocksWithoutFill)
{
    // 0xA8000 = 688128 bytes is the whole region: 172032 words, packed 3 bytes each into 516096 =
    // 0x7E000 bytes, which is exactly 336 blocks of 1536, so no fill is needed.
    const std::vector<quint8> raw = firmwareBytes(0xA8000);
    const FirmwareImage image = load(hexImage(raw));

    // The total is logged in decimal and again as eight hex digits.
    EXPECT_EQ(log, QStringList({"Cargando fichero", "Fichero cargado", "TotalBytesRead = 688128 - 000A8000"}));
    EXPECT_EQ(image.rawImage(), raw);
    ASSERT_EQ(image.packedImage().size(), 0x7E000u);
    EXPECT_EQ(std::vector<quint8>(image.packedImage().begin(), image.packedImage().begin() + 6), kJump);
    // The loop starts at word 2 because words 0 and 1 are replaced by the jump; packed byte 3k+b
    // must equal raw byte 4k+b, so the fourth raw byte of each word is dropped.
    for (size_t k = 2; k < 0xA8000 / 4; ++k)
        for (size_t b = 0; b < 3; ++b)
            ASSERT_EQ(image.packedImage()[3 * k + b], raw[4 * k + b]) << "word " << k;
}

TEST_F(FirmwareImageTest, PartialBlockIsFilledWithErasedBytes)
{
    // 2052 bytes are 513 words, which pack into 1539 bytes and round up to two blocks, 3072 bytes.
    const std::vector<quint8> raw = firmwareBytes(2052);
    const FirmwareImage image = load(hexImage(raw));

    ASSERT_EQ(image.packedImage().size(), 3072u);
    // Word 512 starts at raw byte 2048 and packed byte 1536, so its third byte is raw 2050 at
    // packed 1538.
    EXPECT_EQ(image.packedImage()[1538], raw[2050]); // last word: raw 2048..2050
    for (size_t i = 1539; i < 3072; ++i)
        ASSERT_EQ(image.packedImage()[i], 0xFF) << i;
}

TEST_F(FirmwareImageTest, JumpReplacesTheFirstTwoWordsOnlyInThePackedImage)
{
    // Two words only; the raw image keeps them as they were, and only the packed copy gets the
    // jump.
    const std::vector<quint8> raw = bytes({0x11, 0x22, 0x33, 0x00, 0x44, 0x55, 0x66, 0x00});
    const FirmwareImage image = loadLines({dataRecord(0, raw), endRecord()});

    EXPECT_EQ(image.rawImage(), raw);
    EXPECT_EQ(std::vector<quint8>(image.packedImage().begin(), image.packedImage().begin() + 6), kJump);
    // Even six packed bytes take up a whole 1536-byte block.
    EXPECT_EQ(image.packedImage().size(), 1536u);
}

// How the lines of a file are read: each case gives the lines and the raw image they make.
struct ReadingCase {
    const char* name;
    QStringList lines;
    std::vector<quint8> raw;
};

// Each list is two words whose fourth byte is zero, 8 bytes in all, so A at address 0 and B at 8
// meet with no gap.
const std::vector<quint8> kWordsA = bytes({1, 2, 3, 0, 4, 5, 6, 0});
const std::vector<quint8> kWordsB = bytes({7, 8, 9, 0, 10, 11, 12, 0});

class ImageReading : public FirmwareImageTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ImageReading, GivesTheRawImage)
{
    const FirmwareImage image = loadLines(GetParam().lines);
    EXPECT_EQ(image.rawImage(), GetParam().raw);
}

// `a` is taken by value, so the caller's vector is not changed.
std::vector<quint8> concat(std::vector<quint8> a, const std::vector<quint8>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Traced: the upper address 0xA puts the records at 0x8000 and 0x9000 at byte addresses 0xA8000
// and 0xA9000, at or above the boundary; types 02, 03 and 05 are skipped even when they carry
// data; ":0800" and ":1000000" are too short to be read; bytes after a mid-file end record grow
// the image with zeros; a '#' start code and a wrong checksum pass; and no end record is needed.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ImageReading,
    ::testing::Values(
        ReadingCase{"RecordsAtOrAboveTheBoundaryAreLeftOut",
                    {dataRecord(0, kWordsA), upperAddressRecord(0xA), dataRecord(0x8000, kWordsB),
                     dataRecord(0x9000, kWordsB), endRecord()},
                    kWordsA},
        ReadingCase{"OtherRecordTypesAreIgnored",
                    {upperAddressRecord(0x1), hexRecord(0x02, 0, bytes({0x00, 0x00})), upperAddressRecord(0x0),
                     hexRecord(0x02, 0, bytes({0x10, 0x00})), dataRecord(0, kWordsA),
                     hexRecord(0x03, 0, bytes({0, 0, 0, 0})), hexRecord(0x05, 0, bytes({0, 0, 0, 0})),
                     dataRecord(8, kWordsB), endRecord()},
                    concat(kWordsA, kWordsB)},
        ReadingCase{"EmptyAndShortLinesAreIgnored",
                    {"", dataRecord(0, kWordsA), ":0800", "        ", ":1000000", dataRecord(8, kWordsB), "",
                     endRecord()},
                    concat(kWordsA, kWordsB)},
        ReadingCase{"BytesAfterAMidFileEndRecordAreCountedButNotStored",
                    {dataRecord(0, kWordsA), endRecord(), dataRecord(8, kWordsB), endRecord()},
                    concat(kWordsA, std::vector<quint8>(8, 0))},
        ReadingCase{"LowerCaseDigitsChecksumAndStartCodeAreNotExamined",
                    {dataRecord(0, kWordsA).toLower(), "#08000800070809000A0B0C0000", endRecord()},
                    concat(kWordsA, kWordsB)},
        ReadingCase{"RecordsInAnyOrderThatCoverTheImage",
                    {dataRecord(8, kWordsB), dataRecord(0, kWordsA)},
                    concat(kWordsA, kWordsB)}),
    CaseName());

// Images that are not taken, with the kind of error and a part of its text: a field that does
// not convert (the message names the line), or data that would let a byte fall outside the
// arrays or into the bootloader.
struct RejectedCase {
    const char* name;
    QStringList lines;
    FirmwareImageError::Kind kind;
    const char* text;
};

class RejectedImage : public FirmwareImageTest, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(RejectedImage, RaisesItsError)
{
    try {
        loadLines(GetParam().lines);
        FAIL() << "image taken";
    } catch (const FirmwareImageError& error) {
        EXPECT_EQ(error.kind(), GetParam().kind);
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().text))) << error.what();
    }
}

constexpr auto Refused = FirmwareImageError::Kind::Refused;
constexpr auto Conversion = FirmwareImageError::Kind::Conversion;

// `record` with its type field replaced by `type`.
QString withType(QString record, const char* type)
{
    // Characters 7 and 8 are the type field, after ':', two count digits and four address digits.
    return record.replace(7, 2, QLatin1String(type));
}

// Data up to 8 bytes below the boundary, then a record that starts below it and runs past.
QStringList runningPastTheBoundary()
{
    // The last record starts at 0xA7FF8, under the upper address the earlier lines leave, and runs
    // 8 bytes past 0xA8000.
    return hexLines(firmwareBytes(0xA8000 - 8)) << dataRecord(0x7FF8, firmwareBytes(16)) << endRecord();
}

// Traced: A ends at 8, so B at 12 leaves a gap at 8; starting at 8 leaves a gap at 0; B at 4
// overlaps A, which ends at 8; 8 + 2 = 10 bytes is not whole words; a single word is too few; and
// the upper address 0xB puts the only data record above the boundary, so the image holds no data.
INSTANTIATE_TEST_SUITE_P(
    Properties, RejectedImage,
    ::testing::Values(
        RejectedCase{"Gap", {dataRecord(0, kWordsA), dataRecord(12, kWordsB), endRecord()}, Refused,
                     "gap at byte address 00000008"},
        RejectedCase{"NotFromZero", {dataRecord(8, kWordsA), dataRecord(16, kWordsB), endRecord()}, Refused,
                     "gap at byte address 00000000"},
        RejectedCase{"Overlap", {dataRecord(0, kWordsA), dataRecord(4, kWordsB), endRecord()}, Refused,
                     "overlaps at byte address 00000004"},
        RejectedCase{"Duplicate", {dataRecord(0, kWordsA), dataRecord(0, kWordsA), endRecord()}, Refused,
                     "overlaps"},
        RejectedCase{"NotWholeWords", {dataRecord(0, kWordsA), dataRecord(8, bytes({1, 2})), endRecord()},
                     Refused, "10 data bytes are not whole instruction words"},
        RejectedCase{"FewerThanTwoWords", {dataRecord(0, bytes({1, 2, 3, 0})), endRecord()}, Refused,
                     "4 data bytes are fewer than two instruction words"},
        RejectedCase{"NoDataRecord", {upperAddressRecord(0), endRecord()}, Refused, "holds no data"},
        RejectedCase{"OnlyDataAboveTheBoundary", {upperAddressRecord(0xB), dataRecord(0, kWordsA), endRecord()},
                     Refused, "holds no data"},
        RejectedCase{"EmptyFile", {}, Refused, "holds no data"},
        RejectedCase{"RunsIntoTheBootloader", runningPastTheBoundary(), Refused,
                     "runs past byte address 000A8000"}),
    CaseName());

// The boundary is tested on a record's first byte: the record is counted whole.
TEST_F(FirmwareImageTest, RecordStartingBelowTheBoundaryIsCountedWhole)
{
    // The image is refused, but the total has already been logged.
    EXPECT_THROW(loadLines(runningPastTheBoundary()), FirmwareImageError);
    // 0xA7FF8 + 16 = 0xA8008 = 688136: the record that runs past the boundary is counted in full.
    EXPECT_EQ(log.last(), "TotalBytesRead = 688136 - 000A8008");
}

// The data characters are what follows the 9-character header, less a 2-character checksum:
// ":0C000000" leaves 18, so 16 are data where a count of 12 needs 24. Field checks apply to every
// record type, to lines after the end record and to records above the boundary, and a long text
// line is cut like any record, so "this is a comment line" yields the count "hi".
INSTANTIATE_TEST_SUITE_P(
    Fields, RejectedImage,
    ::testing::Values(
        RejectedCase{"Count", {dataRecord(0, kWordsA), ":0G000800070809000A0B0C0000"}, Conversion,
                     "Firmware image line 2: the byte count \"0G\" is not hex digits"},
        RejectedCase{"Address", {":0800Z000010203000405060000"}, Conversion,
                     "Firmware image line 1: the address \"00Z0\" is not hex digits"},
        RejectedCase{"DataByte", {":08000000010203000405X60000"}, Conversion,
                     "Firmware image line 1: the data byte \"X6\" is not hex digits"},
        RejectedCase{"CountBeyondTheData", {":0C0000000102030004050600FF"}, Conversion,
                     "Firmware image line 1: the byte count 12 needs 24 data characters, the line has 16"},
        // The count is measured in the first pass: no other line is blamed, and no total.
        RejectedCase{"CountBeyondTheDataBeforeAnotherRecord",
                     {":0C0000000102030004050600FF", dataRecord(8, kWordsB), endRecord()}, Conversion,
                     "Firmware image line 1: the byte count 12 needs 24 data characters, the line has 16"},
        RejectedCase{"CountBeyondTheDataOnTheLastDataLine",
                     {dataRecord(0, kWordsA), ":0A00080007080900FF", endRecord()}, Conversion,
                     "Firmware image line 2: the byte count 10 needs 20 data characters, the line has 8"},
        // A data line under a record type that means nothing would be left out of the image.
        RejectedCase{"TypeNotHex", {dataRecord(0, kWordsA), withType(dataRecord(8, kWordsB), "0G"), endRecord()},
                     Conversion, "Firmware image line 2: the record type \"0G\" is not hex digits"},
        RejectedCase{"TypeUnknown", {dataRecord(0, kWordsA), withType(dataRecord(8, kWordsB), "10"), endRecord()},
                     Conversion, "Firmware image line 2: the record type \"10\" is not one of 00 to 05"},
        RejectedCase{"TypeUnknownAfterTheEndRecord", {dataRecord(0, kWordsA), endRecord(), ":00000006FA"},
                     Conversion, "Firmware image line 3: the record type \"06\" is not one of 00 to 05"},
        RejectedCase{"UpperHalf", {":02000004XY00FA", dataRecord(0, kWordsA)}, Conversion,
                     "Firmware image line 1: the upper half of the address \"XY00\" is not hex digits"},
        // Every line that is cut is converted, whatever its type, even after the end record.
        RejectedCase{"CommentLine", {dataRecord(0, kWordsA), "this is a comment line", endRecord()}, Conversion,
                     "Firmware image line 2: the byte count \"hi\" is not hex digits"},
        RejectedCase{"UpperHalfRecordCount", {":0G0000040000F6", dataRecord(0, kWordsA), endRecord()}, Conversion,
                     "Firmware image line 1: the byte count \"0G\" is not hex digits"},
        RejectedCase{"OtherTypeAddress", {dataRecord(0, kWordsA), ":02ZZZZ0210000000", endRecord()}, Conversion,
                     "Firmware image line 2: the address \"ZZZZ\" is not hex digits"},
        RejectedCase{"EndRecordAddress", {dataRecord(0, kWordsA), ":00 00001FF"}, Conversion,
                     "Firmware image line 2: the address \" 000\" is not hex digits"},
        RejectedCase{"AfterTheEndRecord", {dataRecord(0, kWordsA), endRecord(), "; built 2024-03-01"}, Conversion,
                     "Firmware image line 3: the byte count \" b\" is not hex digits"},
        // One character per byte: a byte above 0x7F is named as the Latin-1 character it is.
        RejectedCase{"ByteAboveAscii", {QString::fromLatin1(":0800\xE9" "000010203000405060000")}, Conversion,
                     "Firmware image line 1: the address \"00\u00E90\" is not hex digits"},
        RejectedCase{"AboveTheBoundary", {dataRecord(0, kWordsA), upperAddressRecord(0xB), ":08G00000000000000000"},
                     Conversion, "Firmware image line 3: the address \"G000\" is not hex digits"}),
    CaseName());

// A control byte of the file is shown as \xNN: a NUL would end the text there, others would
// break or hide it.
INSTANTIATE_TEST_SUITE_P(
    ControlBytes, RejectedImage,
    ::testing::Values(
        RejectedCase{"NulInTheCount", {latin1(":0\0" "000000010203000405060000")}, Conversion,
                     "Firmware image line 1: the byte count \"0\\x00\" is not hex digits"},
        RejectedCase{"EscapeInTheAddress", {latin1(":08\x1B" "00000010203000405060000")}, Conversion,
                     "Firmware image line 1: the address \"\\x1B000\" is not hex digits"},
        RejectedCase{"DeleteInTheType", {latin1(":080000\x7F" "010203000405060000")}, Conversion,
                     "Firmware image line 1: the record type \"\\x7F0\" is not hex digits"},
        RejectedCase{"TabAndC1ControlInADataByte", {latin1(":080000000102030004\t\x85" "060000")}, Conversion,
                     "Firmware image line 1: the data byte \"\\x09\\x85\" is not hex digits"}),
    CaseName());

// A text file's lines end in LF, CR LF or a lone CR; every way gives the same lines, so the
// same image, and a refused line is named by the same number.
struct LineEndCase {
    const char* name;
    QStringList ends; // taken in turn after each line
};

class LineEnds : public FirmwareImageTest, public ::testing::WithParamInterface<LineEndCase> {
protected:
    QString joined(const QStringList& lines) const
    {
        QString text;
        for (qsizetype i = 0; i < lines.size(); ++i)
            text += lines[i] + GetParam().ends[i % GetParam().ends.size()];
        return text;
    }
};

TEST_P(LineEnds, GiveTheSameImage)
{
    const std::vector<quint8> raw = firmwareBytes(256);
    const QStringList lines = hexLines(raw) << endRecord();
    EXPECT_EQ(load(joined(lines)).rawImage(), raw);
    // 256 bytes are 0x100, so both figures show that the whole image was read.
    EXPECT_EQ(log.last(), "TotalBytesRead = 256 - 00000100");

    QStringList damaged = lines;
    damaged[5] = QStringLiteral("this is a comment line");
    try {
        load(joined(damaged));
        FAIL() << "image taken";
    } catch (const FirmwareImageError& error) {
        EXPECT_TRUE(error.message().startsWith("Firmware image line 6: ")) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineEnds,
    ::testing::Values(LineEndCase{"Lf", {"\n"}}, LineEndCase{"CrLf", {"\r\n"}}, LineEndCase{"Cr", {"\r"}},
                      LineEndCase{"Mixed", {"\r", "\n", "\r\n", "\r", "\r\n", "\n", "\n"}}),
    CaseName());

TEST_F(FirmwareImageTest, DataAfterTheEndRecordIsNeverConverted)
{
    // The record's count is read, so the image grows by 4 zero bytes, but the "zz" data characters
    // are never converted.
    const FirmwareImage image = loadLines({dataRecord(0, kWordsA), endRecord(), ":04000800zzzzzzzz00"});
    EXPECT_EQ(image.rawImage(), concat(kWordsA, std::vector<quint8>(4, 0)));
}

TEST_F(FirmwareImageTest, MissingFileIsAnInputError)
{
    try {
        // No file has been written, and the loader is called without a logger.
        FirmwareImage::load(path());
        FAIL() << "image taken";
    } catch (const FirmwareImageError& error) {
        EXPECT_EQ(error.kind(), FirmwareImageError::Kind::Input);
        EXPECT_TRUE(error.message().contains("was not found")) << error.what();
    }
}

TEST(FirmwareImagePath, NameIsMatchedWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // Without any file, imagePath gives the name spelt "Quorvex.hex"; once a lowercase file
    // exists, its actual spelling is returned.
    EXPECT_EQ(FirmwareImage::imagePath(dir.path()), folder.filePath("Quorvex.hex"));
    ASSERT_TRUE(writeText(folder.filePath("quorvex.hex"), endRecord()));
    EXPECT_EQ(FirmwareImage::imagePath(dir.path()), folder.filePath("quorvex.hex"));
}

// Where names differ by case, the image may stand there twice: an old copy beside the one the
// main program has just downloaded. Neither is taken, and both are named.
struct SpellingsCase {
    const char* name;
    QStringList files;
    const char* named;
};

class MoreThanOneSpelling : public ::testing::TestWithParam<SpellingsCase> {};

TEST_P(MoreThanOneSpelling, IsRefusedNamingTheFiles)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    for (const QString& file : GetParam().files)
        ASSERT_TRUE(writeText(folder.filePath(file), hexImage(firmwareBytes(16))));
    try {
        FirmwareImage::imagePath(dir.path());
        FAIL() << "a path was chosen";
    } catch (const FirmwareImageError& error) {
        EXPECT_EQ(error.kind(), FirmwareImageError::Kind::Input);
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().named))) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, MoreThanOneSpelling,
    ::testing::Values(SpellingsCase{"ExactBesideTheDownload", {"Quorvex.hex", "quorvex.hex"},
                                    "under more than one spelling of its name: Quorvex.hex, quorvex.hex."},
                      SpellingsCase{"ThreeSpellings", {"quorvex.hex", "QUORVEX.HEX", "Quorvex.hex"},
                                    ": QUORVEX.HEX, Quorvex.hex, quorvex.hex."}),
    CaseName());

// What may stand at the image's path. Only a regular file within the bound is read, a link to
// one too; the rest is refused before a byte is read, and nothing holds the caller.
enum class Entry { Fifo, Folder, LinkToDevZero, PastTheBound, AtTheBound, LinkToAnImage };

struct EntryCase {
    const char* name;
    Entry entry;
    const char* refusal; // nullptr: the image is taken
};

class ImageEntry : public FirmwareImageTest, public ::testing::WithParamInterface<EntryCase> {
protected:
    void make(Entry entry)
    {
        // The encoded name is used for the POSIX calls below.
        const QByteArray name = QFile::encodeName(path());
        QFile file(path());
        switch (entry) {
        case Entry::Fifo: ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); break;
        case Entry::Folder: ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("quorvex.hex"))); break;
        // A link to a device: a read through it would never reach an end.
        case Entry::LinkToDevZero: ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path())); break;
        case Entry::PastTheBound:
        case Entry::AtTheBound:
        {
            // A valid image, then short lines of blanks, which are ignored, up to the size.
            QByteArray bytes = hexImage(firmwareBytes(16)).toLatin1();
            // The bound is 16777216 bytes, as the refusal text shows; AtTheBound is exactly that
            // size, PastTheBound one byte more.
            const qint64 size = files::FirmwareImageMaxBytes + (entry == Entry::PastTheBound ? 1 : 0);
            while (bytes.size() < size)
                bytes += QByteArrayView("       \n").first(std::min<qsizetype>(8, size - bytes.size()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytes), size);
            break;
        }
        case Entry::LinkToAnImage:
            ASSERT_TRUE(writeText(dir.filePath(QStringLiteral("image-2.hex")), hexImage(firmwareBytes(16))));
            ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("image-2.hex")), path()));
            break;
        }
    }

    // A reader that waits on a FIFO is let go, so a failing case ends.
    void release()
    {
        // Opening the FIFO for writing frees a reader blocked in open, and closing it gives that
        // reader end-of-file; with no reader the non-blocking open fails, so the descriptor is
        // checked.
        const int writer = ::open(QFile::encodeName(path()).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
};

TEST_P(ImageEntry, OnlyARegularFileWithinTheBoundIsRead)
{
    make(GetParam().entry);
    // The load runs on its own thread, so a load blocked on a FIFO cannot hang the test.
    auto loading = std::async(std::launch::async, [this] { return FirmwareImage::load(path()); });
    const bool ready = loading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // The reader is freed before the assertion, because the future's destructor waits for the task
    // to finish.
    if (!ready)
        release();
    ASSERT_TRUE(ready) << "the load waited on the file";
    // A null refusal means the file must be taken, with the 16 bytes that were written.
    if (!GetParam().refusal) {
        EXPECT_EQ(loading.get().rawImage(), firmwareBytes(16));
        return;
    }
    try {
        loading.get();
        FAIL() << "image taken";
    } catch (const FirmwareImageError& error) {
        EXPECT_EQ(error.kind(), FirmwareImageError::Kind::Input);
        EXPECT_EQ(error.message(), QStringLiteral("The firmware image %1 %2").arg(path(), GetParam().refusal));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ImageEntry,
    ::testing::Values(
        EntryCase{"Fifo", Entry::Fifo, "is not a regular file (a folder, a FIFO or a device): it is not read"},
        EntryCase{"Folder", Entry::Folder, "is not a regular file (a folder, a FIFO or a device): it is not read"},
        EntryCase{"LinkToDevZero", Entry::LinkToDevZero,
                  "is not a regular file (a folder, a FIFO or a device): it is not read"},
        EntryCase{"PastTheBound", Entry::PastTheBound, "is larger than 16777216 bytes: it is not read"},
        EntryCase{"AtTheBound", Entry::AtTheBound, nullptr},
        EntryCase{"LinkToAnImage", Entry::LinkToAnImage, nullptr}),
    CaseName());

} // namespace
