// The publisher check of a downloaded executable, with throw-away certificates.
#include "signing/CodeSignature.h"
#include "signing/SignedFile.h"
#include "TestFiles.h"
#include "TestPki.h"
#include "WatchedFifo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <sys/stat.h>

namespace {

QByteArray program(char seed)
{
    QByteArray bytes(70000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(seed + i * 31);
    return bytes;
}

using testfiles::fileBytes;
using testfiles::writeFile;

// Flips the lowest bit of one byte and writes the file back at its old length, so only that byte
// differs. A negative `at` counts from the end: -1 is the last byte. If the open fails, the ASSERT
// ends only this helper, and the failure is recorded against the calling test.
void changeByte(const QString& path, qint64 at)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // A negative offset is added to the size; with 70000 bytes, -20 becomes 69980.
    bytes[at < 0 ? bytes.size() + at : at] ^= 0x01;
    // Rewinds before writing back, because readAll left the position at the end of the file.
    file.seek(0);
    file.write(bytes);
}

} // namespace

// Each test gets a fresh temporary folder holding the running executable and the download, while
// the certificates come from one TestPki that all tests share.
class CodeSignatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops at once when the shared certificates could not be made, and shows the openssl
        // error TestPki recorded.
        ASSERT_TRUE(pki.error().isEmpty()) << pki.error().toStdString();
        ASSERT_TRUE(dir.isValid());
    }
    QString running() const { return dir.filePath("Tarnvale.exe"); }
    QString download() const { return dir.filePath("Tarnvale_Nuevo.exe"); }

    // One combination of signers: the identity that signs the running executable and the one that
    // signs the download. The members are references into the shared TestPki, which lives for the
    // whole program, so the Release values stay usable.
    struct Release {
        const char* name;
        const TestPki::Identity& running; // signs the running executable
        const TestPki::Identity& download;
    };
    // Releases that the check accepts.
    std::vector<Release> accepted() const
    {
        return {
            {"running executable signed by the publisher", pki.publisher, pki.publisher},
            // Its dates were checked when it was installed.
            {"running executable's certificate expired since", pki.expired, pki.publisher},
            {"signer under an intermediate for code signing", pki.publisher, pki.underCodeIntermediate},
            {"signer under an intermediate for any usage", pki.publisher, pki.underAnyUsageIntermediate},
            {"signer under an intermediate without extended key usage", pki.publisher, pki.underPlainIntermediate},
            // The root is the trust anchor, whatever usages it names.
            {"signer under a root for servers", pki.underServerRoot, pki.underServerRoot},
        };
    }

    // The shared instance is built once, on first use, so every test reuses the same keys and
    // certificates.
    const TestPki& pki = TestPki::shared();
    QTemporaryDir dir;
};

// Each accepted combination overwrites both files in turn. The two builds have different contents,
// so the check must rely on the signatures and not on the bytes matching.
TEST_F(CodeSignatureTest, AcceptsADownloadOfTheSamePublisherUnderTheSameRoot)
{
    for (const Release& c : accepted()) {
        TestPki::writeSigned(running(), program('a'), c.running);
        TestPki::writeSigned(download(), program('b'), c.download);
        QString reason;
        // On failure, the reason the check gives is printed next to the case name.
        EXPECT_TRUE(signing::CodeSignature::samePublisher(running(), download(), &reason))
            << c.name << ": " << reason.toStdString();
    }
}

