// The update as the flashing controller runs it: the reports written, the memory they leave,
// the reply waits and the progress.
#include "FlashingRig.h"
#include "HexFixture.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <numeric>

using sim::SimBootloader;
using korlune::fixture::firmwareBytes;

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Copies count bytes of the packed image from index from; the caller keeps that range inside
// packed.
QByteArray packedBytes(const std::vector<quint8>& packed, size_t from, size_t count)
{
    return QByteArray(reinterpret_cast<const char*>(packed.data() + from), qsizetype(count));
}

// The memory after an update: the packed image from address 0, the last page of the
// application region erased, the image's own first two words at 0x54000, the rest untouched.
class MemoryAfterUpdate : public ::testing::TestWithParam<size_t> {};

// read(address, n) gives 3 bytes per word and addresses step by 2, so the region below 0x53800 is
// 0x53800 / 2 * 3 bytes.
TEST_P(MemoryAfterUpdate, HoldsThePackedImageAndTheRedirect)
{
    FlashingRig rig;
    const std::vector<quint8> raw = firmwareBytes(GetParam());
    rig.writeImage(raw);
    auto bootloader = std::make_shared<SimBootloader>();
    // Filling memory with 0x5A first tells untouched words apart from erased ones (0xFF).
    const QByteArray oldFirmware(SimBootloader::MemoryEnd / 2 * 3, char(0x5A));
    bootloader->write(0, oldFirmware);
    ASSERT_TRUE(rig.update(bootloader));

    const std::vector<quint8>& packed = rig.flasher->PackedImage();
    // The 0xA8000-byte image packs to 0x7E000 bytes, 0x400 words more than the 0x7D400 bytes below
    // 0x53800, so min cuts it there; the smaller image leaves 0xFF after its end.
    QByteArray expected(0x53800 / 2 * 3, char(0xFF));
    expected.replace(0, qsizetype(std::min<size_t>(packed.size(), expected.size())),
                     packedBytes(packed, 0, std::min<size_t>(packed.size(), expected.size())));
    // The first two words at address 0 hold fixed bytes, not the image's own, which are checked at
    // 0x54000 instead.
    expected.replace(0, 6, bytes({0x00, 0x40, 0x04, 0x05, 0x00, 0x00}));
    EXPECT_TRUE(bootloader->read(0, 0x53800 / 2) == expected);
    EXPECT_EQ(bootloader->read(0x53800, 0x400), QByteArray(0x400 * 3, char(0xFF)));
    EXPECT_EQ(bootloader->read(0x54000, 2), bytes({raw[0], raw[1], raw[2], raw[4], raw[5], raw[6]}));
    // Nothing is written from 0x54004 on, so the old fill stays.
    EXPECT_EQ(bootloader->read(0x54004, (SimBootloader::MemoryEnd - 0x54004) / 2),
              oldFirmware.left((SimBootloader::MemoryEnd - 0x54004) / 2 * 3));
    EXPECT_EQ(bootloader->outOfRangeBytes(), 0);
}

// 2052 bytes spills four bytes past one 2048-byte block.
INSTANTIATE_TEST_SUITE_P(Images, MemoryAfterUpdate, ::testing::Values(size_t(2052), size_t(0xA8000)),
                         [](const auto& test) { return "Bytes" + std::to_string(test.param); });

