// TPrincipal: the update, from the firmware image to the reset of the tester.
#include "TPrincipal.h"

#include "FirmwareImage.h"
#include "GradientProgress.h"

#include <QPlainTextEdit>

#include <algorithm>
#include <array>

namespace {

using korlune::BootloaderLink;
using korlune::FirmwareImage;

constexpr quint32 kEraseAddress = 0x53FFE;   // last word of the application region
constexpr quint16 kApplicationPages = 168;   // pages of 0x800 address units below 0x54000
constexpr quint16 kLastPage = 1;
constexpr quint32 kRedirectAddress = 0x53C04;
constexpr int kReportsPerBlock = FirmwareImage::BlockSize / BootloaderLink::PayloadSize;

// The block that rewrites the last page: erased words, then the image's own first two words.
std::array<quint8, FirmwareImage::BlockSize> redirectBlock(const std::vector<quint8>& raw)
{
    std::array<quint8, FirmwareImage::BlockSize> block;
    block.fill(0xFF);
    const quint8 firstWords[6] = {raw[0], raw[1], raw[2], raw[4], raw[5], raw[6]};
    std::copy(std::begin(firstWords), std::end(firstWords), block.end() - 6);
    return block;
}

} // namespace

void TPrincipal::Actualizar()
{
    // The image is read before anything is erased; an error leaves the tester as it was.
    const FirmwareImage image = FirmwareImage::load(FirmwareImage::imagePath(flasherFolder_),
                                                    [this](const QString& line) { log(line); });
    RawImage = image.rawImage();
    PackedImage = image.packedImage();

    log(QStringLiteral("Sincronizamos"));
    Link.waitForReply(BootloaderLink::CmdSync);

    Link.command(BootloaderLink::CmdHandshake);
    Link.waitForReply(BootloaderLink::CmdHandshake);

    log(QStringLiteral("Borrando Memoria"));
    addLine(Memo2, text(korlune::FlasherMessage::MsgErasing));
    for (int pass = 0; pass < 2; ++pass) {
        Link.command(BootloaderLink::CmdErase, kEraseAddress, kApplicationPages);
        Link.waitForReply(BootloaderLink::CmdErase);
        log(QStringLiteral("Borrado"));
    }

    log(QStringLiteral("Grabando"));
    addLine(Memo2, text(korlune::FlasherMessage::MsgSaving));
    ProgressLine = lineCount(Memo2) - 1;
    qsizetype sent = 0;
    const qsizetype blocks = qsizetype(PackedImage.size()) / FirmwareImage::BlockSize;
    for (qsizetype b = 0; b < blocks; ++b) {
        // Block b holds words 512 b onwards: program address 0x400 b.
        Link.command(BootloaderLink::CmdProgram, quint32(b) * 0x400, FirmwareImage::BlockSize);
        sendBlock(PackedImage.data() + b * FirmwareImage::BlockSize, &sent);
        Link.waitForReply(BootloaderLink::CmdProgram);
    }

    log(QStringLiteral("Borrando Memoria redireccionamiento"));
    Link.command(BootloaderLink::CmdErase, kEraseAddress, kLastPage);
    Link.waitForReply(BootloaderLink::CmdErase);
    Link.command(BootloaderLink::CmdProgram, kRedirectAddress, FirmwareImage::BlockSize);
    log(QStringLiteral("Grabando redireccionamiento"));
    sendBlock(redirectBlock(RawImage).data(), nullptr);
    log(QStringLiteral("Reseteando dispositivo"));
    Link.waitForReply(BootloaderLink::CmdProgram);

    UpdateFinished = true;
    Link.command(BootloaderLink::CmdReset); // the tester restarts: no reply comes
    log(QStringLiteral("Dispositivo reseteado"));
}

void TPrincipal::sendBlock(const quint8* block, qsizetype* sent)
{
    for (int r = 0; r < kReportsPerBlock; ++r) {
        Link.data(block + r * BootloaderLink::PayloadSize);
        if (sent) {
            *sent += BootloaderLink::PayloadSize;
            showProgress(*sent);
        }
    }
}

void TPrincipal::showProgress(qsizetype sent)
{
    // The whole percent, raised; shown only when it grows, so at most 100 times.
    const qsizetype total = qsizetype(PackedImage.size());
    const int percent = int((sent * 100 + total - 1) / total);
    if (percent <= LastPercent)
        return;
    LastPercent = percent;
    pb2->setPercent(percent);
    pb2->repaint();
    setLine(Memo2, ProgressLine, text(korlune::FlasherMessage::MsgSaving) + QString::number(percent) +
                                     QStringLiteral(" %"));
}
