#pragma once

#include "text/TextFormat.h"

#include <QLatin1StringView>
#include <QStringView>

#include <array>
#include <optional>

namespace text {

// Conversions of the fixed-position fields of tester replies. Each reads the field up to its
// first NUL character (but HexToUInt); std::nullopt means the field does not read as a number.

// `field` as far as its first NUL: the bytes after it are padding.
QStringView untilNul(QStringView field);

// Whole number with the full integer rules: leading blanks, a sign, decimal digits, or a
// hexadecimal number after "$", "x" or "0x" (x in either case). Nothing may follow.
std::optional<qint32> ToInt(QStringView field);

// Signed decimal integer: leading blanks, a sign, decimal digits. Nothing may follow.
std::optional<qint32> ToDecimalInt(QStringView field);

// Floating-point number under `settings`: leading and trailing blanks, a sign, digits, one
// decimal separator and an exponent. Any other character (a point under a decimal comma)
// makes it fail.
std::optional<long double> ToFloat(QStringView field, const FormatSettings& settings);
std::optional<long double> ToFloat(QStringView field);

// The value of each byte as a hex digit (either case), -1 for any other byte; a table, as the
// digits of a file are as good as random to a branch.
inline constexpr std::array<qint8, 256> kHexDigitValues = [] {
    std::array<qint8, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 10; ++i)
        table[std::size_t('0' + i)] = qint8(i);
    for (int i = 0; i < 6; ++i) {
        table[std::size_t('a' + i)] = qint8(10 + i);
        table[std::size_t('A' + i)] = qint8(10 + i);
    }
    return table;
}();

constexpr int hexDigitValue(char c)
{
    return kHexDigitValues[static_cast<unsigned char>(c)];
}

// Unsigned hexadecimal digits (either case), at least one, nothing else, read from the bytes
// of a file (one character per byte); unlike the reply fields above, a NUL does not end the
// digits and makes the conversion fail. Inline: a firmware image holds hundreds of thousands
// of them.
inline std::optional<quint32> HexToUInt(QLatin1StringView digits)
{
    // Eight digits at most, so the value always fits.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    quint32 value = 0;
    for (const char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | quint32(digit);
    }
    return value;
}

} // namespace text
