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

    // The one set of the test program; check error() before use.
    static const TestPki& shared();
    const QString& error() const { return error_; }

    // Writes `content`, signed by `who` with the openssl command whatever its certificate, to
    // `path`. Throws std::runtime_error.
    static void writeSigned(const QString& path, const QByteArray& content, const Identity& who);

private:
    TestPki();
    bool run(const QStringList& arguments);
    bool makeRoot(const QString& name, const QString& subject);
    bool makeLeaf(Identity& out, const QString& name, const QString& root, const QString& subject,
                  const QString& usage);
    bool prepareCa();
    bool makeDated(Identity& out, const QString& name, const QString& issuer, const QString& subject, int fromDays,
                   int untilDays);

    QTemporaryDir dir_;
    QString error_;
};
