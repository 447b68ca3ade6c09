/*
 * Checks that formatMark shows a value with at most three decimals, rounded half away from zero,
 * with thousands grouped. When the decimal and thousands separators given are the same character,
 * grouping uses a point beside a decimal comma and a comma beside a decimal point.
 */
#include "chart/BarChart.h"

#include <gtest/gtest.h>

namespace {

struct MarkCase {
    double value;
    const char* expected;
};

// "#,##0.###" under a decimal comma and a point between thousands.
const MarkCase kMarks[] = {
    {0, "0"},
    {12.3, "12,3"},
    {12, "12"},
    {0.5, "0,5"},
    {10.25, "10,25"},
    {999.9995, "1.000"},        // the carry reaches a new group
    {1234.5, "1.234,5"},
    {1234567.8915, "1.234.567,892"},
    {-12.3, "-12,3"},
    {-1234.5, "-1.234,5"},
    {0.0005, "0,001"},          // halves away from zero
    {-0.0005, "-0,001"},
    {0.0004999, "0"},
    {-0.0004, "0"},             // no sign on a value shown as zero
    {2.0015, "2,002"},
};

TEST(FormatMark, FollowsThePattern)
{
    // Decimal comma, thousands point, as in the table's comment.
    const text::FormatSettings settings{QLatin1Char(','), QLatin1Char('.')};
    for (const MarkCase& c : kMarks)
        EXPECT_EQ(chart::BarChart::formatMark(c.value, settings), QString::fromLatin1(c.expected)) << c.value;
}

// The last four cases give one character for both separators; each keeps its decimal separator and
// switches only the grouping.
TEST(FormatMark, UsesTheGivenSeparatorsUnlessTheyAreOne)
{
    const struct {
        char decimal;
        char thousands;
        double value;
        const char* expected;
    } cases[] = {
        {',', ' ', 1234567.5, "1 234 567,5"},
        {'.', ',', 1234.5,    "1,234.5"},
        {',', ',', 1350,      "1.350"},         // not 1,350 beside 12,3
        {',', ',', 1234567.5, "1.234.567,5"},
        {',', ',', 12.3,      "12,3"},
        {'.', '.', 1234.5,    "1,234.5"},
    };
    for (const auto& c : cases) {
        const text::FormatSettings settings{QLatin1Char(c.decimal), QLatin1Char(c.thousands)};
        EXPECT_EQ(chart::BarChart::formatMark(c.value, settings), QString::fromLatin1(c.expected))
            << c.value << " with '" << c.decimal << "' and '" << c.thousands << "'";
    }
}

} // namespace
