#pragma once

// Internal to the signing library (its .cpp files alone include it): the one rule for a
// certificate's right to sign code, so that the signer refuses what the check refuses.

#include <openssl/x509v3.h>

namespace signing {

// True when the certificate names code signing among its extended key usages.
inline bool maySignCode(X509* certificate)
{
    return (X509_get_extension_flags(certificate) & EXFLAG_XKUSAGE) &&
           (X509_get_extended_key_usage(certificate) & XKU_CODE_SIGN);
}

} // namespace signing
