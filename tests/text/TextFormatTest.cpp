/*
 * Checks Format, a printf-like formatter taking FormatArg values and FormatSettings, against
 * tables of format texts and expected outputs, and checks GroupThousands. Each FormatCase goes
 * through formatCase, which turns its argument vector into the initializer list Format takes. The
 * tables cover labels, rounding, signs, directive variants and non-numbers; %n groups thousands
 * while %f never does. Mismatched or malformed formats are expected to throw text::FormatError.
 */
#include "CaseName.h"
#include "text/FixedNotation.h"
#include "text/TextFormat.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using text::Format;
using text::FormatArg;
using text::FormatSettings;

// Decimal separator first, thousands separator second.
const FormatSettings kComma{QLatin1Char(','), QLatin1Char('.')};
const FormatSettings kPoint{QLatin1Char('.'), QLatin1Char(',')};
// A regional thousands separator that is the decimal separator in force too.
const FormatSettings kCommaBoth{QLatin1Char(','), QLatin1Char(',')};
// With both marks equal, the %n cases expect grouping with the other mark: a point beside a
// decimal comma, a comma beside a decimal point.
const FormatSettings kPointBoth{QLatin1Char('.'), QLatin1Char('.')};

struct FormatCase {
    const char* name;
    const char* format;
    std::vector<FormatArg> args;
    FormatSettings settings;
    const char* expected;
};

QString formatCase(const FormatCase& c)
{
    // Format takes an initializer list; the cases hold at most two arguments.
    switch (c.args.size()) {
    case 0: return Format(QString::fromUtf8(c.format), {}, c.settings);
    case 1: return Format(QString::fromUtf8(c.format), {c.args[0]}, c.settings);
    default: return Format(QString::fromUtf8(c.format), {c.args[0], c.args[1]}, c.settings);
    }
}

class FormatTable : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, GivesExpectedText)
{
    const FormatCase& c = GetParam();
    // Comparing as std::string lets gtest print both texts when they differ.
    EXPECT_EQ(formatCase(c).toStdString(), c.expected) << "format " << c.format;
}

const long double kFifteenTenths = 15.0L / 10.0L; // 1.5 exactly
const long double kPointFifteen = 15.0L / 100.0L; // a shade above 0.15 in extended precision

