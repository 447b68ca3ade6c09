#include "ReleaseSigner.h"

#include "SignedFile.h"

#include <QFile>
#include <QSaveFile>

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>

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

X509* readCertificate(const QString& path)
{
    Bio bio = openPem(path);
    X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
    if (!cert)
        fail(path.toStdString() + " holds no certificate");
    return cert;
}

} // namespace

void ReleaseSigner::sign(const QString& input, const QString& keyPem, const QString& certificatePem,
                         const QStringList& chain, const QString& output)
{
    ERR_clear_error();
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly))
        fail("cannot read " + input.toStdString());
    SignedFile file{in.readAll(), {}};
    const QFileDevice::Permissions permissions = in.permissions();
    in.close();

    Bio keyBio = openPem(keyPem);
    std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    if (!key)
        fail(keyPem.toStdString() + " holds no private key");
    std::unique_ptr<X509, decltype(&X509_free)> certificate(readCertificate(certificatePem), &X509_free);
    std::unique_ptr<STACK_OF(X509), CertsFree> certs(sk_X509_new_null());
    for (const QString& path : chain)
        sk_X509_push(certs.get(), readCertificate(path));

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
    OPENSSL_free(der);

    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly) || out.write(file.join()) < 0 || !out.commit())
        fail("cannot write " + output.toStdString());
    QFile::setPermissions(output, permissions);
}

} // namespace signing
