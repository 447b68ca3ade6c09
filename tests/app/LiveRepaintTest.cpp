// A reading repaints only part of its screen: the gauge where its hands were and now are, and
// the labels whose texts change. After every reading the window must show exactly what painting
// it whole shows.
#include "Form1Fixture.h"

#include "PixelCompare.h"
#include "ScreenRepaint.h"

#include <QTest>

namespace {

// The replies of one screen in turn: the first shows the screen (a function reply, or a saved
// test's reply), the others are its readings, rising, falling, beyond both ends of the scale.
struct Sequence {
    const char* name;
    std::vector<const char*> replies;
};

const Sequence kSequences[] = {
    {"oil", {"KRV52_FUNC|OIL_", "KRV52_OIL_|0025", "KRV52_OIL_|0062", "KRV52_OIL_|0063", "KRV52_OIL_|0010",
             "KRV52_OIL_|0125", "KRV52_OIL_|0130", "KRV52_OIL_|0000", "KRV52_OIL_|0050"}},
    {"manometer", {"KRV52_FUNC|M003", "KRV52_M003|2500", "KRV52_M003|0500", "KRV52_M003|4500", "KRV52_M003|0000"}},
    {"vacuum", {"KRV52_FUNC|VACU", "KRV52_VACU|0850", "KRV52_VACU|0100", "KRV52_VACU|1200", "KRV52_VACU|0000"}},
    {"common_rail", {"KRV52_FUNC|CRHP", "KRV52_CRHP|1350", "KRV52_CRHP|0250", "KRV52_CRHP|2400", "KRV52_CRHP|0000"}},
    {"leakage", {"KRV52_FUNC|LOSS", "KRV52_LOSS|0100", "KRV52_LOSS|2500", "KRV52_LOSS|0000"}},
    {"saved_oil", {"KRV52_SOIL|0035|0042", "KRV52_SOIL|0012|0045", "KRV52_SOIL|0300|0300", "KRV52_SOIL|0000|0000"}},
    {"saved_hp", {"KRV52_SHPD|0050|1350", "KRV52_SHPD|1800|1900", "KRV52_SHPD|0000|2500"}},
};

} // namespace

TEST_F(Form1Test, EveryReadingOnAScreenShowsWhatAWholeRepaintShows)
{
    createForm(false);
    waitForFirstPass();
    plugTester();
    ASSERT_TRUE(controller().TesterConnected());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (const Sequence& sequence : kSequences) {
        for (const char* text : sequence.replies) {
            reply(QString::fromLatin1(text));
            screenrepaint::runPending();
            const QImage partial = screenrepaint::onScreen(*form);
            screenrepaint::repaintWhole(*form);
            const QImage whole = screenrepaint::onScreen(*form);
            EXPECT_EQ(pixels::largestDifference(partial, whole), 0) << sequence.name << ", after " << text;
        }
    }
}