// The width is a minimum: 2.5 in %4.1f is padded to " 2,5", while 123.4 stays wider as "123,4".
INSTANTIATE_TEST_SUITE_P(Labels, FormatTable, testing::Values(
    FormatCase{"TenthsPaddedToTheWidth",       "%4.1f Bar",   {2.5L},          kComma, " 2,5 Bar"},
    FormatCase{"TenthsFillingTheWidth",        "%4.1f Max",   {12.3L},         kComma, "12,3 Max"},
    FormatCase{"TenthsWiderThanTheWidth",      "%4.1f Bar",   {123.4L},        kComma, "123,4 Bar"},
    FormatCase{"Thousandths",                  "%4.3f Bar",   {0.5L},          kComma, "0,500 Bar"},
    FormatCase{"NegativeThousandths",          "%4.3f Bar",   {-0.5L},         kComma, "-0,500 Bar"},
    FormatCase{"WholeInThousandths",           "%4.3f Min",   {1.0L},          kComma, "1,000 Min"},
    FormatCase{"PercentPadded",                "%3.0f ",      {96.0L},         kComma, " 96 "},
    FormatCase{"PercentFillingTheWidth",       "%3.0f ",      {100.0L},        kComma, "100 "},
    FormatCase{"WholeFillingTheWidth",         "%4.0f Bar",   {1800.0L},       kComma, "1800 Bar"},
    FormatCase{"WholePadded",                  "%4.0f Bar",   {50.0L},         kComma, "  50 Bar"},
    FormatCase{"Millibar",                     "%4.0f mbar",  {850.0L},        kComma, " 850 mbar"},
    FormatCase{"VersionWithDecimalPoint",      "Version %1.2f", {1.05L},       kPoint, "Version 1.05"},
    FormatCase{"VersionWithDecimalComma",      "Version %1.2f", {1.05L},       kComma, "Version 1,05"},
    FormatCase{"NumberTenths",                 "%4.1n Bar",   {2.5L},          kComma, " 2,5 Bar"},
    FormatCase{"NumberGroupsThousands",        "%4.1n",       {1234.5L},       kComma, "1.234,5"},
    FormatCase{"NumberGroupsNegativeMillions", "%1.0n",       {-1234567.0L},   kComma, "-1.234.567"},
    FormatCase{"NumberBelowAThousand",         "%1.0n",       {123.0L},        kComma, "123"},
    FormatCase{"FixedNeverGroups",             "%4.1f",       {1234.5L},       kComma, "1234,5"},
    FormatCase{"NumberGroupsWithAPointBesideADecimalComma", "%4.1n", {1234.5L}, kCommaBoth, "1.234,5"},
    FormatCase{"NumberGroupsWithACommaBesideADecimalPoint", "%4.1n", {1234.5L}, kPointBoth, "1,234.5"},
    FormatCase{"CylinderAtZero",               "Cylinder # %1u: %4.1n Bar", {qint64(6), 0.0L}, kComma, "Cylinder # 6:  0,0 Bar"},
    FormatCase{"CylinderReading",              "Cylinder # %1u: %4.1n Bar", {qint64(1), 12.3L}, kComma, "Cylinder # 1: 12,3 Bar"},
    FormatCase{"Progress",                     "Progress...[%d%%]", {qint64(57)}, kComma, "Progress...[57%]"},
    FormatCase{"ProgressAtZero",               "Progress...[%d%%]", {qint64(0)},  kComma, "Progress...[0%]"},
    FormatCase{"PercentSignOnly",              "100%%",       {},              kComma, "100%"}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(Rounding, FormatTable, testing::Values(
    FormatCase{"ExtendedPointFifteenUp",             "%1.1f", {kPointFifteen},   kComma, "0,2"},
    FormatCase{"OneAndAHalfUp",                      "%1.0f", {kFifteenTenths},  kComma, "2"},
    FormatCase{"TwoPointTwoFiveUp",                  "%1.1f", {2.25L},           kComma, "2,3"},
    FormatCase{"MinusTwoPointTwoFiveAwayFromZero",   "%1.1f", {-2.25L},          kComma, "-2,3"},
    FormatCase{"PointFiveUp",                        "%1.0f", {0.5L},            kComma, "1"},
    FormatCase{"MinusPointFiveAwayFromZero",         "%1.0f", {-0.5L},           kComma, "-1"},
    FormatCase{"TwoAndAHalfUpNotToEven",             "%1.0f", {2.5L},            kComma, "3"},
    FormatCase{"BelowHalfDown",                      "%1.1f", {2.24L},           kComma, "2,2"},
    FormatCase{"CarryWidensTheNumber",               "%4.1f", {999.96L},         kComma, "1000,0"},
    FormatCase{"CarryAddsAGroup",                    "%1.0n", {999999.5L},       kComma, "1.000.000"},
    FormatCase{"HalfOfTheLastDigitUp",               "%1.2f", {0.005L},          kComma, "0,01"},
    FormatCase{"BelowHalfOfTheLastDigitDown",        "%1.2f", {0.0049L},         kComma, "0,00"},
    FormatCase{"Tiny",                               "%1.1f", {1e-30L},          kComma, "0,0"},
    FormatCase{"Huge",                               "%1.0f", {1e20L},           kComma, "100000000000000000000"},
    // A double's 0.15 lies below 0.15 at 18 digits, so it rounds down.
    FormatCase{"DoublePointFifteenDown",             "%1.1f", {static_cast<long double>(0.15)}, kComma, "0,1"}),
    CaseName());

// A result that rounds to zero drops its minus sign: -0.04 at one decimal prints " 0,0", while
// -0.05 rounds away to "-0,1". For integers the precision pads with zeros after the sign, so -5 in
// %5.3d gives " -005".
INSTANTIATE_TEST_SUITE_P(Signs, FormatTable, testing::Values(
    FormatCase{"NegativeRoundingToZeroLosesTheSign", "%4.1f", {-0.04L},          kComma, " 0,0"},
    FormatCase{"NegativeZero",                       "%4.1f", {-0.0L},           kComma, " 0,0"},
    FormatCase{"NegativeWholeRoundingToZero",        "%3.0f", {-0.4L},           kComma, "  0"},
    FormatCase{"NegativeRoundingAwayKeepsTheSign",   "%4.1f", {-0.05L},          kComma, "-0,1"},
    FormatCase{"NegativeWiderThanTheWidth",          "%4.1f", {-12.5L},          kComma, "-12,5"},
    FormatCase{"NegativeFillingTheWidth",            "%4.1f", {-1.0L},           kComma, "-1,0"},
    FormatCase{"NegativeInteger",                    "%d",    {qint64(-42)},     kComma, "-42"},
    FormatCase{"NegativeIntegerWithPrecision",       "%5.3d", {qint64(-5)},      kComma, " -005"},
    FormatCase{"SmallestInteger",                    "%d",    {std::numeric_limits<qint64>::min()}, kComma, "-9223372036854775808"}),
    CaseName());

// Without a precision %f and %n use two decimals, and %f takes integer arguments too. "-" aligns
// left, %x writes capitals, "%.2s" cuts a string, capital directive letters act as lower case, and
// extra arguments are ignored.
INSTANTIATE_TEST_SUITE_P(Directives, FormatTable, testing::Values(
    FormatCase{"FixedWithoutPrecision",          "%f",      {1.0L},             kComma, "1,00"},
    FormatCase{"NumberWithoutPrecision",         "%n",      {1000.0L},          kComma, "1.000,00"},
    FormatCase{"FixedOfAnInteger",               "%4.1f",   {qint64(3)},        kComma, " 3,0"},
    FormatCase{"FixedOfAnUnsigned",              "%1.1f",   {quint64(7)},       kComma, "7,0"},
    FormatCase{"LeftAligned",                    "%-6.1f|", {2.5L},             kComma, "2,5   |"},
    FormatCase{"IntegersRightAndLeftAligned",    "%4d|%-4d|", {qint64(7), qint64(8)}, kComma, "   7|8   |"},
    FormatCase{"UnsignedPrecisionPadsWithZeros", "%.3u",    {qint64(7)},        kComma, "007"},
    FormatCase{"LargestUnsigned",                "%u",      {std::numeric_limits<quint64>::max()}, kComma, "18446744073709551615"},
    FormatCase{"HexWithPrecision",               "%.8x",    {qint64(0xA8000)},  kComma, "000A8000"},
    FormatCase{"HexInCapitals",                  "%x",      {qint64(255)},      kComma, "FF"},
    FormatCase{"TwoStrings",                     "%s and %s", {QStringLiteral("a"), QStringLiteral("b")}, kComma, "a and b"},
    FormatCase{"StringPadded",                   "[%5s]",   {QStringLiteral("ab")},   kComma, "[   ab]"},
    FormatCase{"StringCut",                      "[%.2s]",  {QStringLiteral("abcd")}, kComma, "[ab]"},
    FormatCase{"CapitalDirectives",              "%D %F",   {qint64(1), 1.5L},  kComma, "1 1,50"},
    FormatCase{"ExtraArgumentIgnored",           "%d",      {qint64(1), qint64(2)}, kComma, "1"},
    FormatCase{"NoDirective",                    "no directive", {},            kComma, "no directive"}),
    CaseName());

// Non-numbers print as NAN or INF, still padded to the width, so minus infinity in %5.1n gives "
// -INF".
INSTANTIATE_TEST_SUITE_P(NotANumber, FormatTable, testing::Values(
    FormatCase{"NaN",              "%4.1f",  {std::numeric_limits<long double>::quiet_NaN()}, kComma, " NAN"},
    FormatCase{"Infinity",         "%1.1f",  {std::numeric_limits<long double>::infinity()},  kComma, "INF"},
    FormatCase{"NegativeInfinity", "%5.1n",  {-std::numeric_limits<long double>::infinity()}, kComma, " -INF"}),
    CaseName());

TEST(Format, NoGroupingWithoutThousandSeparator)
{
    // A null QChar as thousands separator turns grouping off for %n.
    const FormatSettings none{QLatin1Char(','), QChar()};
    EXPECT_EQ(Format(QStringLiteral("%1.1n"), {1234567.0L}, none), QStringLiteral("1234567,0"));
}

TEST(Format, MismatchThrows)
{
    // Each row lacks an argument or gets the wrong type, passes a negative to %u or %x, or has an
    // unknown or unfinished directive, a lone percent sign or an oversized width.
    const struct {
        const char* format;
        std::vector<FormatArg> args;
    } cases[] = {
        {"%4.1f Bar",  {}},
        {"%d and %d",  {qint64(1)}},
        {"%4.1f",      {QStringLiteral("2,5")}},
        {"%d",         {2.5L}},
        {"%s",         {qint64(1)}},
        {"%u",         {qint64(-1)}},
        {"%x",         {qint64(-1)}},
        {"%4.1q",      {2.5L}},
        {"50%",        {qint64(1)}},
        {"%4.",        {2.5L}},
        {"%99999f",    {2.5L}},
    };
    for (const auto& c : cases) {
        // Wrapped in a FormatCase to reuse formatCase; its name and expected text go unused.
        const FormatCase fc{"", c.format, c.args, kComma, ""};
        EXPECT_THROW(formatCase(fc), text::FormatError) << "format " << c.format;
    }
}

TEST(Format, DefaultUsesProgramFormat)
{
    text::FormatSettings& program = text::programFormat();
    const text::FormatSettings saved = program;
    // Expects the point the program format holds when the test starts, which ControllerTest's
    // TearDown also leaves behind.
    EXPECT_EQ(program.decimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(Format(QStringLiteral("Version %1.2f"), {1.05L}), QStringLiteral("Version 1.05"));
    program.decimalSeparator = QLatin1Char(',');
    EXPECT_EQ(Format(QStringLiteral("%4.1f Bar"), {2.5L}), QStringLiteral(" 2,5 Bar"));
    // Restored so later tests see the format they started with.
    program = saved;
}

TEST(GroupThousands, SeparatesFromTheRight)
{
    const struct {
        const char* digits;
        const char* expected;
    } cases[] = {
        {"",        ""},
        {"1",       "1"},
        {"123",     "123"},
        {"1234",    "1 234"},
        {"123456",  "123 456"},
        {"1234567", "1 234 567"},
    };
    // The separator goes in every three digits counted from the right, so "1234567" gives "1 234
    // 567", and an empty string stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(text::GroupThousands(QString::fromLatin1(c.digits), QLatin1Char(' ')),
                  QString::fromLatin1(c.expected));
}

} // namespace
