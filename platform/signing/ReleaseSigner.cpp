/*
 * Produces a signed release. sign reads the input, key, signer certificate and chain from disk,
 * and refuses certificates that are not valid now or a signer that codeSigningRefusal rejects. It
 * then makes a detached binary CMS signature over the input bytes and writes content, signature
 * and trailer through SignedFile::join. The unique_ptr deleters free the OpenSSL objects on every
 * exit, including the exceptions thrown by fail and refuse. Every check runs before the output is
 * opened, and QSaveFile replaces the output only on commit.
 */
#include "signing/ReleaseSigner.h"

#include "signing/CodeSigningUsage.h"
#include "signing/SignedFile.h"

#include <QFile>
#include <QSaveFile>

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>

#include <ctime>
#include <limits>
#include <memory>

namespace signing {

namespace {

struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};
struct KeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct CertsFree {
    void operator()(STACK_OF(X509) * p) const { sk_X509_pop_free(p, X509_free); }
};
struct CmsFree {
    void operator()(CMS_ContentInfo* p) const { CMS_ContentInfo_free(p); }
};
using Bio = std::unique_ptr<BIO, BioFree>;

[[noreturn]] void fail(const std::string& what)
{
    // Only the first queued OpenSSL error goes into the message; the rest is cleared so it does
    // not show up in a later failure.
    char text[256] = "";
    if (const unsigned long code = ERR_get_error())
        ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    throw ReleaseSigner::Error(what + (text[0] ? std::string(": ") + text : std::string()));
}

Bio openPem(const QString& path)
{
    Bio bio(BIO_new_file(QFile::encodeName(path).constData(), "r"));
    if (!bio)
        fail("cannot read " + path.toStdString());
    return bio;
}

// The caller owns the returned certificate and frees it with X509_free.
X509* readCertificate(const QString& path)
{
    Bio bio = openPem(path);
    X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
    if (!cert)
        fail(path.toStdString() + " holds no certificate");
    return cert;
}

[[noreturn]] void refuse(const QString& path, const std::string& why)
{
    throw ReleaseSigner::Error(path.toStdString() + ": " + why +
                               "; the installed program refuses a release signed with it");
}

std::string dateOf(const ASN1_TIME* time)
{
    std::tm parts{};
    char text[32] = "";
    // A failed conversion gives a phrase in place of the date, so the refusal message still reads
    // as a sentence.
    if (ASN1_TIME_to_tm(time, &parts) != 1 || !std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts))
        return "an unreadable date";
    return text;
}

// The installed program checks every certificate of a download's chain against the time of
// the install, so a release is refused here whose certificates are not valid now.
void checkValidNow(X509* certificate, const QString& path)
{
    const ASN1_TIME* from = X509_get0_notBefore(certificate);
    const ASN1_TIME* until = X509_get0_notAfter(certificate);
    const int fromComparedToNow = X509_cmp_current_time(from);
    const int untilComparedToNow = X509_cmp_current_time(until);
    // X509_cmp_current_time gives 0 for an unreadable time, -1 for a time before now and 1 for one
    // after; so a start after now or an end before now refuses.
    if (fromComparedToNow == 0 || untilComparedToNow == 0)
        refuse(path, "the certificate's validity dates cannot be read");
    if (fromComparedToNow > 0)
        refuse(path, "the certificate is not valid before " + dateOf(from));
    if (untilComparedToNow < 0)
        refuse(path, "the certificate expired on " + dateOf(until));
}

} // namespace

void ReleaseSigner::sign(const QString& input, const QString& keyPem, const QString& certificatePem,
                         const QStringList& chain, const QString& output)
{
    // Drops errors left by earlier calls, so fail reports one from this signing.
    ERR_clear_error();
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly))
        fail("cannot read " + input.toStdString());
    SignedFile file{in.readAll(), {}};
    const QFileDevice::Permissions permissions = in.permissions();
    // The whole input is in memory and the file is closed, which lets output name the same file.
    in.close();

    Bio keyBio = openPem(keyPem);
    std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    if (!key)
        fail(keyPem.toStdString() + " holds no private key");
    std::unique_ptr<X509, decltype(&X509_free)> certificate(readCertificate(certificatePem), &X509_free);
    checkValidNow(certificate.get(), certificatePem);
    std::unique_ptr<STACK_OF(X509), CertsFree> certs(sk_X509_new_null());
    if (!certs)
        fail("out of memory");
    for (const QString& path : chain) {
        X509* member = readCertificate(path);
        // A certificate the stack failed to take is still ours to free; once pushed, CertsFree
        // frees it with the stack.
        if (!sk_X509_push(certs.get(), member)) {
            X509_free(member);
            fail("out of memory");
        }
        checkValidNow(member, path);
    }
    if (const auto refusal = codeSigningRefusal(certificate.get(), certs.get())) {
        // The chain's files stand in `certs` in their order.
        QString named = certificatePem;
        // Each member of certs was read from chain at the same index; a refused certificate not
        // found there is the signer, whose file stays named.
        for (int i = 0; i < sk_X509_num(certs.get()); ++i) {
            if (sk_X509_value(certs.get(), i) == refusal->certificate)
                named = chain[i];
        }
        refuse(named, refusal->why);
    }

    // BIO_new_mem_buf takes an int length.
    if (file.content.size() > std::numeric_limits<int>::max())
        fail("the file is too large to sign");
    Bio content(BIO_new_mem_buf(file.content.constData(), int(file.content.size())));
    std::unique_ptr<CMS_ContentInfo, CmsFree> cms(
        CMS_sign(certificate.get(), key.get(), certs.get(), content.get(), CMS_DETACHED | CMS_BINARY));
    if (!cms)
        fail("signing failed");
    unsigned char* der = nullptr;
    const int length = i2d_CMS_ContentInfo(cms.get(), &der);
    if (length <= 0)
        fail("encoding the signature failed");
    file.signature = QByteArray(reinterpret_cast<const char*>(der), length);
    // der was allocated by OpenSSL, so it is copied into the QByteArray first and then freed with
    // OPENSSL_free.
    OPENSSL_free(der);

    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly) || out.write(file.join()) < 0 || !out.commit())
        fail("cannot write " + output.toStdString());
    // Gives the output the input's permissions, so a signed executable stays executable.
    QFile::setPermissions(output, permissions);
}

} // namespace signing
