/*
 * Builds and drives the update controller for the tests. SetUp checks that both temporary folders
 * exist. create points the controller at the program folder and, unless told to use the system,
 * replaces its process start and running check with recorders that fill started and askedRunning.
 * TearDown destroys the controller before gtest destroys the fixture.
 */
#include "UpdateRoadFixture.h"

#include "EventWait.h"
#include "ftp/FtpClient.h"

void UpdateRoadTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(serverRoot.isValid());
}

void UpdateRoadTest::TearDown()
{
    core.reset();
}

void UpdateRoadTest::startServer(const QString& serverPassword)
{
    startServerFor(dir.path(), serverPassword);
}

void UpdateRoadTest::writeServerSettings(const QString& host, int port, const QString& serverPassword)
{
    UpdateServerRig::writeServerSettings(dir.path(), host, port, serverPassword);
}

void UpdateRoadTest::create(bool systemStart)
{
    updates::UpdateController::Options options;
    options.programFolder = folder();
    options.executablePath = folder() + QStringLiteral("Tarnvale.exe");
    if (!systemStart) {
        options.startProgram = [this](const QString& program, const QStringList& arguments) {
            const ftp::FtpClient* open = client();
            // Records whether the FTP client was still connected at the moment of the start, and
            // what the folder held then.
            started.push_back({program, arguments, open && open->Connected(), folderEntries()});
            // The first start gets kFirstProcessId (4100) and the second 4101: the size after
            // push_back, minus one.
            return kFirstProcessId + qint64(started.size()) - 1;
        };
        options.programRunning = [this](qint64 processId) {
            askedRunning.push_back(processId);
            return flasherRunning;
        };
    }
    core = std::make_unique<updates::UpdateController>(view, tester, options);
    // The client exists only once core is built, so its five-second transfer timeout can only be
    // set here.
    client()->setTransferTimeout(std::chrono::seconds(5));
}

bool UpdateRoadTest::waitFor(const QString& call)
{
    return hidtest::waitFor([&] { return view.has(call); });
}

void UpdateRoadTest::pump(int ms)
{
    hidtest::pumpFor(ms);
}
