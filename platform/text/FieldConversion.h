#pragma once

#include "TextFormat.h"

#include <QStringView>

#include <optional>

namespace text {

// Conversions of the fixed-position fields of tester replies. Each reads the field up to its
// first NUL character (but HexToUInt); std::nullopt means the field does not read as a number.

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

// Unsigned hexadecimal digits (either case), at least one, nothing else; unlike the reply
// fields above, a NUL does not end the digits and makes the conversion fail.
std::optional<quint32> HexToUInt(QStringView digits);

} // namespace text
