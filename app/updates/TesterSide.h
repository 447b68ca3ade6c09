#pragma once

#include <QtGlobal>

namespace updates {

// What the update road takes from the link to the tester, and the one value it gives back.
// Main thread only.
class TesterSide {
public:
    virtual ~TesterSide() = default;

    // The tester's logo number from its replies (1 to 4 name its model's firmware image); 0
    // before any reply.
    virtual long double LogoNumber() const = 0;
    // The tester's firmware version from its version reply; 9999 before it.
    virtual qint32 TesterFirmwareVersion() const = 0;
    // The newest firmware version that a completed version check read, which the link compares
    // with the tester's.
    virtual void setServerFirmwareVersion(qint32 version) = 0;
};

} // namespace updates
