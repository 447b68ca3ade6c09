#include "device/TesterIdentity.h"
#include "EventWait.h"
#include "hid/HidApiController.h"

#include <gtest/gtest.h>

namespace {

// Runs on any machine: the bus may hold other HID devices, but no tester.
TEST(HidApiController, RaisesTheFirstNoticeFromTheEventLoopAndFindsNoTester)
{
    hidtest::Watchdog watchdog;
    auto controller = std::make_unique<hid::HidApiController>();
    int notices = 0;
    QObject::connect(controller.get(), &hid::HidDeviceController::OnDeviceChange, [&] { ++notices; });
    EXPECT_EQ(notices, 0); // posted, not raised in the constructor

    ASSERT_TRUE(hidtest::waitFor([&] { return notices >= 1; }));
    hid::HidDevice* held = reinterpret_cast<hid::HidDevice*>(&notices); // any non-null value
    const bool found = controller->CheckOutByID(held, device::VendorId, device::ProductId);
    if (found) {
        EXPECT_EQ(held->VendorID(), device::VendorId);
        controller->CheckIn(held);
        GTEST_SKIP() << "a device with the tester's ids is plugged in";
    }
    EXPECT_EQ(held, nullptr);

    // Re-scans of an unchanged bus raise nothing more (the bus here stays as it is).
    const int afterFirst = notices;
    hidtest::runEventsFor(1200);
    EXPECT_EQ(notices, afterFirst);

    controller.reset();
}

} // namespace
