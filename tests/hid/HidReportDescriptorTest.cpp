#include "CaseName.h"
#include "hid/HidReportDescriptor.h"

#include <gtest/gtest.h>

namespace {

struct DescriptorCase {
    const char* name;
    const char* hex; // the descriptor bytes
    bool numbered;
    quint16 input;
    quint16 output;
};

// A vendor-defined interface with 64-byte input and output reports, as the tester has.
#define VENDOR_64 "06 00 FF 09 01 A1 01 15 00 26 FF 00 75 08 95 40 09 01 81 02 09 01 91 02 C0"

const DescriptorCase kCases[] = {
    // name                  descriptor                                                      ids    in   out
    {"vendor64",            VENDOR_64,                                                       false, 65,  65},
    // A mouse: three buttons and padding, X and Y; no output items.
    {"noOutputItems",       "05 01 09 02 A1 01 09 01 A1 00 05 09 19 01 29 03 15 00 25 01 95 03 75 01 81 02"
                            " 95 01 75 05 81 03 05 01 09 30 09 31 15 81 25 7F 75 08 95 02 81 06 C0 C0",
                                                                                             false, 4,   65},
    // A keyboard with report id 1: 8 input bytes; 5 LED bits and 3 padding bits out.
    {"numberedKeyboard",    "05 01 09 06 A1 01 85 01 75 08 95 08 81 02 75 01 95 05 91 02 75 03 95 01 91 03 C0",
                                                                                             true,  9,   2},
    // Two numbered output reports: the longest counts.
    {"longestReportCounts", "85 01 75 08 95 02 91 02 85 02 75 08 95 07 91 02",              true,  65,  8},
    // Push keeps size and count, Pop brings them back for the second output item.
    {"pushPop",             "75 08 95 10 A4 75 10 95 01 81 02 B4 91 02 91 02",              false, 3,   33},
    // A long item (FE, size 2, tag, 2 bytes) carries nothing that counts.
    {"longItemSkipped",     "FE 02 10 AA BB " VENDOR_64,                                     false, 65,  65},
    {"cutShortItem",        "75 08 95 40 91 02 26 FF",                                       false, 65,  65},
    {"popWithoutPush",      "75 08 95 08 B4 91 02",                                          false, 65,  65},
    {"reportIdZero",        "85 00 75 08 95 08 91 02",                                       false, 65,  65},
    {"empty",               "",                                                              false, 65,  65},
};

void PrintTo(const DescriptorCase& c, std::ostream* os)
{
    *os << c.name;
}

class HidReportDescriptorTest : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(HidReportDescriptorTest, AnnouncesTheReportLengths)
{
    const DescriptorCase& c = GetParam();
    const hid::HidReportLayout layout = hid::HidReportDescriptor::parse(QByteArray::fromHex(c.hex));
    EXPECT_EQ(layout.numberedReports, c.numbered);
    EXPECT_EQ(layout.inputReportLength, c.input);
    EXPECT_EQ(layout.outputReportLength, c.output);
}

INSTANTIATE_TEST_SUITE_P(Descriptors, HidReportDescriptorTest, ::testing::ValuesIn(kCases),
                         CaseName());

TEST(HidReportDescriptor, HugeCountsStayWithinTheCapabilities)
{
    // Report size and count of 2^32 - 1 each: two such items overflow a 64-bit sum.
    const QByteArray d = QByteArray::fromHex("77 FF FF FF FF 97 FF FF FF FF 91 02 91 02");
    EXPECT_EQ(hid::HidReportDescriptor::parse(d).outputReportLength, 0xFFFF);
}

} // namespace
