/*
 * Checks that readRegularFile returns the bytes only of a regular file no larger than its bound,
 * and refuses anything else with a FileReadError whose kind matches the entry and whose message
 * holds the native path. isRegularFile is checked to agree, except for a file refused only for its
 * size. Each case builds one entry named "entry" in its own temporary folder through make.
 */
#include "file/RegularFile.h"

#include "CaseName.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <future>
#include <sys/stat.h>

namespace {

using files::FileReadError;
using files::Links;
using Kind = FileReadError::Kind;

// A small bound keeps the at-bound and past-bound files at 16 and 17 bytes.
constexpr qint64 kBound = 16;

// What stands at the path "entry" in the test's folder.
enum class Entry { Regular, AtBound, PastBound, Missing, Folder, Fifo, LinkToRegular, LinkToDevZero, Dangling };

struct ReadCase {
    const char* name;
    Entry entry;
    Links links;
    std::optional<Kind> refused; // nullopt: read
};

// A link to /dev/zero is refused as not regular even when links are followed, and a dangling link
// is reported as missing.
const ReadCase kReadCases[] = {
    {"Regular", Entry::Regular, Links::Follow, std::nullopt},
    {"ExactlyTheBound", Entry::AtBound, Links::Follow, std::nullopt},
    {"OneBytePastTheBound", Entry::PastBound, Links::Follow, Kind::TooLarge},
    {"Missing", Entry::Missing, Links::Follow, Kind::Missing},
    {"Folder", Entry::Folder, Links::Follow, Kind::NotRegular},
    {"Fifo", Entry::Fifo, Links::Follow, Kind::NotRegular},
    {"LinkFollowed", Entry::LinkToRegular, Links::Follow, std::nullopt},
    {"LinkRefused", Entry::LinkToRegular, Links::Refuse, Kind::NotRegular},
    {"LinkToDevZero", Entry::LinkToDevZero, Links::Follow, Kind::NotRegular},
    {"DanglingLink", Entry::Dangling, Links::Follow, Kind::Missing},
};

class RegularFileTest : public testing::TestWithParam<ReadCase> {
protected:
    QString path(const QString& name = QStringLiteral("entry")) const { return dir.filePath(name); }

    // A failed ASSERT here returns only from this helper, so the test body still runs with the
    // entry left absent.
    void make(Entry entry)
    {
        const QByteArray name = QFile::encodeName(path());
        switch (entry) {
        case Entry::Regular: testfiles::writeFile(path(), "[OEM]\r\nOEM=x\r\n"); break;
        case Entry::AtBound: testfiles::writeFile(path(), QByteArray(kBound, 'a')); break;
        case Entry::PastBound: testfiles::writeFile(path(), QByteArray(kBound + 1, 'a')); break;
        case Entry::Missing: break;
        case Entry::Folder: ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("entry"))); break;
        // The FIFO gets no writer, so opening it for reading could wait for ever.
        case Entry::Fifo: ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); break;
        case Entry::LinkToRegular:
            testfiles::writeFile(path(QStringLiteral("target")), "abc");
            ASSERT_TRUE(QFile::link(path(QStringLiteral("target")), path()));
            break;
        case Entry::LinkToDevZero: ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path())); break;
        case Entry::Dangling: ASSERT_TRUE(QFile::link(path(QStringLiteral("gone")), path())); break;
        }
    }

    QTemporaryDir dir;
};

TEST_P(RegularFileTest, ReadsOnlyARegularFileWithinItsBound)
{
    const ReadCase& c = GetParam();
    make(c.entry);
    // A FIFO without a writer must not hold the reader: the read runs apart and is given a
    // few seconds, far more than a refusal takes.
    auto read = std::async(std::launch::async, [&] { return files::readRegularFile(path(), kBound, c.links); });
    ASSERT_EQ(read.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the read blocked";
    if (!c.refused) {
        const QByteArray bytes = read.get();
        // A followed link must give the target's bytes.
        EXPECT_EQ(bytes, testfiles::fileBytes(c.entry == Entry::LinkToRegular ? path(QStringLiteral("target"))
                                                                              : path()));
        EXPECT_TRUE(files::isRegularFile(path(), c.links));
        return;
    }
    try {
        read.get();
        FAIL() << "read";
    } catch (const FileReadError& error) {
        EXPECT_EQ(error.kind(), *c.refused) << error.what();
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(path()))) << error.what();
    }
    // A file refused only for its size is still a regular file, so that case is left out of the
    // isRegularFile check.
    if (c.refused != Kind::TooLarge) {
        EXPECT_FALSE(files::isRegularFile(path(), c.links));
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, RegularFileTest, testing::ValuesIn(kReadCases), CaseName());

// A dangling link counts as an entry, although reading it reports Missing.
TEST(EntryExists, CountsADanglingLinkButNotNothing)
{
    QTemporaryDir dir;
    EXPECT_FALSE(files::entryExists(dir.filePath(QStringLiteral("none"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("link"))));
    EXPECT_TRUE(files::entryExists(dir.filePath(QStringLiteral("link"))));
}

} // namespace
