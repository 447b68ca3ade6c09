#include "IniEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace ini {
namespace {

const QByteArray utf8Mark("\xEF\xBB\xBF", 3);
const QByteArray utf16LeMark("\xFF\xFE", 2);

// Windows-1252 bytes 0x80..0x9F; the unassigned ones keep their own code, as Windows maps them.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

QString decodeWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(byte >= 0x80 && byte < 0xA0 ? QChar(cp1252High[byte - 0x80]) : QChar(byte));
    }
    return text;
}

std::optional<QByteArray> encodeWindows1252(const QString& text)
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

// A mark at the start is text here: the caller has taken its own mark off.
QString decodeAs(QStringConverter::Encoding encoding, QByteArrayView bytes, bool& valid)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    valid = !decoder.hasError();
    return text;
}

} // namespace

DecodedText decode(const QByteArray& bytes)
{
    bool valid = true;
    if (bytes.startsWith(utf16LeMark))
        return {decodeAs(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(utf16LeMark.size()), valid), Encoding::Utf16LeBom};
    if (bytes.startsWith(utf8Mark))
        return {decodeAs(QStringConverter::Utf8, QByteArrayView(bytes).sliced(utf8Mark.size()), valid), Encoding::Utf8Bom};
    QString text = decodeAs(QStringConverter::Utf8, bytes, valid);
    if (valid)
        return {text, Encoding::Utf8};
    return {decodeWindows1252(bytes), Encoding::Windows1252};
}

std::optional<QByteArray> encode(const QString& text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8Bom:
        return utf8Mark + text.toUtf8();
    case Encoding::Utf16LeBom: {
        QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::Stateless);
        return utf16LeMark + QByteArray(encoder.encode(text));
    }
    case Encoding::Windows1252:
        return encodeWindows1252(text);
    }
    return std::nullopt;
}

} // namespace ini
