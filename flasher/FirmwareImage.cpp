#include "FirmwareImage.h"

#include "file/FileBounds.h"
#include "file/ProgramFiles.h"
#include "file/RegularFile.h"
#include "text/FieldConversion.h"

#include <QDir>

#include <algorithm>

namespace korlune {

namespace {

using Kind = FirmwareImageError::Kind;

constexpr int kMinimumLineLength = 9; // start code, count, address and type
// Record types: data, end of file, extended linear address; 02, 03 and 05 are ignored.
constexpr quint32 kDataRecord = 0x00;
constexpr quint32 kEndRecord = 0x01;
constexpr quint32 kUpperAddressRecord = 0x04;
constexpr quint32 kLastRecordType = 0x05;
constexpr quint8 kJumpToBootloader[6] = {0x00, 0x40, 0x04, 0x05, 0x00, 0x00}; // goto 0x54000

QString hex8(quint32 value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

// A type "00" record below the boundary, as pass 1 found it.
struct DataRecord {
    QLatin1StringView line;
    int lineNumber = 0;
    quint32 address = 0;
    quint32 count = 0;
    bool beforeEnd = false; // pass 2 stores only records before the first end record
};

// A control character of the file (a NUL, an escape, a C1 control read as Latin-1) as \xNN:
// a NUL would end the text, others would break or hide it.
QString visibleControls(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            shown += QStringLiteral("\\x") + QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

[[noreturn]] void conversionError(int lineNumber, const QString& what)
{
    throw FirmwareImageError(Kind::Conversion,
                             QStringLiteral("Firmware image line %1: %2").arg(lineNumber).arg(what));
}

[[noreturn]] void refuse(const QString& why)
{
    throw FirmwareImageError(Kind::Refused,
                             QStringLiteral("Firmware image refused, the tester was not changed: %1").arg(why));
}

quint32 hexField(QLatin1StringView digits, int lineNumber, const char* field)
{
    const auto value = text::HexToUInt(digits);
    if (!value)
        conversionError(lineNumber, QStringLiteral("the %1 \"%2\" is not hex digits")
                                        .arg(QLatin1String(field), digits.toString()));
    return *value;
}

// The image may be a link to a regular file; a FIFO, a device or a folder is never read, so
// the window never waits on the file and never takes more than the bound.
QByteArray readImage(const QString& path)
{
    using ReadKind = files::FileReadError::Kind;
    const QString shown = QDir::toNativeSeparators(path);
    try {
        return files::readRegularFile(path, files::FirmwareImageMaxBytes, files::Links::Follow);
    } catch (const files::FileReadError& error) {
        switch (error.kind()) {
        case ReadKind::Missing:
            throw FirmwareImageError(Kind::Input, QStringLiteral("The firmware image %1 was not found").arg(shown));
        case ReadKind::NotRegular:
            throw FirmwareImageError(Kind::Input,
                                     QStringLiteral("The firmware image %1 is not a regular file (a folder, a FIFO "
                                                    "or a device): it is not read")
                                         .arg(shown));
        case ReadKind::TooLarge:
            throw FirmwareImageError(Kind::Input, QStringLiteral("The firmware image %1 is larger than %2 bytes: it "
                                                                 "is not read")
                                                      .arg(shown)
                                                      .arg(files::FirmwareImageMaxBytes));
        case ReadKind::Unreadable:
            break;
        }
        throw FirmwareImageError(Kind::Input, QStringLiteral("The firmware image cannot be read: ") + error.message());
    }
}

// The next line of `text` from `start` on, without its line end; `start` moves past it. A line
// ends at LF, at CR LF or at a lone CR, so an image keeps its lines whichever system wrote it.
QLatin1StringView nextLine(QLatin1StringView text, qsizetype& start)
{
    const char* const data = text.data();
    qsizetype end = start;
    while (end < text.size() && data[end] != '\n' && data[end] != '\r')
        ++end;
    const QLatin1StringView line = text.sliced(start, end - start);
    start = end;
    if (start < text.size() && data[start++] == '\r' && start < text.size() && data[start] == '\n')
        ++start;
    return line;
}

// Pass 1: every line of the file; the end record does not stop it. The count, the address and
// the type of every line that is cut are converted, and the upper half of each type "04"
// record, so a line that is not a record is refused here, before anything is erased. Returns
// the byte total.
quint64 countRecords(QLatin1StringView text, std::vector<DataRecord>& records)
{
    quint32 upper = 0;
    quint64 total = 0;
    bool endSeen = false;
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        const QLatin1StringView line = nextLine(text, start);
        ++lineNumber;
        if (line.size() < kMinimumLineLength)
            continue;
        const quint32 count = hexField(line.sliced(1, 2), lineNumber, "byte count");
        const quint32 address = hexField(line.sliced(3, 4), lineNumber, "address");
        // A type outside 00 to 05 may be a damaged data record: taking it as ignored would
        // flash an image with bytes missing.
        const QLatin1StringView typeField = line.sliced(7, 2);
        const quint32 type = hexField(typeField, lineNumber, "record type");
        if (type > kLastRecordType)
            conversionError(lineNumber, QStringLiteral("the record type \"%1\" is not one of 00 to 05")
                                            .arg(typeField.toString()));
        if (type == kUpperAddressRecord) {
            upper = hexField(line.mid(9, 4), lineNumber, "upper half of the address");
        } else if (type == kEndRecord) {
            endSeen = true;
        } else if (type == kDataRecord) {
            // The upper half's digits followed by the address field's four.
            const quint32 byteAddress = upper << 16 | address;
            if (byteAddress >= FirmwareImage::Boundary)
                continue;
            // Pass 2 stores the records before the end record: a count beyond its line's data
            // is that line's error, found before the coverage is looked at.
            const qsizetype dataCharacters = std::max<qsizetype>(0, line.size() - 11);
            if (!endSeen && qsizetype(2 * count) > dataCharacters)
                conversionError(lineNumber,
                                QStringLiteral("the byte count %1 needs %2 data characters, the line has %3")
                                    .arg(count)
                                    .arg(2 * count)
                                    .arg(dataCharacters));
            total += count;
            records.push_back({line, lineNumber, byteAddress, count, !endSeen});
        }
    }
    return total;
}

// The three properties every stored byte relies on, plus the bootloader region.
void checkCoverage(std::vector<DataRecord> records, quint64 total)
{
    if (total == 0)
        refuse(QStringLiteral("it holds no data below byte address %1").arg(hex8(FirmwareImage::Boundary)));
    std::sort(records.begin(), records.end(),
              [](const DataRecord& a, const DataRecord& b) { return a.address < b.address; });
    quint64 expected = 0;
    for (const DataRecord& r : records) {
        if (r.count == 0)
            continue;
        if (r.address > expected)
            refuse(QStringLiteral("its data has a gap at byte address %1 (before line %2)")
                       .arg(hex8(quint32(expected))).arg(r.lineNumber));
        if (r.address < expected)
            refuse(QStringLiteral("its data overlaps at byte address %1 (line %2)")
                       .arg(hex8(r.address)).arg(r.lineNumber));
        expected = quint64(r.address) + r.count;
    }
    if (total > FirmwareImage::Boundary)
        refuse(QStringLiteral("its data runs past byte address %1 into the bootloader region")
                   .arg(hex8(FirmwareImage::Boundary)));
    if (total % 4 != 0)
        refuse(QStringLiteral("its %1 data bytes are not whole instruction words of 4 bytes").arg(total));
    if (total < 8)
        refuse(QStringLiteral("its %1 data bytes are fewer than two instruction words (8 bytes)").arg(total));
}

// Pass 2: the records before the first end record, into `raw` (counts and coverage checked,
// so every byte falls inside it and inside its line).
void storeRecords(const std::vector<DataRecord>& records, std::vector<quint8>& raw)
{
    for (const DataRecord& r : records) {
        if (!r.beforeEnd)
            break;
        for (quint32 i = 0; i < r.count; ++i)
            raw[r.address + i] = quint8(hexField(r.line.sliced(9 + 2 * i, 2), r.lineNumber, "data byte"));
    }
}

} // namespace

FirmwareImageError::FirmwareImageError(Kind kind, const QString& message)
    : std::runtime_error(visibleControls(message).toStdString()), kind_(kind)
{
}

QString FirmwareImage::imagePath(const QString& folder)
{
    const QDir dir(folder);
    const QString name = files::FirmwareImageName;
    // Every kind of entry counts, so a FIFO or a folder of that name is refused by the read,
    // not passed over for another spelling.
    QStringList spellings;
    for (const QString& entry :
         dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            spellings << entry;
    // The main program writes one spelling and a user may have copied another: which of them
    // is the current image cannot be told.
    if (spellings.size() > 1)
        throw FirmwareImageError(Kind::Input, QStringLiteral("The folder %1 holds the firmware image under more than "
                                                             "one spelling of its name: %2. The tester was not "
                                                             "changed; keep only the current file and start the "
                                                             "updater again")
                                                  .arg(QDir::toNativeSeparators(folder),
                                                       spellings.join(QStringLiteral(", "))));
    return dir.filePath(spellings.isEmpty() ? name : spellings.front());
}

FirmwareImage FirmwareImage::load(const QString& path, const Log& log)
{
    const auto logLine = [&log](const QString& line) {
        if (log)
            log(line);
    };
    logLine(QStringLiteral("Cargando fichero"));
    // The file is cut at character positions, one character per byte.
    const QByteArray bytes = readImage(path);

    std::vector<DataRecord> records;
    const quint64 total = countRecords(QLatin1StringView(bytes), records);
    logLine(QStringLiteral("Fichero cargado"));
    logLine(QStringLiteral("TotalBytesRead = %1 - %2").arg(total).arg(hex8(quint32(total))));
    checkCoverage(records, total);

    FirmwareImage image;
    image.raw_.assign(total, 0);
    storeRecords(records, image.raw_);

    const quint64 words = total / 4;
    const quint64 packedLength = (words * 3 + BlockSize - 1) / BlockSize * BlockSize;
    image.packed_.assign(packedLength, 0xFF);
    for (quint64 k = 0; k < words; ++k)
        std::copy_n(image.raw_.begin() + 4 * k, 3, image.packed_.begin() + 3 * k);
    std::copy(std::begin(kJumpToBootloader), std::end(kJumpToBootloader), image.packed_.begin());
    return image;
}

} // namespace korlune
