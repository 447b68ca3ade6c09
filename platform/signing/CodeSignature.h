#pragma once

#include <QString>

namespace signing {

// The publisher check of an executable downloaded to replace the running one. Both files are
// signed as SignedFile lays out.
//
// Trust: the only trust anchor is the self-signed root certificate at the top of the chain
// that the running executable's own signature carries. The running program is the party that
// does the check, so its signature is where the publisher's root travels with each release;
// a download signed under any other root fails.
//
// Reentrant; reads the two files, writes nothing.
class CodeSignature {
public:
    // True when the running executable carries a valid signature (its certificates' validity
    // dates are not checked: they were checked when it was installed) whose chain ends in a
    // self-signed root, and `candidate` carries a valid signature whose signer chains to that
    // root, is within its validity dates, and has the same subject as the running
    // executable's signer. Both signers must be allowed to sign code: key usage, no certificate
    // authority, extended key usage of the signer and of every certificate between it and the
    // root (CodeSigningUsage.h).
    // On false, `reason` (when given) says why.
    static bool samePublisher(const QString& runningExecutable, const QString& candidate,
                              QString* reason = nullptr);
};

} // namespace signing
