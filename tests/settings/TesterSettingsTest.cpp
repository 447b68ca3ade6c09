/*
 * Checks what TesterSettings takes from the settings file in a program folder: which edition a
 * value selects, which port the update server gets, and which kinds of entry at the file's path
 * are read or refused with a reason. Each case writes its file through the IniFixture helpers,
 * builds TesterSettings on the folder and compares what its accessors return. The entry cases also
 * check that every value falls back to its default when the file is not used, and that a FIFO at
 * the path does not make the read wait.
 */
#include "settings/TesterSettings.h"

#include "CaseName.h"
#include "file/FileBounds.h"
#include "IniFixture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// A program folder of its own per test; the settings file is written there by name.
class SettingsFixture : public IniFixture {
protected:
    // Ends with a slash because the settings object is given the folder, not the file.
    QString programDir() const { return folder_.path() + u'/'; }
};

// Only "Velko" exactly selects that edition.
struct EditionCase {
    const char* name;
    const char* file; // nullptr: no settings file
    Edition edition;
};

constexpr auto Own = Edition::Own;
constexpr auto Velko = Edition::Velko;

// Section and key names match in any case, but the value only exactly as written; a missing file
// or a missing key gives Own.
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
    // NoFile writes nothing, so the folder stays empty.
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

// The port is 21 only when the key is absent; a key that is present but empty or not a number
// gives 0.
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

// What stands at the settings file's path, and whether the program uses it.
enum class Entry { Missing, Regular, LinkToRegularFile, Fifo, LinkToDevZero, PastTheBound };

struct EntryCase {
    const char* name;
    Entry entry;
    const char* refusal; // after the path; nullptr: used, or missing
};

const EntryCase entryCases[] = {
    {"Missing", Entry::Missing, nullptr},
    {"Regular", Entry::Regular, nullptr},
    {"LinkToRegularFile", Entry::LinkToRegularFile, nullptr},
    {"Fifo", Entry::Fifo, "not a regular file"},
    {"LinkToDevZero", Entry::LinkToDevZero, "not a regular file"},
    {"PastTheBound", Entry::PastTheBound, "larger than 1048576 bytes"},
};

const QByteArray kEverySetting = "[OEM]\r\nOEM=Velko\r\n[Customer_Details]\r\nVIN=WAUZZZ\r\n"
                                 "[Update_Server]\r\nHost=ftp.example.com\r\nPort=2121\r\nUser=shop\r\nPassword=secret\r\n";

class TesterSettingsEntry : public SettingsFixture, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(TesterSettingsEntry, OnlyARegularFileWithinTheBoundIsUsed)
{
    // Guards the expected refusal text, which spells the bound out as 1048576.
    ASSERT_EQ(files::SettingsFileMaxBytes, 1024 * 1024) << "the reasons name the bound";
    // A link to a regular file is used like the file itself, while a link to /dev/zero is refused
    // as not regular, so what is judged is the link's target.
    const bool used = GetParam().entry == Entry::Regular || GetParam().entry == Entry::LinkToRegularFile;
    switch (GetParam().entry) {
    case Entry::Missing: break;
    case Entry::Regular: writeFile(kEverySetting); break;
    case Entry::LinkToRegularFile: writeBehindALink(kEverySetting); break;
    case Entry::Fifo: makeFifo(); break;
    case Entry::LinkToDevZero: linkTo(QStringLiteral("/dev/zero")); break;
    // One byte over the bound, 1048577 bytes, still starting with every setting, yet none of it
    // may be read.
    case Entry::PastTheBound: writePadded(kEverySetting, files::SettingsFileMaxBytes + 1); break;
    }

    const TesterSettings settings(programDir());
    EXPECT_EQ(settings.edition(), used ? Velko : Own);
    EXPECT_EQ(settings.details()[std::size_t(TesterSettings::Detail::Vin)], used ? "WAUZZZ" : "");
    const TesterSettings::UpdateServer server = settings.updateServer();
    EXPECT_EQ(server.host, used ? "ftp.example.com" : "");
    EXPECT_EQ(server.port, used ? 2121 : 21);
    EXPECT_EQ(server.user, used ? "shop" : "");
    EXPECT_EQ(server.password, used ? "secret" : "");
    // The refusal is the path with native separators, a colon and the reason; Missing has no
    // refusal even though nothing is read.
    const std::optional<QString> expected =
        GetParam().refusal ? std::optional(QDir::toNativeSeparators(settings.path()) + QStringLiteral(": ") +
                                           QString::fromLatin1(GetParam().refusal))
                           : std::nullopt;
    EXPECT_EQ(settings.refusal(), expected);
    // Checked only when a FIFO was made; an open that blocked would show up as a wait here.
    EXPECT_FALSE(fifo_ && fifo_->waited()) << "a read waited in the open of the FIFO";
}

INSTANTIATE_TEST_SUITE_P(Entries, TesterSettingsEntry, ::testing::ValuesIn(entryCases), CaseName());

} // namespace
