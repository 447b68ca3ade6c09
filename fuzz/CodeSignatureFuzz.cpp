// Any signature and trailer after the content of a download: the publisher check refuses it,
// never crashes and leaks nothing. The running executable is signed by the publisher; no input
// can carry the publisher's signature over this content (code-signature/make-corpus.sh made
// the seeds), so every input must be refused.
#include "FuzzSupport.h"
#include "signing/CodeSignature.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString running = QStringLiteral(TARNVALE_FUZZ_RUNNING_EXECUTABLE);
    const QByteArray download =
        QByteArrayLiteral("Tarnvale, downloaded\n") + QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = fuzz::writeInput("Tarnvale_Nuevo.exe", download);
    QString reason;
    fuzz::check(!signing::CodeSignature::samePublisher(running, path, &reason),
                "a download without the publisher's signature over it is refused");
    fuzz::check(!reason.isEmpty(), "a refusal says why");
    return 0;
}