// Each case starts from a running executable that the publisher signed and no download. It then
// alters one of the two files, and the check must refuse with a non-empty reason.
TEST_F(CodeSignatureTest, RefusesEveryOtherDownloadOrRunningExecutable)
{
    struct Case {
        const char* name;
        std::function<void(const QString& running, const QString& download)> make;
    };
    const TestPki& p = pki;
    // The lambdas capture `p` by reference. They run only inside the loop below, while the shared
    // TestPki is alive.
    const Case cases[] = {
        {"unsigned download", [&](const QString&, const QString& dl) { writeFile(dl, program('b')); }},
        {"download changed after signing",
         [&](const QString&, const QString& dl) {
             TestPki::writeSigned(dl, program('b'), p.publisher);
             changeByte(dl, 100);
         }},
        {"signature block changed",
         [&](const QString&, const QString& dl) {
             TestPki::writeSigned(dl, program('b'), p.publisher);
             // Counting back from the end, this reaches 20 bytes before the trailer, so the change
             // falls in the signature and leaves the trailer as it was.
             changeByte(dl, -signing::SignedFile::kTrailerSize - 20);
         }},
        {"trailer length past the start",
         [&](const QString&, const QString& dl) {
             TestPki::writeSigned(dl, program('b'), p.publisher);
             // Counting back from the end, this reaches the byte three past the start of the
             // trailer, which alters the trailer itself.
             changeByte(dl, -signing::SignedFile::kTrailerSize + 3);
         }},
        {"another publisher under the same root",
         [&](const QString&, const QString& dl) { TestPki::writeSigned(dl, program('b'), p.otherPublisher); }},
        {"the publisher's name under another root",
         [&](const QString&, const QString& dl) { TestPki::writeSigned(dl, program('b'), p.impostor); }},
        {"the publisher's name in other letter case",
         [&](const QString&, const QString& dl) { TestPki::writeSigned(dl, program('b'), p.lookAlike); }},
        {"a download too large to be a release",
         [&](const QString&, const QString& dl) {
             TestPki::writeSigned(dl, program('b'), p.publisher);
             QFile file(dl);
             ASSERT_TRUE(file.resize(qint64(300) * 1024 * 1024)); // sparse: nothing is written
         }},
        {"a certificate not for code",
         [&](const QString&, const QString& dl) { TestPki::writeSigned(dl, program('b'), p.notForCode); }},
        {"a key usage of key encipherment alone",
         [&](const QString&, const QString& dl) { TestPki::writeSigned(dl, program('b'), p.keyEnciphermentOnly); }},
        {"a key usage of key agreement alone",
         [&](const QString&, const QString& dl) { TestPki::writeSigned(dl, program('b'), p.keyAgreementOnly); }},
        {"a certificate authority as signer",
         [&](const QString&, const QString& dl) { TestPki::writeSigned(dl, program('b'), p.authority); }},
        {"an intermediate whose extended key usage excludes code signing",
         [&](const QString&, const QString& dl) {
             TestPki::writeSigned(dl, program('b'), p.underServerIntermediate);
         }},
        {"such an intermediate two up the chain",
         [&](const QString&, const QString& dl) {
             TestPki::writeSigned(dl, program('b'), p.twoBelowServerIntermediate);
         }},
        {"an expired certificate",
         [&](const QString&, const QString& dl) { TestPki::writeSigned(dl, program('b'), p.expired); }},
        {"a certificate not yet valid",
         [&](const QString&, const QString& dl) { TestPki::writeSigned(dl, program('b'), p.notYetValid); }},
        {"a root whose validity ended",
         [&](const QString& run, const QString& dl) {
             // Both files carry the same root, so only that root's expired validity can explain
             // the refusal.
             TestPki::writeSigned(run, program('a'), p.underExpiredRoot);
             TestPki::writeSigned(dl, program('b'), p.underExpiredRoot);
         }},
        {"running executable unsigned",
         [&](const QString& run, const QString& dl) {
             writeFile(run, program('a'));
             TestPki::writeSigned(dl, program('b'), p.publisher);
         }},
        {"running executable changed",
         [&](const QString& run, const QString& dl) {
             // Flips a byte of the running executable that the loop has just signed, so its own
             // signature no longer matches.
             changeByte(run, 5);
             TestPki::writeSigned(dl, program('b'), p.publisher);
         }},
        {"running executable under another root",
         [&](const QString& run, const QString& dl) {
             TestPki::writeSigned(run, program('a'), p.impostor);
             TestPki::writeSigned(dl, program('b'), p.publisher);
         }},
        {"no download", [&](const QString&, const QString&) {}},
    };
    // The order of these steps matters. The old download is removed first, so "no download" really
    // has none. The running executable is signed afresh before `make`, so cases that replace or
    // alter it start from a good file.
    for (const Case& c : cases) {
        QFile::remove(download());
        TestPki::writeSigned(running(), program('a'), pki.publisher);
        c.make(running(), download());
        QString reason;
        EXPECT_FALSE(signing::CodeSignature::samePublisher(running(), download(), &reason)) << c.name;
        EXPECT_FALSE(reason.isEmpty()) << c.name;
    }
}

// Each kind of path must be refused with "not a regular file". For the FIFO, the check must also
// not block opening it, since no writer ever comes.
TEST_F(CodeSignatureTest, DownloadThatIsNoRegularFileIsRefusedWithoutWaitingOnIt)
{
    struct Case {
        const char* name;
        std::function<void(const QString& download)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const QString& dl) { ASSERT_EQ(::mkfifo(QFile::encodeName(dl).constData(), 0600), 0); }},
        {"a link to /dev/zero", [](const QString& dl) { ASSERT_TRUE(QFile::link("/dev/zero", dl)); }},
        {"a folder", [](const QString& dl) { ASSERT_TRUE(QDir().mkdir(dl)); }},
    };
    TestPki::writeSigned(running(), program('a'), pki.publisher);
    for (const Case& c : cases) {
        // QFile::remove deletes a file or link but no folder, and rmdir deletes only an empty
        // folder. Together they clear whatever the previous case left, and whichever call does not
        // apply simply fails.
        QFile::remove(download());
        QDir().rmdir(download());
        c.make(download());
        // Set up after the path exists and before the check. The test then expects it to report
        // that the check did not wait on the path.
        const WatchedFifo rescue(download(), WatchedFifo::Existing);
        QString reason;
        EXPECT_FALSE(signing::CodeSignature::samePublisher(running(), download(), &reason)) << c.name;
        EXPECT_FALSE(rescue.waited()) << c.name << ": the check waited on the FIFO";
        EXPECT_TRUE(reason.contains("not a regular file")) << c.name << ": " << reason.toStdString();
    }
}