TEST(FlashingUpdate, ReportStreamOfAWholeUpdate)
{
    FlashingRig rig;
    const int blocks = 11;
    // Raw bytes are packed 4 to 3, each fourth byte dropped as the redirect check shows, so each
    // 2048 raw bytes make one 1536-byte block of 24 data reports.
    const std::vector<quint8> raw = firmwareBytes(blocks * 2048);
    rig.writeImage(raw);
    auto bootloader = std::make_shared<SimBootloader>();
    ASSERT_TRUE(rig.update(bootloader));
    const std::vector<quint8>& packed = rig.flasher->PackedImage();
    ASSERT_EQ(packed.size(), size_t(blocks * 1536));

    const QList<QByteArray>& reports = bootloader->writtenReports();
    // Four opening reports, 25 per block, the redirect erase and program command, its 24 data
    // reports and the reset: 306 for 11 blocks.
    ASSERT_EQ(reports.size(), 4 + 25 * blocks + 2 + 24 + 1);
    for (const QByteArray& report : reports)
        ASSERT_EQ(report.size(), 65);
    // A command report sets its own bytes; the rest is what the previous report left.
    const auto command = [&](int index, const QByteArray& head) {
        const QByteArray before = index > 0 ? reports[index - 1] : QByteArray(65, '\0');
        return head + before.mid(head.size());
    };

    EXPECT_EQ(reports[0], command(0, bytes({0x00, 0x0F, 0x03})));
    EXPECT_EQ(reports[1], command(1, bytes({0x00, 0x0F, 0x01})));
    const QByteArray erase = bytes({0x00, 0x0F, 0x15, 0xFE, 0x3F, 0x05, 0x00, 0xA8, 0x00});
    EXPECT_EQ(reports[2], command(2, erase));
    // The erase goes out twice, byte for byte the same.
    EXPECT_EQ(reports[3], reports[2]);
    for (int b = 0; b < blocks; ++b) {
        const int at = 4 + 25 * b;
        const quint32 address = 0x400 * quint32(b);
        // Bytes 3 to 5 of each program command hold the block address 0x400·b, low byte first.
        EXPECT_EQ(reports[at], command(at, bytes({0x00, 0x0F, 0x0B, int(address & 0xFF), int(address >> 8 & 0xFF),
                                                  int(address >> 16), 0x00, 0x00, 0x06})))
            << "block " << b;
        for (int r = 0; r < 24; ++r)
            ASSERT_EQ(reports[at + 1 + r], '\0' + packedBytes(packed, size_t(1536 * b + 64 * r), 64))
                << "block " << b << " report " << r;
    }
    // Block 1 sits at 0x400 and block 9 at 0x2400.
    EXPECT_EQ(reports[29].mid(3, 4), bytes({0x00, 0x04, 0x00, 0x00}));
    EXPECT_EQ(reports[4 + 25 * 9].mid(3, 4), bytes({0x00, 0x24, 0x00, 0x00}));
    // The first data report already carries the fixed first two words, so they are replaced before
    // sending.
    EXPECT_EQ(reports[5].mid(1, 6), bytes({0x00, 0x40, 0x04, 0x05, 0x00, 0x00}));

    const int redirect = 4 + 25 * blocks;
    EXPECT_EQ(reports[redirect], command(redirect, bytes({0x00, 0x0F, 0x15, 0xFE, 0x3F, 0x05, 0x00, 0x01, 0x00})));
    // The redirect block's 512 words start at 0x53C04; at 2 per word its last two words, the final
    // 6 bytes, fall at 0x54000 and 0x54002.
    EXPECT_EQ(reports[redirect + 1],
              command(redirect + 1, bytes({0x00, 0x0F, 0x0B, 0x04, 0x3C, 0x05, 0x00, 0x00, 0x06})));
    for (int r = 0; r < 23; ++r)
        EXPECT_EQ(reports[redirect + 2 + r], '\0' + QByteArray(64, char(0xFF))) << r;
    EXPECT_EQ(reports[redirect + 25],
              '\0' + QByteArray(58, char(0xFF)) + bytes({raw[0], raw[1], raw[2], raw[4], raw[5], raw[6]}));
    EXPECT_EQ(reports[redirect + 26], command(redirect + 26, bytes({0x00, 0x0F, 0x04})));

    // 22528 is 11·2048, shown again in hex as 00005800; the log keeps these lines whatever the
    // language.
    EXPECT_EQ(rig.memo1(), QStringList({"Conectado", "Cargando fichero", "Fichero cargado",
                                        "TotalBytesRead = 22528 - 00005800", "Sincronizamos", "Borrando Memoria",
                                        "Borrado", "Borrado", "Grabando", "Borrando Memoria redireccionamiento",
                                        "Grabando redireccionamiento", "Reseteando dispositivo",
                                        "Dispositivo reseteado"}));
    EXPECT_TRUE(rig.flasher->UpdateFinished());
    EXPECT_TRUE(rig.errors.isEmpty());
}

// Notes, at each report written, how many replies the flasher has taken so far.
class ReplyCountingBootloader : public SimBootloader {
public:
    std::function<int()> taken;
    QList<int> takenAtWrite;

protected:
    void onOutputReport(const QByteArray& report) override
    {
        // The count is taken before the report is carried out, so its own reply is not yet
        // counted.
        takenAtWrite.append(taken());
        SimBootloader::onOutputReport(report);
    }
};

TEST(FlashingUpdate, EveryCommandButTheResetWaitsForItsOwnReply)
{
    // A wait that never ended would stop the update within 2 s with an error.
    FlashingRig rig({}, {.command = std::chrono::seconds(2), .erasePage = {}});
    rig.writeImage(firmwareBytes(2 * 2048));
    auto bootloader = std::make_shared<ReplyCountingBootloader>();
    int taken = 0;
    QObject::connect(&rig.bus, &sim::SimHidBus::OnDeviceData, [&] { ++taken; });
    bootloader->taken = [&] { return taken; };
    ASSERT_TRUE(rig.update(bootloader));

    // Each command goes out only after the previous reply; a block's 24 data reports follow its
    // program command without waiting, that command's reply coming after them, and nothing is
    // awaited after the reset.
    QList<int> expected = {0, 1, 2, 3};          // sync, handshake, erase, erase
    for (int b = 0; b < 2; ++b)
        expected << QList<int>(25, 4 + b);       // program command and its data reports
    expected << 6 << QList<int>(25, 7) << 8;     // redirect erase, redirect program, reset
    EXPECT_EQ(bootloader->takenAtWrite, expected);
    EXPECT_EQ(rig.memo1().last(), "Dispositivo reseteado");
    EXPECT_TRUE(rig.errors.isEmpty());
}

