#include "TesterSettings.h"

#include "CaseName.h"
#include "IniFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A program folder of its own per test; the settings file is written there by name.
class SettingsFixture : public IniFixture {
protected:
    QString programDir() const { return folder_.path() + u'/'; }
};

// Only "Velko" exactly selects that edition.
struct EditionCase {
    const char* name;
    const char* file; // nullptr: no settings file
    TesterSettings::Edition edition;
};

constexpr auto Own = TesterSettings::Edition::Own;
constexpr auto Velko = TesterSettings::Edition::Velko;

const EditionCase editionCases[] = {
    {"Velko", "[OEM]\r\nOEM=Velko\r\n", Velko},
    {"SectionAndKeyInOtherCase", "[oem]\r\noem=Velko\r\n", Velko},
    {"LowerCase", "[OEM]\r\nOEM=velko\r\n", Own},
    {"UpperCase", "[OEM]\r\nOEM=VELKO\r\n", Own},
    {"OtherBrand", "[OEM]\r\nOEM=Orskad\r\n", Own},
    {"EmptyValue", "[OEM]\r\nOEM=\r\n", Own},
    {"NoKey", "[Customer_Details]\r\nVIN=1\r\n", Own},
    {"NoFile", nullptr, Own},
};

class TesterSettingsEdition : public SettingsFixture, public ::testing::WithParamInterface<EditionCase> {};

TEST_P(TesterSettingsEdition, OnlyVelkoExactlySelectsThatEdition)
{
    if (GetParam().file)
        writeFile(GetParam().file);
    EXPECT_EQ(TesterSettings(programDir()).edition(), GetParam().edition);
}

INSTANTIATE_TEST_SUITE_P(Cases, TesterSettingsEdition, ::testing::ValuesIn(editionCases),
                         CaseName());

// The port of the update server: the FTP port unless the file names another.
struct PortCase {
    const char* name;
    const char* file;
    int port;
};

const PortCase portCases[] = {
    {"Missing", "[Update_Server]\r\nHost=ftp.example.com\r\n", 21},
    {"Given", "[Update_Server]\r\nPort=2121\r\n", 2121},
    {"Empty", "[Update_Server]\r\nPort=\r\n", 0},
    {"NotANumber", "[Update_Server]\r\nPort=ftp\r\n", 0},
};

class TesterSettingsPort : public SettingsFixture, public ::testing::WithParamInterface<PortCase> {};

TEST_P(TesterSettingsPort, IsTheFtpPortUnlessGiven)
{
    writeFile(GetParam().file);
    EXPECT_EQ(TesterSettings(programDir()).updateServer().port, GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(Cases, TesterSettingsPort, ::testing::ValuesIn(portCases),
                         CaseName());

} // namespace
