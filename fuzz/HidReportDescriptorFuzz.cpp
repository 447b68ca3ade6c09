// Any bytes as a HID report descriptor: parsed without reading past them, and the lengths it
// gives are lengths a report can have (the id byte at least, 16 bits at most by their type).
#include "FuzzSupport.h"
#include "HidReportDescriptor.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray descriptor(reinterpret_cast<const char*>(data), qsizetype(size));
    const hid::HidReportLayout layout = hid::HidReportDescriptor::parse(descriptor);
    fuzz::check(layout.inputReportLength >= 1 && layout.outputReportLength >= 1,
                "a report length holds the id byte");
    return 0;
}
