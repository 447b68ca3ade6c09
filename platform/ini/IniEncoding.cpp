/*
 * Converts between file bytes and text for the four settings-file encodings. detect picks an
 * encoding from a leading mark, or else from whether the whole input is valid UTF-8, falling back
 * to Windows-1252. mark, unitSize and isAsciiAt give callers the byte-level facts they need to
 * split lines and find ASCII characters without decoding. decode and encode hand the UTF encodings
 * to Qt converters and handle Windows-1252 by hand through the table of its 0x80..0x9F range.
 */
#include "ini/IniEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace ini {
namespace {

constexpr QByteArrayView utf8Mark("\xEF\xBB\xBF", 3);
constexpr QByteArrayView utf16LeMark("\xFF\xFE", 2);

// Windows-1252 bytes 0x80..0x9F; the unassigned ones keep their own code, as Windows maps them.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

// Each byte gives exactly one character; a byte outside 0x80..0x9F is its own code point, so 0xE9
// becomes U+00E9.
QString decodeWindows1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(byte >= 0x80 && byte < 0xA0 ? QChar(cp1252High[byte - 0x80]) : QChar(byte));
    }
    return text;
}

// Codes below 0x80 and from 0xA0 to 0xFF are their own byte, and others are searched for in the
// table. Any character found in neither place makes the whole text unencodable.
std::optional<QByteArray> encodeWindows1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            bytes.append(static_cast<char>(code));
            continue;
        }
        int index = 0;
        while (index < int(cp1252High.size()) && cp1252High[index] != code)
            ++index;
        if (index == int(cp1252High.size()))
            return std::nullopt;
        bytes.append(static_cast<char>(0x80 + index));
    }
    return bytes;
}

QStringDecoder decoderFor(QStringConverter::Encoding encoding)
{
    // ConvertInitialBom keeps a mark at the start of the bytes as a character instead of dropping
    // it. Stateless lets each line decode on its own.
    return QStringDecoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder = decoderFor(QStringConverter::Utf8);
    // The decoder converts when its result is taken, and only then knows of an error.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

Encoding detect(QByteArrayView bytes)
{
    if (bytes.startsWith(utf16LeMark))
        return Encoding::Utf16LeBom;
    if (bytes.startsWith(utf8Mark))
        return Encoding::Utf8Bom;
    // Without a mark, a single invalid UTF-8 sequence anywhere makes the whole input Windows-1252.
    return isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1252;
}

QByteArrayView mark(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8Bom:
        return utf8Mark;
    case Encoding::Utf16LeBom:
        return utf16LeMark;
    case Encoding::Utf8:
    case Encoding::Windows1252:
        break;
    }
    return {};
}

qsizetype unitSize(Encoding encoding)
{
    // UTF-16LE is scanned in two-byte units and the others byte by byte.
    return encoding == Encoding::Utf16LeBom ? 2 : 1;
}

bool isAsciiAt(QByteArrayView bytes, qsizetype at, char c, Encoding encoding)
{
    // In UTF-16LE an ASCII character is its byte followed by a zero byte. A unit cut short at the
    // end of the bytes never matches.
    if (at < 0 || at + unitSize(encoding) > bytes.size() || bytes[at] != c)
        return false;
    return encoding != Encoding::Utf16LeBom || bytes[at + 1] == '\0';
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        return decoderFor(QStringConverter::Utf8).decode(bytes);
    case Encoding::Utf16LeBom:
        return decoderFor(QStringConverter::Utf16LE).decode(bytes);
    case Encoding::Windows1252:
        break;
    }
    return decodeWindows1252(bytes);
}

std::optional<QByteArray> encode(QStringView text, Encoding encoding)
{
    // The UTF encodings always produce bytes; only Windows-1252 can give nullopt.
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        return text.toUtf8();
    case Encoding::Utf16LeBom:
        return QByteArray(QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::Stateless).encode(text));
    case Encoding::Windows1252:
        break;
    }
    return encodeWindows1252(text);
}

} // namespace ini
