#pragma once

// Internal to the signing library (its .cpp files alone include it): the one rule for a
// certificate's right to sign code, so that the signer refuses what the check refuses.

#include <openssl/x509.h>

#include <optional>
#include <string>
#include <vector>

namespace signing {

// `from`, then its issuer among `candidates`, that one's issuer and so on: up to a self-signed
// certificate, to one whose issuer is not among them, or to a bound of eight certificates.
std::vector<X509*> issuerPath(X509* from, STACK_OF(X509) * candidates);

// Whether the certificate is self-signed: the root of its chain.
bool isSelfSigned(X509* certificate);

// The certificate of a signer's chain that takes away the signer's right to sign code, and why
// (a phrase that speaks of "the certificate").
struct CodeSigningRefusal {
    X509* certificate;
    std::string why;
};

// The signer may sign code when its key usage, if it carries one, allows digital signatures, it
// is no certificate authority, its extended key usage names code signing, and every certificate
// between it and the root that carries an extended key usage allows code signing (by name or as
// any usage). The root is the trust anchor; its usages are not looked at. `chain` holds the
// signer's issuers; other certificates among them do no harm.
std::optional<CodeSigningRefusal> codeSigningRefusal(X509* signer, STACK_OF(X509) * chain);

} // namespace signing
