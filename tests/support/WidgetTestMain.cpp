#include "text/TextFormat.h"
#include "ui/GuardedApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Also when the test list is read at build time, outside the tests' environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::GuardedApplication app(argc, argv);
    // The programs run with the decimal comma from start-up on.
    text::programFormat().decimalSeparator = QLatin1Char(',');
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests start the test binary anew, so windows and threads are built in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
