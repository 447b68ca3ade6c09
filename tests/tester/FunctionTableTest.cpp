// The table of function codes: a row added by copying another must not share its names.
#include "FunctionTable.h"

#include "RecordingView.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using tester::FunctionRow;

// Every name a row gives to a component or a running value.
QStringList namesOf(const FunctionRow& row)
{
    const char* const names[] = {
        row.screen,             row.instrument.name,    row.instrument.peakHand, row.instrument.externalHand,
        row.live.value.name,    row.live.maximum.name,  row.live.minimum.name,   row.live.highest.name,
        row.live.lowest.name,   row.live.reset.name,    row.saved.request.name,  row.saved.value.name,
        row.saved.maximum.name, row.saved.chart.name,   row.saved.chart.series,  row.saved.print.name,
        row.saved.exit.name,    row.report.project,     row.report.connection,
    };
    QStringList found;
    for (const char* name : names) {
        if (name)
            found << QString::fromLatin1(name);
    }
    return found;
}

TEST(FunctionTable, CodesAndNamesAreUnique)
{
    QSet<QString> codes, names;
    for (const FunctionRow& row : tester::functionTable()) {
        const QString code = row.codeText();
        EXPECT_EQ(code.size(), 4) << code.toStdString();
        EXPECT_FALSE(codes.contains(code)) << code.toStdString();
        codes << code;
        EXPECT_EQ(tester::findFunction(code), &row);
        for (const QString& name : namesOf(row)) {
            EXPECT_FALSE(names.contains(name)) << code.toStdString() << ": " << name.toStdString();
            names << name;
        }
    }
    EXPECT_EQ(tester::findFunction(u"OFF"), nullptr);
    EXPECT_EQ(tester::findFunction(u"fuel"), nullptr);
}

} // namespace