// The split must return exactly what the join produced, and must refuse inputs that join did not
// make.
TEST(SignedFileTest, SplitsWhatJoinMadeAndNothingElse)
{
    const signing::SignedFile parts{"program bytes", "signature"};
    const QByteArray joined = parts.join();
    const auto split = signing::SignedFile::split(joined);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->content, parts.content);
    EXPECT_EQ(split->signature, parts.signature);

    // A join with an empty signature, which split must refuse like the damaged inputs.
    QByteArray zeroLength = signing::SignedFile{"program bytes", {}}.join();
    // The inputs are: nothing; a bare eight-byte string; a join cut short by one byte; a join
    // missing its first 14 bytes; and the empty-signature join. Failures print the input in hex.
    for (const QByteArray& bad : {QByteArray(), QByteArray("TVSIGN01"), joined.left(joined.size() - 1),
                                  joined.mid(14), zeroLength})
        EXPECT_FALSE(signing::SignedFile::split(bad)) << bad.toHex().toStdString();
}

namespace {

// An exit code of -1 marks a run that timed out or did not exit normally. It never equals the 0 or
// 1 that the tests expect.
struct ToolRun {
    int exitCode = -1;
    QString errors;
};

ToolRun signRelease(const QString& input, const QString& output, const TestPki::Identity& who)
{
    QProcess tool;
    // The tool's path comes from the build. Its arguments are the input, the output, the key and
    // the certificate, followed by each chain certificate.
    tool.start(QStringLiteral(TARNVALE_SIGN_RELEASE), QStringList{input, output, who.key, who.certificate} + who.chain);
    // Waits at most 30 seconds. A timeout or crash returns the default ToolRun, so the callers'
    // exit-code checks fail.
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit)
        return {};
    return {tool.exitCode(), QString::fromLocal8Bit(tool.readAllStandardError())};
}

} // namespace

// Signs one plain build with the release tool for every accepted combination. The installed check
// must accept the result, and the signed file must still hold the build's bytes unchanged.
TEST_F(CodeSignatureTest, ReleaseToolSignsSoThatTheCheckAccepts)
{
    const QString plain = dir.filePath("build.exe");
    writeFile(plain, program('c'));
    for (const Release& c : accepted()) {
        QFile::remove(download());
        TestPki::writeSigned(running(), program('a'), c.running);
        const ToolRun run = signRelease(plain, download(), c.download);
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.errors.toStdString();
        QString reason;
        EXPECT_TRUE(signing::CodeSignature::samePublisher(running(), download(), &reason))
            << c.name << ": " << reason.toStdString();
        // The signed file is split again, and its content must equal the unsigned build byte for
        // byte.
        const auto parts = signing::SignedFile::split(fileBytes(download()));
        ASSERT_TRUE(parts) << c.name;
        EXPECT_TRUE(parts->content == program('c')) << c.name;
    }
}

// For each certificate the check would refuse, the tool must exit with code 1. Its standard error
// must begin with "sign-release: ", the offending file and the reason, and no output file may be
// left behind.
TEST_F(CodeSignatureTest, ReleaseToolRefusesACertificateThatTheInstallWouldRefuse)
{
    struct Case {
        const char* name;
        const TestPki::Identity& who;
        QString named; // the file the message names
        const char* says;
    };
    // The named file is the certificate at fault: the signer's own certificate, the root at the
    // front of the chain, or the intermediate at chain index 0 or 1. For the case two levels
    // below, the intermediate that excludes code signing is the second chain entry.
    const Case cases[] = {
        {"expired", pki.expired, pki.expired.certificate, "the certificate expired on "},
        {"not yet valid", pki.notYetValid, pki.notYetValid.certificate, "the certificate is not valid before "},
        {"not for code", pki.notForCode, pki.notForCode.certificate,
         "the certificate may not sign code (it has no code-signing extended key usage)"},
        {"root expired", pki.underExpiredRoot, pki.underExpiredRoot.chain.front(), "the certificate expired on "},
        {"key encipherment alone", pki.keyEnciphermentOnly, pki.keyEnciphermentOnly.certificate,
         "the certificate's key usage does not allow digital signatures"},
        {"key agreement alone", pki.keyAgreementOnly, pki.keyAgreementOnly.certificate,
         "the certificate's key usage does not allow digital signatures"},
        {"certificate authority", pki.authority, pki.authority.certificate,
         "the certificate is a certificate authority (basic constraints CA:TRUE)"},
        {"intermediate not for code", pki.underServerIntermediate, pki.underServerIntermediate.chain.at(0),
         "the intermediate certificate's extended key usage excludes code signing"},
        {"intermediate two up not for code", pki.twoBelowServerIntermediate, pki.twoBelowServerIntermediate.chain.at(1),
         "the intermediate certificate's extended key usage excludes code signing"},
    };
    const QString plain = dir.filePath("build.exe");
    writeFile(plain, program('c'));
    for (const Case& c : cases) {
        QFile::remove(download());
        const ToolRun run = signRelease(plain, download(), c.who);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.errors.startsWith("sign-release: " + c.named + ": " + c.says)) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("the installed program refuses a release signed with it")) << c.name;
        // A refusal must leave no partly signed download for the check to find.
        EXPECT_FALSE(QFile::exists(download())) << c.name;
    }
}
