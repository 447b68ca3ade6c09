#include "signing/CodeSignature.h"

#include "file/FileBounds.h"
#include "file/RegularFile.h"
#include "signing/CodeSigningUsage.h"
#include "signing/SignedFile.h"

#include <algorithm>

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace signing {

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CmsFree {
    void operator()(CMS_ContentInfo* p) const { CMS_ContentInfo_free(p); }
};
struct X509Free {
    void operator()(X509* p) const { X509_free(p); }
};
struct StoreFree {
    void operator()(X509_STORE* p) const { X509_STORE_free(p); }
};
struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};
struct CertsFree {
    void operator()(STACK_OF(X509) * p) const { sk_X509_pop_free(p, X509_free); }
};
struct StoreContextFree {
    void operator()(X509_STORE_CTX* p) const { X509_STORE_CTX_free(p); }
};
using Certs = std::unique_ptr<STACK_OF(X509), CertsFree>;
using Cms = std::unique_ptr<CMS_ContentInfo, CmsFree>;
using Cert = std::unique_ptr<X509, X509Free>;

Cert share(X509* cert)
{
    X509_up_ref(cert);
    return Cert(cert);
}

std::string lastOpenSslError()
{
    char text[256] = "unknown error";
    if (const unsigned long code = ERR_get_error())
        ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return text;
}

struct Signature {
    QByteArray content;
    Cms cms;
};

// Only a regular file, opened without waiting, within the bound of a release: the check holds
// the file in memory, and OpenSSL takes the content's length as an int.
Signature readSignature(const QString& path)
{
    QByteArray bytes;
    try {
        bytes = files::readRegularFile(path, files::ProgramMaxBytes);
    } catch (const files::FileReadError& error) {
        throw Failure(error.what());
    }
    std::optional<SignedFile> parts = SignedFile::split(bytes);
    if (!parts)
        throw Failure(path.toStdString() + " is not signed");
    const auto* der = reinterpret_cast<const unsigned char*>(parts->signature.constData());
    const unsigned char* end = der + parts->signature.size();
    Cms cms(d2i_CMS_ContentInfo(nullptr, &der, long(parts->signature.size())));
    if (!cms || der != end || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed)
        throw Failure(path.toStdString() + ": malformed signature");
    if (sk_CMS_SignerInfo_num(CMS_get0_SignerInfos(cms.get())) != 1)
        throw Failure(path.toStdString() + ": not exactly one signer");
    return {std::move(parts->content), std::move(cms)};
}

// The self-signed certificate at the top of the signer's chain, from the certificates that
// the signature carries.
Cert rootOf(CMS_ContentInfo* cms)
{
    Certs certs(CMS_get1_certs(cms));
    if (!certs)
        throw Failure("the signature carries no certificates");
    CMS_SignerInfo* info = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(cms), 0);
    X509* signer = nullptr;
    for (int i = 0; i < sk_X509_num(certs.get()) && !signer; ++i) {
        if (CMS_SignerInfo_cert_cmp(info, sk_X509_value(certs.get(), i)) == 0)
            signer = sk_X509_value(certs.get(), i);
    }
    if (signer) {
        X509* top = issuerPath(signer, certs.get()).back();
        if (isSelfSigned(top))
            return share(top);
    }
    throw Failure("the signature's chain ends in no self-signed root");
}

// The chain that the signature's verification trusts, from the signer up to the root: built
// again from the same store and the same certificates, so it is the one that was verified.
Certs verifiedChain(X509_STORE* store, X509* signer, CMS_ContentInfo* cms)
{
    Certs carried(CMS_get1_certs(cms));
    std::unique_ptr<X509_STORE_CTX, StoreContextFree> context(X509_STORE_CTX_new());
    if (!context || X509_STORE_CTX_init(context.get(), store, signer, carried.get()) != 1)
        throw Failure("cannot verify the signer's chain: " + lastOpenSslError());
    if (X509_verify_cert(context.get()) != 1)
        throw Failure(std::string("the signer's chain is not valid: ") +
                      X509_verify_cert_error_string(X509_STORE_CTX_get_error(context.get())));
    return Certs(X509_STORE_CTX_get1_chain(context.get()));
}

// Names compared byte for byte in their DER form (X509_NAME_cmp folds case and blanks).
bool sameName(const X509_NAME* a, const X509_NAME* b)
{
    const unsigned char* derA = nullptr;
    const unsigned char* derB = nullptr;
    size_t lengthA = 0;
    size_t lengthB = 0;
    if (X509_NAME_get0_der(a, &derA, &lengthA) != 1 || X509_NAME_get0_der(b, &derB, &lengthB) != 1)
        return false;
    return lengthA == lengthB && std::equal(derA, derA + lengthA, derB);
}

// Verifies the signature over its content, the signer's chain up to `root` alone, and the
// signer's right to sign code; returns the signer's certificate.
Cert verify(const Signature& signature, X509* root, bool checkTime)
{
    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    X509_STORE_add_cert(store.get(), root);
    // Code signing certificates are not e-mail certificates; the usage is checked below.
    X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);
    X509_STORE_set_flags(store.get(), X509_V_FLAG_CHECK_SS_SIGNATURE | (checkTime ? 0 : X509_V_FLAG_NO_CHECK_TIME));
    std::unique_ptr<BIO, BioFree> content(
        BIO_new_mem_buf(signature.content.constData(), int(signature.content.size())));
    if (CMS_verify(signature.cms.get(), nullptr, store.get(), content.get(), nullptr, CMS_BINARY) != 1)
        throw Failure("signature not valid: " + lastOpenSslError());
    STACK_OF(X509)* signers = CMS_get0_signers(signature.cms.get());
    if (sk_X509_num(signers) != 1) {
        sk_X509_free(signers);
        throw Failure("not exactly one signer");
    }
    Cert signer = share(sk_X509_value(signers, 0));
    sk_X509_free(signers);
    const Certs chain = verifiedChain(store.get(), signer.get(), signature.cms.get());
    if (const auto refusal = codeSigningRefusal(signer.get(), chain.get()))
        throw Failure("the signer may not sign code: " + refusal->why);
    return signer;
}

} // namespace

bool CodeSignature::samePublisher(const QString& runningExecutable, const QString& candidate, QString* reason)
{
    ERR_clear_error();
    try {
        const Signature running = readSignature(runningExecutable);
        const Cert root = rootOf(running.cms.get());
        const Cert publisher = verify(running, root.get(), false);
        const Signature download = readSignature(candidate);
        const Cert signer = verify(download, root.get(), true);
        if (!sameName(X509_get_subject_name(publisher.get()), X509_get_subject_name(signer.get())))
            throw Failure("signed by another publisher");
        return true;
    } catch (const Failure& failure) {
        if (reason)
            *reason = QString::fromStdString(failure.what());
        return false;
    }
}

} // namespace signing
