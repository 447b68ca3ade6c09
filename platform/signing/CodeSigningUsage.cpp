/*
 * Decides whether a certificate may sign code. codeSigningRefusal checks the signer's key usage,
 * CA flag and extended key usage in that order. It then follows the issuer path that issuerPath
 * builds through the given chain, and refuses at the first intermediate before the root whose
 * extended key usage excludes code signing. The first failed check is returned with the
 * certificate it concerns; nullopt means none failed.
 */
#include "signing/CodeSigningUsage.h"

#include <openssl/x509v3.h>

namespace signing {

namespace {

// Far beyond any publisher's chain; ends a walk through certificates that issue each other.
constexpr int kMaxChainLength = 8;

bool hasExtendedKeyUsage(X509* certificate)
{
    // Lets callers tell a certificate without the extension from one that carries it.
    return X509_get_extension_flags(certificate) & EXFLAG_XKUSAGE;
}

} // namespace

std::vector<X509*> issuerPath(X509* from, STACK_OF(X509) * candidates)
{
    std::vector<X509*> path{from};
    while (int(path.size()) < kMaxChainLength && !isSelfSigned(path.back())) {
        X509* issuer = nullptr;
        for (int i = 0; i < sk_X509_num(candidates) && !issuer; ++i) {
            X509* cert = sk_X509_value(candidates, i);
            // Skipping path.back() keeps a certificate from being taken as its own issuer.
            if (cert != path.back() && X509_check_issued(cert, path.back()) == X509_V_OK)
                issuer = cert;
        }
        if (!issuer)
            break;
        path.push_back(issuer);
    }
    return path;
}

bool isSelfSigned(X509* certificate)
{
    return X509_check_issued(certificate, certificate) == X509_V_OK;
}

std::optional<CodeSigningRefusal> codeSigningRefusal(X509* signer, STACK_OF(X509) * chain)
{
    // Without a key usage extension every usage is allowed.
    if (!(X509_get_key_usage(signer) & KU_DIGITAL_SIGNATURE))
        return CodeSigningRefusal{signer, "the certificate's key usage does not allow digital signatures"};
    if (X509_get_extension_flags(signer) & EXFLAG_CA)
        return CodeSigningRefusal{signer, "the certificate is a certificate authority (basic constraints CA:TRUE)"};
    // The signer must carry the extension and name code signing; unlike the intermediates,
    // any-usage does not do.
    if (!hasExtendedKeyUsage(signer) || !(X509_get_extended_key_usage(signer) & XKU_CODE_SIGN))
        return CodeSigningRefusal{signer,
                                  "the certificate may not sign code (it has no code-signing extended key usage)"};
    const std::vector<X509*> path = issuerPath(signer, chain);
    // Index 0 is the signer, already checked; the walk ends at the first self-signed certificate.
    for (std::size_t i = 1; i < path.size() && !isSelfSigned(path[i]); ++i) {
        X509* intermediate = path[i];
        if (hasExtendedKeyUsage(intermediate) &&
            !(X509_get_extended_key_usage(intermediate) & (XKU_CODE_SIGN | XKU_ANYEKU)))
            return CodeSigningRefusal{intermediate,
                                      "the intermediate certificate's extended key usage excludes code signing"};
    }
    return std::nullopt;
}

} // namespace signing
