/*
 * Builds, once per process, a set of openssl keys and certificates in a temporary folder: a root,
 * roots and intermediates of other kinds, and leaves that differ from the genuine publisher by
 * issuer, name, key usage, extended usage or validity dates. Each Identity holds a key file, a
 * certificate file and a chain of issuer certificates from nearest up. The constructor runs the
 * steps in one && chain, so the first failure stops it with its reason in error_. writeSigned
 * signs content with an identity as CMS and writes content and signature together through
 * SignedFile.
 */
#include "TestPki.h"

#include "signing/SignedFile.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>

#include <stdexcept>

namespace {

// Runs the openssl command; the error text is empty when it succeeded.
QString openssl(const QStringList& arguments)
{
    // openssl is found through the search path.
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    // Success needs a finish within 30 s, a normal exit and code 0; any other outcome yields the
    // command line and its standard error.
    if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return QString();
    return QStringLiteral("openssl ") + arguments.join(' ') + QStringLiteral(": ") +
           QString::fromLocal8Bit(process.readAllStandardError());
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // Failures throw; prepareCa turns them into error_, writeSigned lets them reach the caller.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// A date for the openssl ca command, `days` from now.
QString daysFromNow(int days)
{
    // Fourteen digits in UTC followed by Z, the form -startdate and -enddate take; negative `days`
    // give a time in the past.
    return QDateTime::currentDateTimeUtc().addDays(days).toString(QStringLiteral("yyyyMMddHHmmss'Z'"));
}

// Every file that the openssl ca command keeps, in `folder`.
QByteArray caConfig(const QString& folder)
{
    // %1 fills all three places with the folder; the policy asks only for a commonName,
    // copy_extensions carries the request's extensions into the certificate, and unique_subject =
    // no lets several certificates share the publisher's subject.
    return QStringLiteral("[ca]\n"
                          "default_ca = test\n"
                          "[test]\n"
                          "database = %1/index.txt\n"
                          "new_certs_dir = %1\n"
                          "serial = %1/serial\n"
                          "default_md = sha256\n"
                          "policy = any\n"
                          "copy_extensions = copy\n"
                          "unique_subject = no\n"
                          "[any]\n"
                          "commonName = supplied\n"
                          "organizationName = optional\n")
        .arg(folder)
        .toUtf8();
}

// The subject shared by the genuine publisher and by several identities that differ from it
// elsewhere.
const QString publisherName = QStringLiteral("/O=Quorvex/CN=Quorvex Software");

// The extensions of a certificate; no extended key usage when `usage` is empty.
QStringList extensions(const QString& constraints, const QString& keyUsage, const QString& usage = QString())
{
    // basicConstraints and keyUsage are marked critical, extendedKeyUsage is not; three parts give
    // six arguments.
    QStringList made{"-addext", "basicConstraints=critical," + constraints, "-addext", "keyUsage=critical," + keyUsage};
    if (!usage.isEmpty())
        made += QStringList{"-addext", "extendedKeyUsage=" + usage};
    return made;
}

// Roots carry no extended key usage.
const QStringList rootExtensions = extensions("CA:TRUE", "keyCertSign");

QStringList leafExtensions(const QString& usage)
{
    return extensions("CA:FALSE", "digitalSignature", usage);
}

} // namespace

const TestPki& TestPki::shared()
{
    // A function-local static: built once on first use, shared by every test, its files kept for
    // the process's life.
    static const TestPki pki;
    return pki;
}

TestPki::TestPki()
{
    // Identities used only as issuers; `intermediate` is overwritten by each later intermediate
    // once its leaf is made.
    Identity root;
    Identity foreign;
    Identity serverRoot;
    Identity expiredRoot;
    Identity serverIntermediate;
    Identity intermediate; // below which nothing else is made
    // Order matters: each issuer precedes what it signs, twoBelowServerIntermediate needs
    // serverIntermediate filled in, prepareCa precedes makeDated, and "root" and "expiredroot"
    // name files written by earlier steps.
    const bool made =
        dir_.isValid() && makeRoot(root, "root", "/CN=Test Release CA", rootExtensions) &&
        makeRoot(foreign, "foreign", "/CN=Test Release CA", rootExtensions) &&
        makeRoot(serverRoot, "serverroot", "/CN=Test Server CA",
                 extensions("CA:TRUE", "keyCertSign", "serverAuth")) &&
        makeLeaf(publisher, "publisher", root, publisherName, "codeSigning") &&
        makeLeaf(otherPublisher, "other", root, "/O=Someone Else/CN=Someone Else", "codeSigning") &&
        makeLeaf(impostor, "impostor", foreign, publisherName, "codeSigning") &&
        makeLeaf(notForCode, "server", root, publisherName, "serverAuth") &&
        makeLeaf(lookAlike, "lookalike", root, "/O=quorvex/CN=quorvex software", "codeSigning") &&
        makeIssued(keyEnciphermentOnly, "encipherment", root, publisherName,
                   extensions("CA:FALSE", "keyEncipherment", "codeSigning")) &&
        makeIssued(keyAgreementOnly, "agreement", root, publisherName,
                   extensions("CA:FALSE", "keyAgreement", "codeSigning")) &&
        makeIssued(authority, "authority", root, publisherName,
                   extensions("CA:TRUE", "digitalSignature,keyCertSign", "codeSigning")) &&
        makeBelowIntermediate(underServerIntermediate, serverIntermediate, "server", root, "serverAuth") &&
        makeBelowIntermediate(twoBelowServerIntermediate, intermediate, "belowserver", serverIntermediate,
                              QString()) &&
        makeBelowIntermediate(underCodeIntermediate, intermediate, "code", root, "codeSigning") &&
        makeBelowIntermediate(underAnyUsageIntermediate, intermediate, "any", root, "anyExtendedKeyUsage") &&
        makeBelowIntermediate(underPlainIntermediate, intermediate, "plain", root, QString()) &&
        makeLeaf(underServerRoot, "underserverroot", serverRoot, publisherName, "codeSigning") && prepareCa() &&
        makeDated(expired, "expired", "root", publisherName, -60, -30) &&
        makeDated(notYetValid, "future", "root", publisherName, 30, 60) &&
        makeDated(expiredRoot, "expiredroot", QString(), "/CN=Test Release CA", -60, -30) &&
        makeDated(underExpiredRoot, "lateleaf", "expiredroot", publisherName, -1, 30);
    // Every other failing step fills error_, so an empty one here means the folder could not be
    // made.
    if (!made && error_.isEmpty())
        error_ = QStringLiteral("no temporary folder");
}

bool TestPki::run(const QStringList& arguments)
{
    // Overwritten by each call, so after a failure it holds the failing command's message.
    error_ = openssl(arguments);
    return error_.isEmpty();
}

bool TestPki::makeRoot(Identity& out, const QString& name, const QString& subject, const QStringList& extensions)
{
    out.key = dir_.filePath(name + ".key");
    out.certificate = dir_.filePath(name + ".pem");
    // A root's chain is the root's own certificate.
    out.chain = QStringList{out.certificate};
    // A self-signed certificate valid for 30 days, with an unencrypted P-256 key.
    return run(QStringList{"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days",
                           "30", "-subj", subject} +
               extensions + QStringList{"-keyout", out.key, "-out", out.certificate});
}

bool TestPki::makeLeaf(Identity& out, const QString& name, const Identity& issuer, const QString& subject,
                       const QString& usage)
{
    return makeIssued(out, name, issuer, subject, leafExtensions(usage));
}

bool TestPki::makeIssued(Identity& out, const QString& name, const Identity& issuer, const QString& subject,
                         const QStringList& extensions)
{
    out.key = dir_.filePath(name + ".key");
    out.certificate = dir_.filePath(name + ".pem");
    // The issuer, then its own chain; a root's chain is the root alone.
    out.chain = issuer.chain;
    if (out.chain.front() != issuer.certificate)
        out.chain.prepend(issuer.certificate);
    // req -x509 with -CA and -CAkey signs the new certificate with the issuer's key.
    return run(QStringList{"req", "-x509", "-CA", issuer.certificate, "-CAkey", issuer.key, "-newkey", "ec",
                           "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "30", "-subj", subject} +
               extensions + QStringList{"-keyout", out.key, "-out", out.certificate});
}

bool TestPki::makeBelowIntermediate(Identity& out, Identity& intermediate, const QString& name, const Identity& issuer,
                                    const QString& usage)
{
    // For "code": an intermediate "code-ca" with keyCertSign and codeSigning under `issuer`, then
    // a code-signing leaf "under-code" for the publisher beneath it.
    return makeIssued(intermediate, name + "-ca", issuer, "/CN=Test " + name + " intermediate CA",
                      extensions("CA:TRUE", "keyCertSign", usage)) &&
           makeLeaf(out, "under-" + name, intermediate, publisherName, "codeSigning");
}

bool TestPki::prepareCa()
{
    try {
        // Turns write failures into error_, so the constructor's chain stops with the reason.
        writeAll(dir_.filePath("ca.cnf"), caConfig(dir_.path()));
        writeAll(dir_.filePath("index.txt"), QByteArray());
        // An empty database and a starting serial that the ca command advances.
        writeAll(dir_.filePath("serial"), "1000\n");
    } catch (const std::runtime_error& error) {
        error_ = QString::fromStdString(error.what());
        return false;
    }
    return true;
}

// Through the openssl ca command, the one that takes validity dates of any kind. A code-signing
// leaf under `issuer`, or a root when `issuer` is empty.
bool TestPki::makeDated(Identity& out, const QString& name, const QString& issuer, const QString& subject,
                        int fromDays, int untilDays)
{
    out.key = dir_.filePath(name + ".key");
    out.certificate = dir_.filePath(name + ".pem");
    const QString request = dir_.filePath(name + ".csr");
    // A root signs its own request; otherwise the issuer's files are found by name in the folder,
    // so the issuer must have been made earlier.
    const QStringList signedBy = issuer.isEmpty()
                                     ? QStringList{"-selfsign", "-keyfile", out.key}
                                     : QStringList{"-cert", dir_.filePath(issuer + ".pem"), "-keyfile",
                                                   dir_.filePath(issuer + ".key")};
    // The chain holds the issuer's certificate alone, or the root itself; e.g. "expired" under
    // "root" gives {root.pem}.
    out.chain = QStringList{issuer.isEmpty() ? out.certificate : dir_.filePath(issuer + ".pem")};
    // First a key and a request carrying the extensions, then the ca command signs it; fromDays
    // -60 and untilDays -30 give a certificate that ended 30 days ago.
    return run(QStringList{"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj",
                           subject} +
               (issuer.isEmpty() ? rootExtensions : leafExtensions("codeSigning")) +
               QStringList{"-keyout", out.key, "-out", request}) &&
           run(QStringList{"ca", "-batch", "-config", dir_.filePath("ca.cnf"), "-in", request, "-startdate",
                           daysFromNow(fromDays), "-enddate", daysFromNow(untilDays), "-preserveDN", "-notext",
                           "-out", out.certificate} +
               signedBy);
}

void TestPki::writeSigned(const QString& path, const QByteArray& content, const Identity& who)
{
    // Scratch files beside `path`, removed whether or not signing succeeds.
    const QString unsigned_ = path + QStringLiteral(".unsigned");
    const QString chain = path + QStringLiteral(".chain");
    const QString signature = path + QStringLiteral(".signature");
    QByteArray certificates;
    // The chain's certificates, concatenated and passed as -certfile, go into the signature
    // alongside the signer's.
    for (const QString& member : who.chain)
        certificates += readAll(member);
    writeAll(unsigned_, content);
    writeAll(chain, certificates);
    const QString error = openssl({"cms", "-sign", "-binary", "-in", unsigned_, "-signer", who.certificate, "-inkey",
                                   who.key, "-certfile", chain, "-outform", "DER", "-out", signature});
    // The signature is read before the scratch files are removed; on failure the error is thrown
    // only after cleanup.
    const QByteArray der = error.isEmpty() ? readAll(signature) : QByteArray();
    for (const QString& scratch : {unsigned_, chain, signature})
        QFile::remove(scratch);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
    // The final file joins the content and the DER signature through SignedFile.
    writeAll(path, signing::SignedFile{content, der}.join());
}
