// Commands and the reading of replies: kinds, fields, NUL padding and malformed fields.
#include "tester/Protocol.h"

#include "RecordingView.h"
#include "text/TextFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string_view>

using namespace std::string_view_literals;

namespace {

// A reply as the tester sends it: the text, then NULs up to 64 bytes.
QByteArray report(std::string_view text)
{
    // Built from the string_view's size, so an embedded NUL such as the one in "12\0" is kept
    // rather than ending the text.
    QByteArray bytes(text.data(), qsizetype(text.size()));
    // Every case text is under 64 bytes, so the result is 64 bytes with NUL padding, as the tester
    // sends it.
    bytes.append(64 - bytes.size(), '\0');
    return bytes;
}

QString numbers(const QList<double>& values)
{
    QStringList texts;
    for (const double value : values)
        texts << QString::number(value);
    return texts.join(QLatin1Char(' '));
}

// Shows NULs as dots so the padding appears in expected strings: "12\0" reads as "12.".
QString visible(QString text)
{
    return text.replace(QChar(0), QLatin1Char('.'));
}

// The content of a reply in one line.
QString describe(const tester::Reply& reply)
{
    using namespace tester;
    // One branch per content type of the reply variant. Any type not listed reads "other", which
    // is what unknown codes and short or foreign texts expect.
    return std::visit(
        [](const auto& content) -> QString {
            using Content = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<Content, VersionReply>)
                return QStringLiteral("version %1 %2 [%3|%4]")
                    .arg(content.firmware)
                    .arg(content.logo)
                    .arg(visible(content.firmwareText), visible(content.logoText));
            else if constexpr (std::is_same_v<Content, LogoReply>)
                return QStringLiteral("logo %1 [%2]").arg(content.logo).arg(visible(content.logoText));
            else if constexpr (std::is_same_v<Content, FunctionReply>)
                return QStringLiteral("function ") + visible(content.code);
            else if constexpr (std::is_same_v<Content, LiveValueReply>)
                return QStringLiteral("live %1 %2").arg(content.row->codeText()).arg(double(content.number));
            else if constexpr (std::is_same_v<Content, SavedTestReply>)
                return QStringLiteral("saved %1 %2").arg(content.row->codeText(), numbers(content.values));
            else if constexpr (std::is_same_v<Content, CompressionReply>)
                return QStringLiteral("compression %1 [%2]")
                    .arg(numbers(content.cylinders),
                         visible(QStringList(content.fields.begin(), content.fields.end()).join(QLatin1Char('|'))));
            else
                return QStringLiteral("other");
        },
        reply.content);
}

struct ReplyCase {
    std::string_view text;
    const char* content;
    // Compared exactly with the reply's malformed text, which names the character range and the
    // field that failed.
    const char* malformed; // empty: every field read
};

// clang-format off
const ReplyCase kReplyCases[] = {
    {"KRV52_VERS|120|004",      "version 120 4 [120|004]", ""},
    {"KRV52_VERS|12\0|004"sv,   "version 12 4 [12.|004]",  ""},
    {"KRV52_VERS|1x0|004",      "version 0 0 [1x0|004]",   "characters 12 to 14 do not read as a number: \"1x0\""},
    {"KRV52_VERS|120|0 4",      "version 0 0 [120|0 4]",   "characters 16 to 18 do not read as a number: \"0 4\""},
    {"KRV52_VERS|",             "version 0 0 [...|...]",   "characters 16 to 18 do not read as a number: \"...\""},
    {"KRV52_RMLO|00003",        "logo 3 [00003]",          ""},
    {"KRV52_RMLO|4",            "logo 4 [4....]",          ""},
    {"KRV52_RMLO|abcde",        "logo 0 [abcde]",          "characters 12 to 16 do not read as a number: \"abcde\""},
    {"KRV52_FUNC|OIL_",         "function OIL_",           ""},
    {"KRV52_FUNC|OFF",          "function OFF.",           ""},
    {"KRV52_OIL_|0025",         "live OIL_ 25",            ""},
    {"KRV52_OIL_|0X1a",         "live OIL_ 26",            ""},
    {"KRV52_OIL_|12,5",         "live OIL_ 0",             "the value field \"12,5\" is not a whole number"},
    {"KRV52_VACU|12,5",         "live VACU 12.5",          ""},
    {"KRV52_VACU|12.5",         "live VACU 0",             "the value field \"12.5\" is not a number"},
    {"KRV52_PART|25",           "live PART 25",            ""},
    {"KRV52_SFUE|0123|0187",    "saved SFUE 12.3 18.7",    ""},
    {"KRV52_SHPD|0050|1350",    "saved SHPD 50 1350",      ""},
    {"KRV52_SFSI|2500|-001",    "saved SFSI 250 -0.1",     ""},
    {"KRV52_SFUE|0123|01,7",    "saved SFUE 12.3",         "characters 17 to 20 do not read as a number: \"01,7\""},
    {"KRV52_SFUE|01.3|0187",    "saved SFUE ",             "characters 12 to 15 do not read as a number: \"01.3\""},
    {"KRV52_COM1|0123|0118|0125|0120|0000|0000",
     "compression 12.3 11.8 12.5 12 0 0 [0123|0118|0125|0120|0000|0000]", ""},
    {"KRV52_COM1|0123|0118|01x5|0120|0000|0000",
     "compression 12.3 11.8 [0123|0118|01x5|0120|0000|0000]",
     "characters 22 to 25 do not read as a number: \"01x5\""},
    {"KRV52_COM1|0123|012",
     "compression 12.3 1.2 [0123|012.|....|....|....|....]",
     "characters 22 to 25 do not read as a number: \"....\""},
    {"KRV52_MENU|0000",         "other",                   ""},
    {"KRV52_ABCD|0000",         "other",                   ""},
    {"KRV52_VE",                "other",                   ""},
    {"XYZ",                     "other",                   ""},
};
// clang-format on

class ReplyTest : public ::testing::TestWithParam<ReplyCase> {
protected:
    // Decimal fields read under the program's decimal comma.
    void SetUp() override { text::programFormat().decimalSeparator = QLatin1Char(','); }
    // programFormat is shared state, so the decimal point is restored for the tests that follow.
    void TearDown() override { text::programFormat().decimalSeparator = QLatin1Char('.'); }
};

TEST_P(ReplyTest, ReadsItsKindAndFields)
{
    const ReplyCase& c = GetParam();
    const tester::Reply reply = tester::readReply(report(c.text));
    // The reply's text always keeps all 64 bytes, padding included, whatever its kind.
    EXPECT_EQ(reply.text.size(), 64);
    EXPECT_EQ(describe(reply), QString::fromLatin1(c.content));
    EXPECT_EQ(reply.malformed, QString::fromLatin1(c.malformed));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ReplyTest, ::testing::ValuesIn(kReplyCases),
                         [](const ::testing::TestParamInfo<ReplyCase>& p) {
                             const std::string_view text = p.param.text;
                             std::string name;
                             // Builds the test name from the four characters after "KRV52_",
                             // replacing non-alphanumerics with 'x', plus the case index to keep
                             // names unique. "KRV52_OIL_|0025" gives "OILx_10". "XYZ" has nothing
                             // past position 3, so it gives "_27".
                             for (const char c : text.substr(std::min<size_t>(6, text.size()), 4))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : 'x';
                             return name + "_" + std::to_string(p.index);
                         });

} // namespace
