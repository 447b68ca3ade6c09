// What the window draws for each function code: a code added to the link without its screen, or
// a screen copied from another without new names, is found here rather than when the window is
// built or a test looks for a widget by its name.
#include "look/ScreenTable.h"
#include "tester/FunctionTable.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Every name a screen gives to a component.
QStringList namesOf(const look::ScreenRow& row)
{
    const char* const names[] = {
        row.screen,             row.instrument.name,   row.instrument.peakHand, row.instrument.externalHand,
        row.live.value.name,    row.live.maximum.name, row.live.minimum.name,   row.live.reset.name,
        row.saved.request.name, row.saved.value,       row.saved.maximum,       row.saved.chart.name,
        row.saved.chart.series, row.saved.print.name,  row.saved.exit.name,     row.report.project,
        row.report.connection,
    };
    QStringList found;
    for (const char* name : names) {
        if (name)
            found << QString::fromLatin1(name);
    }
    return found;
}

TEST(ScreenTable, EveryFunctionWithAScreenHasOneAndNoOtherHas)
{
    for (const tester::FunctionRow& row : tester::functionTable()) {
        if (row.hasScreen())
            EXPECT_STREQ(look::screenRow(row).code, row.code);
        else
            EXPECT_THROW(look::screenRow(row), std::out_of_range) << row.code;
    }
    QSet<QString> codes;
    for (const look::ScreenRow& screen : look::screenTable()) {
        const QString code = QString::fromLatin1(screen.code);
        const tester::FunctionRow* row = tester::findFunction(code);
        EXPECT_TRUE(row && row->hasScreen()) << screen.code;
        EXPECT_FALSE(codes.contains(code)) << screen.code;
        codes << code;
    }
}

TEST(ScreenTable, ComponentNamesAreUnique)
{
    QSet<QString> names;
    for (const look::ScreenRow& screen : look::screenTable()) {
        for (const QString& name : namesOf(screen)) {
            EXPECT_FALSE(names.contains(name)) << screen.code << ": " << name.toStdString();
            names << name;
        }
    }
}

} // namespace
