#include "GuardedApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests run the test binary anew, so the window and its bus are built in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ui::GuardedApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
