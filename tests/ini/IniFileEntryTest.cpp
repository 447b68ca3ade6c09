/*
 * Checks what IniFile does when the settings path holds something other than a regular file within
 * the size bound: a FIFO, a link to a device, a file past or at the bound, or a link to a regular
 * file. SetUp builds the case's entry; one test reads through it, the other writes and then
 * compares the folder before and after. stateOf describes each entry without opening a FIFO, so
 * the check itself cannot block. Both tests also ask the fixture's FIFO whether an open waited on
 * it, which shows whether the code under test blocked.
 */
#include "ini/IniFile.h"

#include "CaseName.h"
#include "file/FileBounds.h"
#include "IniFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

using ini::IniFile;
using ini::WriteError;

// What stands at the settings file's path.
enum class Entry { Fifo, LinkToDevZero, PastTheBound, AtTheBound, LinkToRegularFile };

struct EntryCase {
    const char* name;
    Entry entry;
    const char* readBack;     // nullptr: the default
    const char* writeRefusal; // the reason after the path; nullptr: written
};

// Written, padded to a size, or put behind a link; the read cases that succeed expect its OEM
// value.
const QByteArray kEdition = "[OEM]\r\nOEM=Velko\r\n";

const EntryCase entryCases[] = {
    {"Fifo", Entry::Fifo, nullptr, "not a regular file"},
    {"LinkToDevZero", Entry::LinkToDevZero, nullptr, "not a regular file"},
    {"PastTheBound", Entry::PastTheBound, nullptr, "larger than 1048576 bytes"},
    // Read, but one more line would take it past the bound, and the next read would refuse it.
    {"AtTheBound", Entry::AtTheBound, "Velko", "the file would be larger than 1048576 bytes"},
    {"LinkToRegularFile", Entry::LinkToRegularFile, "Velko", nullptr},
};

// What stands at `path`, found without opening it: a link's target, a FIFO, a file's bytes.
QString stateOf(const QString& path)
{
    // QFileInfo first, so a link is reported by its target and never followed.
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("link to ") + info.symLinkTarget();
    // lstat, not stat, so the mode is that of the name itself; a FIFO is caught here before any
    // open, since opening a FIFO for reading can block until a writer appears.
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("FIFO");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable");
    // Size and SHA-1 show any change of contents without keeping the bytes.
    return QStringLiteral("%1 bytes, SHA-1 %2")
        .arg(file.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()));
}

class IniEntry : public IniFixture, public ::testing::WithParamInterface<EntryCase> {
protected:
    void SetUp() override
    {
        // The refusal texts in entryCases spell the bound out as 1048576; if the bound changes,
        // the tests stop here instead of failing on every message.
        ASSERT_EQ(files::SettingsFileMaxBytes, 1024 * 1024) << "the reasons below name the bound";
        switch (GetParam().entry) {
        case Entry::Fifo: makeFifo(); break;
        case Entry::LinkToDevZero: linkTo(QStringLiteral("/dev/zero")); break;
        // One byte past the bound, so the read gives the default; AtTheBound, exactly at it, still
        // reads.
        case Entry::PastTheBound: writePadded(kEdition, files::SettingsFileMaxBytes + 1); break;
        case Entry::AtTheBound: writePadded(kEdition, files::SettingsFileMaxBytes); break;
        case Entry::LinkToRegularFile: writeBehindALink(kEdition); break;
        }
    }

    // Everything in the folder, with what stands at each name.
    QStringList folderState() const
    {
        QStringList state;
        const QDir folder(folder_.path());
        // Hidden and System entries are listed too, so a stray temporary file or special file left
        // by a write shows up.
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            state << name + QStringLiteral(": ") + stateOf(folder.filePath(name));
        return state;
    }

    // False when the case made no FIFO.
    bool heldByTheFifo() const { return fifo_ && fifo_->waited(); }
};

TEST_P(IniEntry, ReadsOnlyARegularFileWithinTheBound)
{
    const QString fallback = QStringLiteral("<default>");
    const QString expected = GetParam().readBack ? QString::fromLatin1(GetParam().readBack) : fallback;
    EXPECT_EQ(IniFile(path()).ReadString(QStringLiteral("OEM"), QStringLiteral("OEM"), fallback), expected);
    EXPECT_FALSE(heldByTheFifo()) << "the read waited in the open of the FIFO";
}

TEST_P(IniEntry, WritesNothingToWhatItCannotRead)
{
    const QStringList before = folderState();
    QString error;
    try {
        IniFile(path()).WriteString(QStringLiteral("Customer_Details"), QStringLiteral("VIN"), QStringLiteral("WAUZZZ"));
    } catch (const WriteError& refused) {
        error = refused.message();
    }
    EXPECT_FALSE(heldByTheFifo()) << "the write waited in the open of the FIFO";
    // Only LinkToRegularFile is written: the new section goes after a blank line, through the
    // link.
    if (!GetParam().writeRefusal) {
        EXPECT_EQ(error, QString());
        EXPECT_TRUE(QFileInfo(path()).isSymLink()) << "the link is written through, not replaced";
        EXPECT_EQ(readFile(), kEdition + "\r\n[Customer_Details]\r\nVIN=WAUZZZ\r\n");
        return;
    }
    // The message names the path with native separators, then the case's reason.
    EXPECT_EQ(error, QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path()) + QStringLiteral(": ") +
                         QString::fromLatin1(GetParam().writeRefusal));
    // Nothing in the folder may be created, replaced or changed, link targets and FIFO included.
    EXPECT_EQ(folderState(), before);
}

INSTANTIATE_TEST_SUITE_P(Entries, IniEntry, ::testing::ValuesIn(entryCases), CaseName());

} // namespace
