// Readings too wide for their labels: a reply field with an exponent ("9e99", "-9e9") makes a
// number of many digits. What is drawn keeps the start of the text in view: its sign and
// leading digits.
#include "Form1Fixture.h"

#include "PixelCompare.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

struct WideCase {
    const char* name;
    const char* reply; // a live reply; its screen is brought up first
    const char* label;
    const char* start; // the first characters of the label's text
};

// clang-format off
const WideCase kWideCases[] = {
    {"VacuumValueNegative",   "KRV52_VACU|-9e9", "lblVacuum",      "-90"},
    {"VacuumMaximum",         "KRV52_VACU|9e99", "lblVacuumMax",   "900"},
    {"ManometerValue",        "KRV52_M003|-9e9", "lblM003",        "-90"},
    {"ManometerMinimum",      "KRV52_M003|-9e9", "lblMinM003",     "-90"},
    {"ManometerMaximum",      "KRV52_M003|9e99", "lblMaxM003",     "900"},
    {"ParticleValueNegative", "KRV52_PART|-9e9", "lblParticle",    "-90"},
    {"ParticleMaximum",       "KRV52_PART|9e99", "lblParticleMax", "900"},
};
// clang-format on

class WideReadingTest : public Form1Test, public ::testing::WithParamInterface<WideCase> {};

TEST_P(WideReadingTest, DrawsTheStartOfTheText)
{
    const WideCase& c = GetParam();
    createForm();
    waitForFirstPass();
    plugTester();
    const QString live = QString::fromLatin1(c.reply);
    reply(QStringLiteral("KRV52_FUNC|") + live.mid(6, 4));
    reply(live);

    auto* shown = widget<QLabel>(c.label);
    ASSERT_NE(shown, nullptr);
    const QString start = QString::fromLatin1(c.start);
    ASSERT_TRUE(shown->text().startsWith(start)) << shown->text().toStdString();
    const QFontMetrics metrics(shown->font());
    ASSERT_GT(metrics.horizontalAdvance(shown->text()), shown->contentsRect().width())
        << "the case needs a text wider than its label";

    // The same characters drawn by a plain label from its left edge, on the same background.
    QLabel expected(start);
    expected.setFont(shown->font());
    expected.setPalette(shown->palette());
    expected.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    expected.resize(shown->size());

    // Up to the last of those characters; the next one may touch its right edge.
    const int width = metrics.horizontalAdvance(start) - 2;
    const QImage drawn = shown->grab().toImage().copy(0, 0, width, shown->height());
    const QImage wanted = expected.grab().toImage().copy(0, 0, width, shown->height());
    EXPECT_LE(pixels::largestDifference(drawn, wanted), 8) << shown->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Labels, WideReadingTest, ::testing::ValuesIn(kWideCases),
                         [](const ::testing::TestParamInfo<WideCase>& p) { return std::string(p.param.name); });

} // namespace
