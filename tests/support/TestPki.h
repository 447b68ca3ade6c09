#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Throw-away certificate authorities, keys and certificates, made with the openssl command
// when first asked for and kept for the run of the test program.
class TestPki {
public:
    struct Identity {
        QString key;
        QString certificate;
        QStringList chain; // up to and including the root
    };

    // The publisher of the program (O=Quorvex, CN=Quorvex Software) under the test root.
    Identity publisher;
    // Another subject under the same root.
    Identity otherPublisher;
    // The publisher's subject under another root.
    Identity impostor;
    // The publisher's subject under the same root, without the right to sign code.
    Identity notForCode;
    // The publisher's name in other letter case, under the same root.
    Identity lookAlike;
    // The publisher's subject under the test root, its validity ended a month ago.
    Identity expired;
    // The publisher's subject under the test root, valid from a month from now.
    Identity notYetValid;
    // The publisher's subject, valid, under a root of the test root's name whose validity ended.
    Identity underExpiredRoot;

    // The publisher's subject under the test root, for code signing, but its key usage allows
    // key encipherment alone, or key agreement alone.
    Identity keyEnciphermentOnly;
    Identity keyAgreementOnly;
    // The publisher's subject under the test root, for code signing and digital signatures, but
    // a certificate authority.
    Identity authority;
    // The publisher, for code signing, under an intermediate authority of the test root whose
    // extended key usage is server authentication alone; and two below that intermediate, under
    // one without an extended key usage.
    Identity underServerIntermediate;
    Identity twoBelowServerIntermediate;
    // The publisher, for code signing, under an intermediate authority of the test root whose
    // extended key usage is code signing, any extended key usage, or that carries none.
    Identity underCodeIntermediate;
    Identity underAnyUsageIntermediate;
    Identity underPlainIntermediate;
    // The publisher, for code signing, under a root of its own whose extended key usage is
    // server authentication alone.
    Identity underServerRoot;

    // The one set of the test program; check error() before use.
    static const TestPki& shared();
    const QString& error() const { return error_; }

    // Writes `content`, signed by `who` with the openssl command whatever its certificate, to
    // `path`. Throws std::runtime_error.
    static void writeSigned(const QString& path, const QByteArray& content, const Identity& who);

private:
    TestPki();
    bool run(const QStringList& arguments);
    bool makeRoot(Identity& out, const QString& name, const QString& subject, const QStringList& extensions);
    // A code signer's certificate for `usage` (an extended key usage).
    bool makeLeaf(Identity& out, const QString& name, const Identity& issuer, const QString& subject,
                  const QString& usage);
    // A certificate signed by `issuer`, with `extensions` (openssl -addext arguments).
    bool makeIssued(Identity& out, const QString& name, const Identity& issuer, const QString& subject,
                    const QStringList& extensions);
    // An intermediate authority under `issuer` with the extended key usage `usage` (none when
    // empty), and the publisher for code signing below it.
    bool makeBelowIntermediate(Identity& out, Identity& intermediate, const QString& name, const Identity& issuer,
                               const QString& usage);
    bool prepareCa();
    bool makeDated(Identity& out, const QString& name, const QString& issuer, const QString& subject, int fromDays,
                   int untilDays);

    QTemporaryDir dir_;
    QString error_;
};
