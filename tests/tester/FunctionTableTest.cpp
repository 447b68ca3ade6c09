// The table of function codes: a row added by copying another must not share its code or the
// names of its running values.
#include "tester/FunctionTable.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using tester::FunctionRow;

TEST(FunctionTable, CodesAndRunningValuesAreUnique)
{
    QSet<QString> codes, names;
    for (const FunctionRow& row : tester::functionTable()) {
        const QString code = row.codeText();
        EXPECT_EQ(code.size(), 4) << code.toStdString();
        EXPECT_FALSE(codes.contains(code)) << code.toStdString();
        codes << code;
        EXPECT_EQ(tester::findFunction(code), &row);
        for (const char* name : {row.live.highest.name, row.live.lowest.name}) {
            if (!name)
                continue;
            EXPECT_FALSE(names.contains(QString::fromLatin1(name))) << code.toStdString() << ": " << name;
            names << QString::fromLatin1(name);
        }
    }
    EXPECT_EQ(tester::findFunction(u"OFF"), nullptr);
    EXPECT_EQ(tester::findFunction(u"fuel"), nullptr);
}

} // namespace
