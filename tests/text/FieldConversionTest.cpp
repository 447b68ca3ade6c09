/*
 * Checks the reply-field converters with tables of raw fields and the optional result expected,
 * std::nullopt meaning the field is refused. ToInt takes decimal or hexadecimal integers with a
 * '$', 'x' or '0x' prefix, and ToDecimalInt only decimal ones. ToFloat takes decimals with the
 * separator from the given settings or from the program format, and HexToUInt bare hex digits.
 * Fields are built at their exact byte length, so NUL padding is part of the input.
 */
#include "text/FieldConversion.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The first character is the decimal separator and the second the thousands separator; kComma
// reads "12,5" and kPoint "12.5".
const text::FormatSettings kComma{QLatin1Char(','), QLatin1Char('.')};
const text::FormatSettings kPoint{QLatin1Char('.'), QLatin1Char(',')};

// Reply fields are byte texts that may carry NUL padding, so cases give their length.
template <std::size_t N>
QString field(const char (&bytes)[N])
{
    // N - 1 drops the literal's terminating NUL but keeps embedded ones, so field("25\0\0") is
    // four characters long.
    return QString::fromLatin1(bytes, N - 1);
}

struct IntCase {
    QString field;
    // std::nullopt when the field is refused.
    std::optional<qint32> expected;
};

TEST(ToInt, FollowsTheIntegerRules)
{
    // Leading spaces and one sign are allowed, trailing spaces are not; hex needs a prefix, so
    // "1F" is refused. The range is qint32, so 2147483648 and $80000000 are refused while
    // -2147483648 reads.
    const IntCase cases[] = {
        {field("0025"),        25},
        {field("0000"),        0},
        {field("25\0\0"),      25},
        {field("2\0005"),      2},     // the first NUL ends the field
        {field("  12"),        12},
        {field("-12"),         -12},
        {field("+12"),         12},
        {field(" -0012"),      -12},
        {field("$1F"),         31},
        {field("x1f"),         31},
        {field("X1F"),         31},
        {field("0x10"),        16},
        {field("0X10"),        16},
        {field("-$10"),        -16},
        {field("2147483647"),  2147483647},
        {field("-2147483648"), -2147483647 - 1},
        {field("$7FFFFFFF"),   2147483647},
        {field("2147483648"),  std::nullopt},
        {field("-2147483649"), std::nullopt},
        {field("$80000000"),   std::nullopt},
        {field("99999999999999999999"), std::nullopt},
        {field(""),            std::nullopt},
        {field("\0\0\0\0"),    std::nullopt},
        {field("   "),         std::nullopt},
        {field("12 "),         std::nullopt},
        {field("1 2"),         std::nullopt},
        {field("- 12"),        std::nullopt},
        {field("-"),           std::nullopt},
        {field("$"),           std::nullopt},
        {field("0x"),          std::nullopt},
        {field("$G"),          std::nullopt},
        {field("1F"),          std::nullopt},
        {field("12,5"),        std::nullopt},
        {field("1e3"),         std::nullopt},
        {field("--1"),         std::nullopt},
        {QStringLiteral("\u0661\u0662"), std::nullopt}, // digits of another script
    };
    // The field goes into the failure message, so a failing row can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(text::ToInt(c.field), c.expected) << c.field.toStdString();
}

