/*
 * Checks that a save keeps the owner, group and permission bits of a file that belongs to another
 * user and group, both when the settings path is the file and when it is a link to it. The file is
 * given away with chown and chmod before the write and checked with stat after it; only root may
 * do that, so other users skip the test.
 */
#include "ini/IniFile.h"

#include "CaseName.h"
#include "IniFixture.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ini::IniFile;

// A user and a group that are not the test's own.
constexpr uid_t kOwner = 4242;
constexpr gid_t kGroup = 4343;

struct OwnerCase {
    const char* name;
    bool throughLink; // the settings file is a link to the file written
    // Permission bits set before the write and expected after it.
    mode_t mode;
};

const OwnerCase ownerCases[] = {
    {"File", false, 0640},
    {"FileBehindALink", true, 0604},
};

class IniOwner : public IniFixture, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(IniOwner, ASaveKeepsTheFilesOwnerGroupAndPermissions)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    // Through a link, chown, chmod and stat act on the target, while IniFile is given the link's
    // path.
    const QString written = GetParam().throughLink ? linkTarget() : path();
    if (GetParam().throughLink)
        writeBehindALink("[OEM]\r\nOEM=Velko\r\n");
    else
        writeFile("[OEM]\r\nOEM=Velko\r\n");
    const QByteArray name = QFile::encodeName(written);
    ASSERT_EQ(::chown(name.constData(), kOwner, kGroup), 0);
    ASSERT_EQ(::chmod(name.constData(), GetParam().mode), 0);

    IniFile(path()).WriteString(QStringLiteral("Customer_Details"), QStringLiteral("VIN"), QStringLiteral("WAUZZZ"));

    struct stat status {};
    ASSERT_EQ(::stat(name.constData(), &status), 0);
    EXPECT_EQ(status.st_uid, kOwner);
    EXPECT_EQ(status.st_gid, kGroup);
    // The mask keeps the permission bits and drops the file type bits of st_mode.
    EXPECT_EQ(status.st_mode & 07777, GetParam().mode);
    // The link stays a link: the save wrote through it instead of putting a regular file in its
    // place.
    EXPECT_EQ(QFileInfo(path()).isSymLink(), GetParam().throughLink);
    EXPECT_EQ(readFile(), "[OEM]\r\nOEM=Velko\r\n\r\n[Customer_Details]\r\nVIN=WAUZZZ\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, IniOwner, ::testing::ValuesIn(ownerCases), CaseName());

} // namespace
