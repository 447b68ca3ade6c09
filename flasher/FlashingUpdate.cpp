// The flashing controller: the update, from the firmware image to the reset of the tester.
#include "FlashingController.h"

#include "FirmwareImage.h"
#include "FlasherView.h"

#include <algorithm>
#include <array>

namespace korlune {

namespace {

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

void FlashingController::Actualizar()
{
    // The image is read before anything is erased; an error leaves the tester as it was.
    const FirmwareImage image = FirmwareImage::load(FirmwareImage::imagePath(flasherFolder_),
                                                    [this](const QString& line) { view_.log(line); });
    rawImage_ = image.rawImage();
    packedImage_ = image.packedImage();

    view_.log(QStringLiteral("Sincronizamos"));
    link_.waitForReply(BootloaderLink::CmdSync);

    link_.command(BootloaderLink::CmdHandshake);
    link_.waitForReply(BootloaderLink::CmdHandshake);

    view_.log(QStringLiteral("Borrando Memoria"));
    view_.addStatusLine(text(FlasherMessage::MsgErasing));
    for (int pass = 0; pass < 2; ++pass) {
        link_.command(BootloaderLink::CmdErase, kEraseAddress, kApplicationPages);
        link_.waitForReply(BootloaderLink::CmdErase);
        view_.log(QStringLiteral("Borrado"));
    }

    view_.log(QStringLiteral("Grabando"));
    view_.addStatusLine(text(FlasherMessage::MsgSaving));
    progressLine_ = view_.statusLineCount() - 1;
    qsizetype sent = 0;
    const qsizetype blocks = qsizetype(packedImage_.size()) / FirmwareImage::BlockSize;
    for (qsizetype b = 0; b < blocks; ++b) {
        // Block b holds words 512 b onwards: program address 0x400 b.
        link_.command(BootloaderLink::CmdProgram, quint32(b) * 0x400, FirmwareImage::BlockSize);
        sendBlock(packedImage_.data() + b * FirmwareImage::BlockSize, &sent);
        link_.waitForReply(BootloaderLink::CmdProgram);
    }

    view_.log(QStringLiteral("Borrando Memoria redireccionamiento"));
    link_.command(BootloaderLink::CmdErase, kEraseAddress, kLastPage);
    link_.waitForReply(BootloaderLink::CmdErase);
    link_.command(BootloaderLink::CmdProgram, kRedirectAddress, FirmwareImage::BlockSize);
    view_.log(QStringLiteral("Grabando redireccionamiento"));
    sendBlock(redirectBlock(rawImage_).data(), nullptr);
    view_.log(QStringLiteral("Reseteando dispositivo"));
    link_.waitForReply(BootloaderLink::CmdProgram);

    updateFinished_ = true;
    link_.command(BootloaderLink::CmdReset); // the tester restarts: no reply comes
    view_.log(QStringLiteral("Dispositivo reseteado"));
}

void FlashingController::sendBlock(const quint8* block, qsizetype* sent)
{
    for (int r = 0; r < kReportsPerBlock; ++r) {
        link_.data(block + r * BootloaderLink::PayloadSize);
        if (sent) {
            *sent += BootloaderLink::PayloadSize;
            showProgress(*sent);
        }
    }
}

void FlashingController::showProgress(qsizetype sent)
{
    // The whole percent, raised; shown only when it grows, so at most 100 times.
    const qsizetype total = qsizetype(packedImage_.size());
    const int percent = int((sent * 100 + total - 1) / total);
    if (percent <= lastPercent_)
        return;
    lastPercent_ = percent;
    view_.showProgress(percent);
    view_.setStatusLine(progressLine_, text(FlasherMessage::MsgSaving) + QString::number(percent) + QStringLiteral(" %"));
}

} // namespace korlune