TEST(ToDecimalInt, TakesDecimalDigitsOnly)
{
    // Spacing, sign, NUL and range behave as in ToInt, but every hex prefix is refused.
    const IntCase cases[] = {
        {field("0123"),     123},
        {field(" -012"),    -12},
        {field("+7"),       7},
        {field("12\0\0"),   12},
        {field("$1F"),      std::nullopt},
        {field("0x10"),     std::nullopt},
        {field("x1"),       std::nullopt},
        {field("12 "),      std::nullopt},
        {field(""),         std::nullopt},
        {field("2147483648"), std::nullopt},
        {field("-2147483648"), -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::ToDecimalInt(c.field), c.expected) << c.field.toStdString();
}

struct FloatCase {
    QString field;
    // Refers to one of the two file constants, which outlive the table.
    const text::FormatSettings& settings;
    std::optional<long double> expected;
};

TEST(ToFloat, FollowsTheDecimalSeparator)
{
    // Only the decimal separator in force is read, with no thousands separators. Exponents and
    // surrounding spaces are allowed, and a separator may stand at either end, as ",5" and "5,".
    // NAN, INF and out-of-range exponents are refused.
    const FloatCase cases[] = {
        {field("0850"),      kComma, 850.0L},
        {field("12,5"),      kComma, 12.5L},
        {field("12.5"),      kComma, std::nullopt},
        {field("12.5"),      kPoint, 12.5L},
        {field("12,5"),      kPoint, std::nullopt},
        {field("25\0\0"),    kComma, 25.0L},
        {field(" 25 "),      kComma, 25.0L},
        {field("-0,5"),      kComma, -0.5L},
        {field("+3"),        kComma, 3.0L},
        {field(",5"),        kComma, 0.5L},
        {field("5,"),        kComma, 5.0L},
        {field("1,5e2"),     kComma, 150.0L},
        {field("15E-1"),     kComma, 1.5L},
        {field("1e+2"),      kComma, 100.0L},
        {field("1,234,5"),   kComma, std::nullopt},
        {field("1.234,5"),   kComma, std::nullopt}, // no thousands separators
        {field("1 2"),       kComma, std::nullopt},
        {field(","),         kComma, std::nullopt},
        {field("-"),         kComma, std::nullopt},
        {field("1e"),        kComma, std::nullopt},
        {field("1e+"),       kComma, std::nullopt},
        {field("e5"),        kComma, std::nullopt},
        {field("$10"),       kComma, std::nullopt},
        {field("0x10"),      kComma, std::nullopt},
        {field("NAN"),       kComma, std::nullopt},
        {field("INF"),       kComma, std::nullopt},
        {field("1e99999"),   kComma, std::nullopt},
        {field(""),          kComma, std::nullopt},
        {field("    "),      kComma, std::nullopt},
        {field("\0\0\0\0"),  kComma, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::ToFloat(c.field, c.settings), c.expected) << c.field.toStdString();
}

TEST(ToFloat, ReadsTenthsExactlyAsExtended)
{
    // The reading is the nearest extended number to the text, as 15/10 computed in extended.
    EXPECT_EQ(text::ToFloat(field("0,15"), kComma), 15.0L / 100.0L);
    // 12,3 must equal 123/10 computed in long double, not a double's 12.3 widened.
    EXPECT_EQ(text::ToFloat(field("12,3"), kComma), 123.0L / 10.0L);
}

TEST(ToFloat, DefaultUsesProgramFormat)
{
    // The program format is shared, so the test saves it and restores it at the end.
    text::FormatSettings& program = text::programFormat();
    const text::FormatSettings saved = program;
    program.decimalSeparator = QLatin1Char(',');
    EXPECT_EQ(text::ToFloat(field("12,5")), 12.5L);
    EXPECT_EQ(text::ToFloat(field("12.5")), std::nullopt);
    program = saved;
}

TEST(HexToUInt, TakesOneToEightHexDigits)
{
    // One to eight digits of either case, up to 0xFFFFFFFF; any sign, prefix, space or NUL is
    // refused, and "100000000" is too long.
    const struct {
        QString digits;
        std::optional<quint32> expected;
    } cases[] = {
        {field("0"),         0u},
        {field("10"),        16u},
        {field("aB"),        0xABu},
        {field("0004"),      4u},
        {field("FFFFFFFF"),  0xFFFFFFFFu},
        {field("000A8000"),  0xA8000u},
        {field("1F\0\0"),    std::nullopt},
        {field("100000000"), std::nullopt},
        {field(""),          std::nullopt},
        {field("G1"),        std::nullopt},
        {field(" 1"),        std::nullopt},
        {field("1 "),        std::nullopt},
        {field("$1"),        std::nullopt},
        {field("0x1"),       std::nullopt},
        {field("-1"),        std::nullopt},
        {field(":0"),        std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::HexToUInt(QLatin1StringView(c.digits.toLatin1())), c.expected) << c.digits.toStdString();
}

} // namespace