struct PercentRecord {
    QList<int> percents;
    QList<int> atReport; // data reports written when each percent was shown
};

PercentRecord recordPercents(FlashingRig& rig, const std::shared_ptr<SimBootloader>& bootloader)
{
    PercentRecord record;
    // record is captured by reference; clearing the callback after the update keeps the view from
    // calling into the finished local.
    rig.view.onProgress = [&, bootloader](int p) {
        record.percents << p;
        record.atReport << int(bootloader->writtenReports().size());
    };
    EXPECT_TRUE(rig.update(bootloader));
    rig.view.onProgress = {};
    return record;
}

TEST(FlashingUpdate, OneBlockShowsAPercentAfterEachDataReport)
{
    FlashingRig rig({"Dutch"});
    rig.writeImage(firmwareBytes(16));
    auto bootloader = std::make_shared<SimBootloader>();
    const PercentRecord record = recordPercents(rig, bootloader);

    // The k-th of 24 data reports shows 100·k/24 rounded up: 4.17 shows 5, 25 stays 25.
    EXPECT_EQ(record.percents, QList<int>({5, 9, 13, 17, 21, 25, 30, 34, 38, 42, 46, 50, 55, 59, 63, 67, 71, 75, 80,
                                           84, 88, 92, 96, 100}));
    QList<int> reports(24);
    std::iota(reports.begin(), reports.end(), 6); // after sync, handshake, 2 erases, program
    EXPECT_EQ(record.atReport, reports);
    // Dutch shares German's erasing text, so the German line is expected.
    EXPECT_EQ(rig.memo2(), QStringList({"Toestel aangesloten", "Altes Programm l\u00f6schen",
                                        "Het ge\u00fcpdatete programma wordt opgeslagen 100 %"}));
}

TEST(FlashingUpdate, FullImageShowsEachWholePercentOnce)
{
    FlashingRig rig;
    rig.writeImage(firmwareBytes(0xA8000));
    auto bootloader = std::make_shared<SimBootloader>();
    const PercentRecord record = recordPercents(rig, bootloader);

    // 336 blocks of 24 data reports give 8064 steps, so each whole percent from 1 to 100 appears
    // once.
    QList<int> all(100);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(record.percents, all);
    ASSERT_FALSE(record.atReport.isEmpty());
    EXPECT_EQ(record.atReport.first(), 6); // the first data report already shows 1
    EXPECT_EQ(rig.memo2().last(), "Saving updated program 100 %");
    EXPECT_EQ(rig.flasher->LastPercent(), 100);
}

TEST(FlashingUpdate, ReplyWithAnotherCodeEndsTheWaitAsWell)
{
    FlashingRig rig({}, {.command = std::chrono::seconds(2), .erasePage = {}});
    rig.writeImage(firmwareBytes(16));
    auto bootloader = std::make_shared<SimBootloader>();
    // Every reply carries 0x0B, yet each command completes in turn: a reply's code does not decide
    // whether it ends the wait.
    bootloader->setReplyCode(0x0B);
    ASSERT_TRUE(rig.update(bootloader));
    EXPECT_EQ(bootloader->commands(), QList<quint8>({0x03, 0x01, 0x15, 0x15, 0x0B, 0x15, 0x0B, 0x04}));
    EXPECT_TRUE(rig.errors.isEmpty());
}

// Sends a report without a reply code ahead of the reply to each command.
class StammeringBootloader : public SimBootloader {
protected:
    void onOutputReport(const QByteArray& report) override
    {
        // Only command reports, 0x0F at byte 1, other than the reset get the stray one-byte
        // report; the size check keeps the indexing inside the report.
        const bool command = report.size() > 2 && report[1] == '\x0F' && report[2] != char(CmdReset);
        if (command)
            sendInputReport(QByteArray(1, '\x0F'));
        SimBootloader::onOutputReport(report);
    }
};

TEST(FlashingUpdate, ReportsWithoutACodeAreDroppedAndEndNoWait)
{
    FlashingRig rig({}, {.command = std::chrono::milliseconds(500), .erasePage = {}});
    rig.writeImage(firmwareBytes(16));
    auto bootloader = std::make_shared<StammeringBootloader>();
    ASSERT_TRUE(rig.update(bootloader));
    // The stray report is logged as dropped, not taken as the reply, and the update still reaches
    // the reset.
    EXPECT_TRUE(rig.memo1().contains("Reply dropped: 1 data byte(s), no code"));
    EXPECT_EQ(rig.memo1().last(), "Dispositivo reseteado");
    EXPECT_TRUE(rig.errors.isEmpty());
}

} // namespace
