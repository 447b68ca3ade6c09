// Signs a release executable so that the installed program accepts it as an update:
//   sign-release INPUT OUTPUT KEY.pem CERTIFICATE.pem [CHAIN.pem ...]
// The chain must end in the publisher's root certificate: the root that signs the installed
// program is the one a download must chain to. A certificate that the installed program would
// refuse (one outside its validity dates now; a signer whose key usage does not allow digital
// signatures, that is a certificate authority, or that may not sign code by its own extended key
// usage or by that of a certificate between it and the root) is refused here with exit code 1 and
// a message that names its file, and nothing is written.
#include "signing/ReleaseSigner.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: sign-release INPUT OUTPUT KEY.pem CERTIFICATE.pem [CHAIN.pem ...]\n");
        return 2;
    }
    try {
        signing::ReleaseSigner::sign(args[0], args[2], args[3], args.mid(4), args[1]);
    } catch (const signing::ReleaseSigner::Error& error) {
        std::fprintf(stderr, "sign-release: %s\n", error.what());
        return 1;
    }
    return 0;
}
