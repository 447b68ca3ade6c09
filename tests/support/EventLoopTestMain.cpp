#include <QCoreApplication>

#include <gtest/gtest.h>

// The HID controllers, the timers and the FTP client run on the event loop of the main thread, so
// the tests need one.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
