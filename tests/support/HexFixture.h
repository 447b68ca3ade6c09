#pragma once

// Intel HEX images for the tests and benchmarks of the flasher and of the installed programs, written the way the tester's
// firmware build writes them: 16-byte data records, a type 04 record at each 64 KiB step,
// correct checksums, an end record.

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace korlune::fixture {

inline QString hexRecord(quint8 type, quint16 address, const std::vector<quint8>& data)
{
    QString line = QStringLiteral(":%1%2%3")
                       .arg(data.size(), 2, 16, QLatin1Char('0'))
                       .arg(address, 4, 16, QLatin1Char('0'))
                       .arg(type, 2, 16, QLatin1Char('0'));
    quint32 sum = quint32(data.size()) + (address >> 8) + (address & 0xFF) + type;
    for (quint8 byte : data) {
        line += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
        sum += byte;
    }
    line += QStringLiteral("%1").arg((0x100 - (sum & 0xFF)) & 0xFF, 2, 16, QLatin1Char('0'));
    return line.toUpper();
}

inline QString dataRecord(quint16 address, const std::vector<quint8>& data)
{
    return hexRecord(0x00, address, data);
}

inline QString upperAddressRecord(quint16 upper)
{
    return hexRecord(0x04, 0, {quint8(upper >> 8), quint8(upper)});
}

inline QString endRecord()
{
    return hexRecord(0x01, 0, {});
}

// The lines of a file whose data records hold `raw` from byte address `base` on.
inline QStringList hexLines(const std::vector<quint8>& raw, quint32 base = 0, int bytesPerRecord = 16)
{
    QStringList lines;
    qint64 upper = -1;
    for (size_t at = 0; at < raw.size(); at += size_t(bytesPerRecord)) {
        const quint32 address = base + quint32(at);
        if (qint64(address >> 16) != upper) {
            upper = address >> 16;
            lines << upperAddressRecord(quint16(upper));
        }
        const size_t end = std::min(raw.size(), at + size_t(bytesPerRecord));
        lines << dataRecord(quint16(address), std::vector<quint8>(raw.begin() + qsizetype(at), raw.begin() + qsizetype(end)));
    }
    return lines;
}

// A file of these records and an end record, each line ended by CR LF.
inline QString hexFile(QStringList records)
{
    return (records << endRecord()).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

inline QString hexImage(const std::vector<quint8>& raw)
{
    return hexFile(hexLines(raw));
}

// A firmware image of `bytes` bytes: distinct words, each with its fourth (phantom) byte 0.
inline std::vector<quint8> firmwareBytes(size_t bytes)
{
    std::vector<quint8> raw(bytes);
    quint32 state = 0x12345678;
    for (size_t i = 0; i < bytes; ++i) {
        state = state * 1664525u + 1013904223u;
        raw[i] = (i % 4 == 3) ? 0 : quint8(state >> 24);
    }
    return raw;
}

inline bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(text.toLatin1()) == text.toLatin1().size();
}

} // namespace korlune::fixture
