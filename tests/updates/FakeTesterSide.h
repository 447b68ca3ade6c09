#pragma once

#include "updates/TesterSide.h"

// The tester's side as its replies left it: no reply yet, unless a test sets the values.
class FakeTesterSide : public updates::TesterSide {
public:
    long double logoNumber = 0;
    qint32 firmwareVersion = 9999;
    qint32 serverFirmwareVersion = 0;

    long double LogoNumber() const override { return logoNumber; }
    qint32 TesterFirmwareVersion() const override { return firmwareVersion; }
    void setServerFirmwareVersion(qint32 version) override { serverFirmwareVersion = version; }
};
