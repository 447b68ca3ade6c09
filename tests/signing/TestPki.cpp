/*
 * Builds, once per test program, a set of throw-away certificate authorities and code-signing
 * identities by running the openssl command line into a temporary folder. The constructor chains
 * the steps with &&, so the first failure stops it, and `error_` holds that step's command and
 * openssl's error text. Each identity records the paths of its key, its certificate and the chain
 * to its root. writeSigned uses an identity to sign content with ReleaseSigner.
 */
#include "TestPki.h"

#include "ReleaseSigner.h"

#include <QFile>
#include <QProcess>

const TestPki& TestPki::shared()
{
    // A function-local static is built once, on first call, and kept until the program ends. All
    // tests therefore share one set of keys.
    static const TestPki pki;
    return pki;
}

TestPki::TestPki()
{
    // Two roots carry the same subject, so the impostor matches the publisher's names and differs
    // only in the key and root that issued it.
    const bool made = dir_.isValid() && makeRoot("root", "/CN=Test Release CA") &&
                      makeRoot("foreign", "/CN=Test Release CA") &&
                      makeLeaf(publisher, "publisher", "root", "/O=Quorvex/CN=Quorvex Software", "codeSigning") &&
                      makeLeaf(otherPublisher, "other", "root", "/O=Someone Else/CN=Someone Else", "codeSigning") &&
                      makeLeaf(impostor, "impostor", "foreign", "/O=Quorvex/CN=Quorvex Software", "codeSigning") &&
                      makeLeaf(notForCode, "server", "root", "/O=Quorvex/CN=Quorvex Software", "serverAuth") &&
                      makeLeaf(lookAlike, "lookalike", "root", "/O=quorvex/CN=quorvex software", "codeSigning");
    // `run` always sets `error_` when it fails. An empty error after a failure therefore means the
    // temporary folder itself was invalid.
    if (!made && error_.isEmpty())
        error_ = QStringLiteral("no temporary folder");
}

bool TestPki::run(const QStringList& arguments)
{
    QProcess openssl;
    // Runs "openssl" found through PATH.
    openssl.start(QStringLiteral("openssl"), arguments);
    // Fails when openssl has not finished within 30 seconds, crashed, or exited non-zero.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        error_ = QStringLiteral("openssl ") + arguments.join(' ') + QStringLiteral(": ") +
                 QString::fromLocal8Bit(openssl.readAllStandardError());
        return false;
    }
    return true;
}

bool TestPki::makeRoot(const QString& name, const QString& subject)
{
    // Makes a self-signed root with an unencrypted P-256 key, valid for 30 days. Its basic
    // constraints say CA:TRUE, and its only key usage is certificate signing.
    return run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "30",
                "-subj", subject, "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                "keyUsage=critical,keyCertSign", "-keyout", dir_.filePath(name + ".key"), "-out",
                dir_.filePath(name + ".pem")});
}

bool TestPki::makeLeaf(Identity& out, const QString& name, const QString& root, const QString& subject,
                       const QString& usage)
{
    // The paths are filled in before openssl runs, so an identity names its files even if making
    // them fails.
    out.key = dir_.filePath(name + ".key");
    out.certificate = dir_.filePath(name + ".pem");
    out.chain = QStringList{dir_.filePath(root + ".pem")};
    // Issues the leaf directly under the named root, which is why the chain is only the root. Each
    // leaf gets CA:FALSE, the digital-signature key usage and the given extended key usage.
    return run({"req", "-x509", "-CA", dir_.filePath(root + ".pem"), "-CAkey", dir_.filePath(root + ".key"),
                "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "30", "-subj", subject,
                "-addext", "basicConstraints=critical,CA:FALSE", "-addext", "keyUsage=critical,digitalSignature",
                "-addext", "extendedKeyUsage=" + usage, "-keyout", out.key, "-out", out.certificate});
}

void TestPki::writeSigned(const QString& path, const QByteArray& content, const Identity& who)
{
    // The content goes to a side file first, because ReleaseSigner::sign reads its input from a
    // path and writes the signed file to `path`.
    const QString unsigned_ = path + QStringLiteral(".unsigned");
    QFile file(unsigned_);
    // A short write counts as a failure too, and it throws so the calling test stops at once.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + unsigned_.toStdString());
    file.close();
    signing::ReleaseSigner::sign(unsigned_, who.key, who.certificate, who.chain, path);
    QFile::remove(unsigned_);
}
