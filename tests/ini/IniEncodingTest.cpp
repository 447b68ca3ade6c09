/*
 * Checks the encoding layer on its own: detect chooses an Encoding from raw bytes, mark gives the
 * bytes that lead a file in that encoding, decode turns the bytes after the mark into text, and
 * encode turns text back, giving no value when the encoding cannot hold a character. Each decode
 * case runs the whole round trip, so detection, mark, decoding and encoding must agree byte for
 * byte. Two plain tests cover every single byte in Windows-1252 and a text that encoding cannot
 * hold.
 */
#include "ini/IniEncoding.h"

#include "CaseName.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using ini::Encoding;

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    Encoding encoding;
    QString text;
};

const DecodeCase decodeCases[] = {
    {"Empty", "", Encoding::Utf8, ""},
    {"Ascii", "[S]\r\n", Encoding::Utf8, "[S]\r\n"},
    {"Utf8", "M\xC3\xBCller", Encoding::Utf8, QString::fromUtf8("Müller")},
    {"Utf8WithMark", "\xEF\xBB\xBFM\xC3\xBCller", Encoding::Utf8Bom, QString::fromUtf8("Müller")},
    {"SecondMarkIsText", "\xEF\xBB\xBF\xEF\xBB\xBF", Encoding::Utf8Bom, QString(QChar(0xFEFF))},
    {"Utf16LeWithMark", QByteArray("\xFF\xFE\x41\x01\xF3\x00", 6), Encoding::Utf16LeBom, QString::fromUtf8("Łó")},
    {"NotUtf8IsWindows1252", "M\xFCller \x80", Encoding::Windows1252, QString::fromUtf8("Müller €")},
    {"CutUtf8SequenceIsWindows1252", "ab\xC3", Encoding::Windows1252, QString::fromUtf8("abÃ")},
    {"Windows1252HighRange", "\x8A\x9F\x81", Encoding::Windows1252, QString::fromUtf8("ŠŸ\u0081")},
};

class IniDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(IniDecode, ChoosesTheEncodingAndGivesTheBytesBack)
{
    const Encoding encoding = ini::detect(GetParam().bytes);
    EXPECT_EQ(encoding, GetParam().encoding);
    // The Empty case can only pass if mark(Utf8) is empty, since an empty byte array starts with
    // nothing else.
    const QByteArray mark = ini::mark(encoding).toByteArray();
    ASSERT_TRUE(GetParam().bytes.startsWith(mark));
    const QString text = ini::decode(QByteArrayView(GetParam().bytes).sliced(mark.size()), encoding);
    EXPECT_EQ(text, GetParam().text);
    // value_or turns a refused encode into a visible mismatch instead of reading an empty
    // optional.
    EXPECT_EQ(mark + ini::encode(text, encoding).value_or("<none>"), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniDecode, ::testing::ValuesIn(decodeCases),
                         CaseName());

TEST(IniEncoding, EveryWindows1252ByteComesBackUnchanged)
{
    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.append(char(byte));
    // ASSERT because the decode below assumes Windows-1252; a lone high byte makes the run invalid
    // UTF-8.
    ASSERT_EQ(ini::detect(bytes), Encoding::Windows1252);
    const QString text = ini::decode(bytes, Encoding::Windows1252);
    // One character per byte: bytes without a Windows-1252 character, such as 0x81 in the
    // HighRange case, must still give a character and not be dropped.
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(ini::encode(text, Encoding::Windows1252), bytes);
}

TEST(IniEncoding, Windows1252CannotHoldEveryCharacter)
{
    // The optional is empty because the first character has no Windows-1252 byte.
    EXPECT_FALSE(ini::encode(QString::fromUtf8("Łódź"), Encoding::Windows1252));
    EXPECT_EQ(ini::encode(QString::fromUtf8("Łódź"), Encoding::Utf8), QByteArray("\xC5\x81\xC3\xB3" "d\xC5\xBA"));
}

} // namespace
