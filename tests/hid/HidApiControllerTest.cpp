#include "EventWait.h"
#include "HidApiController.h"

#include <gtest/gtest.h>

namespace {

constexpr quint16 kTesterVendor = 0x04D8;
constexpr quint16 kTesterProduct = 0xF394;

// Runs on any machine: the bus may hold other HID devices, but no tester.
TEST(HidApiController, RaisesTheFirstNoticeFromTheEventLoopAndFindsNoTester)
{
    hidtest::Watchdog watchdog;
    auto controller = std::make_unique<hid::HidApiController>();
    int notices = 0;
    QObject::connect(controller.get(), &hid::HidDeviceController::OnDeviceChange, [&] { ++notices; });
    EXPECT_EQ(notices, 0); // posted, not raised in the constructor

    ASSERT_TRUE(hidtest::waitFor([&] { return notices >= 1; }));
    hid::HidDevice* device = reinterpret_cast<hid::HidDevice*>(&notices); // any non-null value
    const bool found = controller->CheckOutByID(device, kTesterVendor, kTesterProduct);
    if (found) {
        EXPECT_EQ(device->VendorID(), kTesterVendor);
        controller->CheckIn(device);
        GTEST_SKIP() << "a device with the tester's ids is plugged in";
    }
    EXPECT_EQ(device, nullptr);

    // Re-scans of an unchanged bus raise nothing more (the bus here stays as it is).
    const int afterFirst = notices;
    hidtest::runEventsFor(1200);
    EXPECT_EQ(notices, afterFirst);

    controller.reset();
}

} // namespace
