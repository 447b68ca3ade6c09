#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace signing {

// Signs a release executable for the publisher check of CodeSignature (developer tool and
// tests; the programs only verify).
class ReleaseSigner {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Writes `output`: the bytes of `input` followed by a detached CMS signature made with
    // the private key and certificate (PEM files), carrying the certificates of `chain` (PEM
    // files, the root among them), and the trailer. `output` may be `input`. Throws Error, and
    // writes nothing, also when the installed program would refuse the release: a certificate
    // outside its validity dates now, or a signer that may not sign code (CodeSigningUsage.h);
    // the message names the certificate's file.
    static void sign(const QString& input, const QString& keyPem, const QString& certificatePem,
                     const QStringList& chain, const QString& output);
};

} // namespace signing
