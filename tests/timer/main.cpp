#include <QCoreApplication>

#include <gtest/gtest.h>

// The timers need an event loop of the main thread.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
