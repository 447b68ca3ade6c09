// The FTP client against a real FTP server on 127.0.0.1.
#include "EventWait.h"
#include "ftp/FtpClient.h"
#include "FtpTestServer.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Kinds of recorded event, one for each client signal connected in SetUp: status, error and the
// TLS notice.
constexpr int kStatus = 0;
constexpr int kError = 1;
constexpr int kTlsNotVerified = 2;

// A bound above every file these tests serve.
constexpr qint64 kAmple = qint64(1) << 30;

// One recorded signal: its kind and its code, which is the status code, the error code, or 0 for
// the TLS notice; the defaulted == lets tests compare whole lists of events.
struct Event {
    int kind;
    int code;
    bool operator==(const Event&) const = default;
};

// Lets gtest print events readably when a comparison of event lists fails.
std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << (e.kind == kStatus ? "status " : e.kind == kError ? "error " : "TLS not verified ") << e.code;
}

// Fixed bytes, so that a retrieved copy can be compared whole. For i below 256 the byte is 7·i mod
// 256, and since 7 is odd, that covers each value once; i/256 shifts the pattern every 256 bytes.
// For example i = 2 gives 14, and i = 257 gives (1799 + 1) & 0xFF = 8.
QByteArray binaryContent(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xFF); // every byte value, CR and LF among them
    return bytes;
}

// Every entry of the folder, hidden ones and links among them.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

using testfiles::fileBytes;
using testfiles::writeFile;

} // namespace

// One server folder (root) holds the served files, and one local folder takes the downloads. Every
// client signal is recorded in events in the order it is raised; the handlers also fail any signal
// raised synchronously inside a client call, and any error or TLS text that contains the password.
class FtpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid() && local.isValid());
        // CRLF line ends check that the file's bytes come through unchanged.
        writeFile(root.filePath("quorvex/tarnvale/version.ini"), "[PC_Version]\r\nVersion=106\r\n");
        writeFile(root.filePath("quorvex/tarnvale/Tarnvale.exe"), binaryContent(300000));
        // The file whose download gets no reply in the timeout cases, so its contents never reach
        // the client.
        writeFile(root.filePath("quorvex/stall.bin"), "never sent");
        QObject::connect(&client, &ftp::FtpClient::FtpStatus, [this](ftp::StatusCode code, const QString&) {
            EXPECT_FALSE(insideCall) << "status " << code << " raised inside a call";
            events.push_back({kStatus, code});
        });
        QObject::connect(&client, &ftp::FtpClient::FtpError, [this](int code, const QString& text) {
            EXPECT_FALSE(insideCall) << "error raised inside a call";
            EXPECT_FALSE(text.contains(password)) << "the password is in an error text";
            events.push_back({kError, code});
        });
        QObject::connect(&client, &ftp::FtpClient::TlsNotVerified, [this](const QString& reason) {
            EXPECT_FALSE(insideCall) << "TLS notice raised inside a call";
            EXPECT_FALSE(reason.contains(password)) << "the password is in the TLS notice";
            events.push_back({kTlsNotVerified, 0});
        });
    }

    // The options are taken by value so that the fixture's password can be forced into them. The
    // client is pointed at each new server, so a test that starts a second server is served by it.
    void startServer(FtpTestServer::Options options = {})
    {
        options.password = password;
        server = std::make_unique<FtpTestServer>(root.path(), options);
        QString error;
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
        client.setServerAddress(QStringLiteral("127.0.0.1"));
        client.setPort(server->port());
        client.setUserName(QStringLiteral("user"));
        client.setPassword(password);
        // 5 s bounds transfers in the ordinary tests; the timeout tests lower it after calling
        // this, since this call sets it back to 5 s.
        client.setTransferTimeout(5s);
    }

    // Runs a client call with the check that no event comes inside it.
    void call(const std::function<void()>& f)
    {
        // insideCall is set around f so the handlers can catch any signal raised synchronously; on
        // an exception it is cleared before rethrowing, so the EXPECT_THROW cases do not flag the
        // events that come later.
        insideCall = true;
        try {
            f();
        } catch (...) {
            insideCall = false;
            throw;
        }
        insideCall = false;
    }

    bool retrieve(const QString& remote, const QString& localName, qint64 maxBytes = kAmple)
    {
        bool started = false;
        // Retrieve's result tells whether a download was started; maxBytes defaults to kAmple.
        call([&] { started = client.Retrieve(remote, local.filePath(localName), maxBytes); });
        return started;
    }

    // Runs the event loop until `e` has been seen (at most 10 s).
    bool waitFor(Event e)
    {
        return hidtest::waitFor([&] { return events.contains(e); });
    }

    // Logs in, waits for scLogin and clears events, so that the checks after it see only what
    // follows the login.
    void loginAndWait()
    {
        call([&] { client.Login(); });
        ASSERT_TRUE(waitFor({kStatus, ftp::scLogin}));
        events.clear();
    }

    // Keeps every error but drops the status codes listed in ignore, progress by default, so that
    // the number of progress events, which depends on timing, does not affect comparisons.
    QList<Event> errorsAndStatus(std::initializer_list<int> ignore = {ftp::scProgress}) const
    {
        QList<Event> out;
        for (const Event& e : events)
            if (e.kind == kError || std::find(ignore.begin(), ignore.end(), e.code) == ignore.end())
                out << e;
        return out;
    }

    QTemporaryDir root;
    QTemporaryDir local;
    QString password = QStringLiteral("s3cr3t-pw");
    std::unique_ptr<FtpTestServer> server;
    ftp::FtpClient client;
    QList<Event> events;
    bool insideCall = false;
};

TEST_F(FtpClientTest, LogsInRetrievesByteForByteAndLogsOut)
{
    startServer();
    call([&] { client.Login(); });
    // Login returns before the server has answered: the call is still in progress and the user is
    // not yet logged in; both states change only when scLogin arrives.
    EXPECT_TRUE(client.InProgress());
    EXPECT_FALSE(client.UserLoggedIn());
    ASSERT_TRUE(waitFor({kStatus, ftp::scLogin}));
    EXPECT_EQ(events, (QList<Event>{{kStatus, ftp::scOpen}, {kStatus, ftp::scLogin}}));
    EXPECT_TRUE(client.UserLoggedIn());
    EXPECT_FALSE(client.InProgress());

    // A path without a leading separator starts in the account's folder, one with it at the root.
    for (const QString& remote : {QStringLiteral("quorvex/tarnvale/Tarnvale.exe"),
                                  QStringLiteral("/quorvex/tarnvale/Tarnvale.exe")}) {
        events.clear();
        // A longer file already at the path checks that the download replaces it entirely rather
        // than overwriting only its start.
        writeFile(local.filePath("copy.exe"), "an earlier, longer copy that must go entirely");
        ASSERT_TRUE(retrieve(remote, "copy.exe")) << remote.toStdString();
        EXPECT_TRUE(client.InProgress());
        EXPECT_TRUE(client.UserLoggedIn());
        // A second Retrieve while one is running returns false and leaves the running one alone.
        EXPECT_FALSE(retrieve(remote, "second.exe")) << "a second download while one runs";
        ASSERT_TRUE(waitFor({kStatus, ftp::scTransferOK}));
        EXPECT_EQ(errorsAndStatus(), (QList<Event>{{kStatus, ftp::scTransferOK}}));
        EXPECT_TRUE(events.contains(Event{kStatus, ftp::scProgress}));
        // The count covers the whole 300000-byte file.
        EXPECT_EQ(client.BytesTransferred(), 300000);
        EXPECT_TRUE(fileBytes(local.filePath("copy.exe")) == binaryContent(300000));
        EXPECT_FALSE(client.InProgress());
        EXPECT_TRUE(client.UserLoggedIn());
    }

    events.clear();
    call([&] { client.Logout(); });
    // Connected and UserLoggedIn are false as soon as Logout returns, before scLogout is
    // delivered.
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(client.UserLoggedIn());
    EXPECT_FALSE(client.InProgress());
    ASSERT_TRUE(waitFor({kStatus, ftp::scLogout}));
    EXPECT_EQ(events, (QList<Event>{{kStatus, ftp::scLogout}}));

    // Closed again: a new login opens a new connection.
    events.clear();
    loginAndWait();
    EXPECT_TRUE(client.UserLoggedIn());
}

TEST_F(FtpClientTest, RetrieveStartsNothingUnlessLoggedInAndIdleWithBothNames)
{
    startServer();
    EXPECT_FALSE(retrieve(QStringLiteral("quorvex/tarnvale/version.ini"), "version.ini"));
    loginAndWait();
    // A missing remote or local name, or a session that is not logged in, makes Retrieve return
    // false with no event, as the processEvents below confirms.
    EXPECT_FALSE(retrieve(QString(), "version.ini"));
    bool started = true;
    call([&] { started = client.Retrieve(QStringLiteral("quorvex/tarnvale/version.ini"), QString(), kAmple); });
    EXPECT_FALSE(started);
    EXPECT_FALSE(client.InProgress());
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(FtpClientTest, RefusedLoginIsAnErrorAndTheNextLoginTriesAgain)
{
    startServer();
    client.setPassword(QStringLiteral("wrong"));
    call([&] { client.Login(); });
    // 530 is FTP's reply to a refused login. The connection stays open, so the second Login below
    // brings only scLogin and no scOpen.
    ASSERT_TRUE(waitFor({kError, 530}));
    QCoreApplication::processEvents();
    EXPECT_EQ(events, (QList<Event>{{kStatus, ftp::scOpen}, {kError, 530}}));
    EXPECT_TRUE(client.Connected());
    EXPECT_FALSE(client.UserLoggedIn());
    EXPECT_FALSE(client.InProgress());

    events.clear();
    client.setPassword(password);
    call([&] { client.Login(); });
    ASSERT_TRUE(waitFor({kStatus, ftp::scLogin}));
    EXPECT_EQ(events, (QList<Event>{{kStatus, ftp::scLogin}}));
}

TEST_F(FtpClientTest, MissingRemoteFileIsAnErrorAndTheClientStaysLoggedIn)
{
    startServer();
    loginAndWait();
    ASSERT_TRUE(retrieve(QStringLiteral("/quorvex/tarnvale/firmware/model_9/Quorvex.hex"), "Quorvex.hex"));
    // 550 is FTP's reply for a file that cannot be had; the session stays usable, as the next
    // download shows.
    ASSERT_TRUE(waitFor({kError, 550}));
    EXPECT_TRUE(client.UserLoggedIn());
    EXPECT_FALSE(client.InProgress());

    events.clear();
    ASSERT_TRUE(retrieve(QStringLiteral("quorvex/tarnvale/version.ini"), "version.ini"));
    ASSERT_TRUE(waitFor({kStatus, ftp::scTransferOK}));
    EXPECT_EQ(errorsAndStatus(), (QList<Event>{{kStatus, ftp::scTransferOK}}));
    EXPECT_EQ(fileBytes(local.filePath("version.ini")), "[PC_Version]\r\nVersion=106\r\n");
}

TEST_F(FtpClientTest, FailedDownloadLeavesTheEarlierFileAndNoTemporaryFile)
{
    writeFile(root.filePath("quorvex/halt.bin"), binaryContent(300000));
    writeFile(root.filePath("quorvex/cut.bin"), binaryContent(300000));
    FtpTestServer::Options options;
    options.haltingFiles = {QStringLiteral("halt.bin")};
    options.cuttingFiles = {QStringLiteral("cut.bin")};
    startServer(options);
    // 300 ms, so that the stalled cases end quickly.
    client.setTransferTimeout(300ms);

    constexpr int kNoError = -1;
    // kNoError expects no error event; kAnyError expects exactly one error without checking its
    // code.
    constexpr int kAnyError = -2; // the code of the last reply, which depends on timing
    struct Case {
        const char* name;
        const char* remote;
        bool partial;                 // some data arrives first
        std::function<void()> midway; // then this runs
        int error;
        // The status codes expected in order, progress left out.
        QList<int> status; // but progress
    };
    // A stall is reported as scClose then scLogout with no error, a cut connection as one error
    // and scLogout, a logout as scLogout, and Abort as nothing at all. In every case the earlier
    // file must survive whole and no other file may be left.
    const Case cases[] = {
        {"refused", "quorvex/missing.bin", false, nullptr, 550, {}},
        {"no reply", "quorvex/stall.bin", false, nullptr, kNoError, {ftp::scClose, ftp::scLogout}},
        {"stalled midway", "quorvex/halt.bin", true, nullptr, kNoError, {ftp::scClose, ftp::scLogout}},
        {"connection cut", "quorvex/cut.bin", true, nullptr, kAnyError, {ftp::scLogout}},
        {"logged out midway", "quorvex/halt.bin", true, [this] { client.Logout(); }, kNoError, {ftp::scLogout}},
        {"aborted midway", "quorvex/halt.bin", true, [this] { client.Abort(); }, kNoError, {}},
    };
    const QByteArray earlier = "the earlier download, complete";
    for (const Case& c : cases) {
        // Some cases end the session, so the loop logs in again whenever it is needed.
        if (!client.UserLoggedIn())
            loginAndWait();
        events.clear();
        writeFile(local.filePath("copy.bin"), earlier);
        ASSERT_TRUE(retrieve(QString::fromLatin1(c.remote), "copy.bin")) << c.name;
        if (c.partial) {
            // The partial cases wait for the first progress, so that data has arrived before the
            // midway action or the stall.
            ASSERT_TRUE(waitFor({kStatus, ftp::scProgress})) << c.name;
        }
        if (c.midway)
            call(c.midway);
        hidtest::waitFor([&] { return !client.InProgress(); });
        // Further turns of the event loop let late signals arrive before the events are counted.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

        QList<int> errors, status;
        for (const Event& e : events)
            if (e.kind == kError)
                errors << e.code;
            else if (e.code != ftp::scProgress)
                status << e.code;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(errors.size(), c.error == kNoError ? 0 : 1) << c.name;
        // kAnyError is negative, so for it only the count above is checked.
        if (c.error >= 0 && !errors.isEmpty()) {
            EXPECT_EQ(errors[0], c.error) << c.name;
        }
        EXPECT_TRUE(fileBytes(local.filePath("copy.bin")) == earlier) << c.name;
        // Only copy.bin is left: no partial or temporary file remains.
        EXPECT_EQ(QDir(local.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"copy.bin"})
            << c.name;
    }
}

TEST_F(FtpClientTest, DownloadPastItsBoundStopsAtOnceAndTheClientStaysLoggedIn)
{
    // A 64 KiB bound: exact.bin matches it and must complete, while over.bin, one byte larger,
    // must fail.
    constexpr qint64 kBound = 64 * 1024;
    FtpTestServer::Options options;
    // huge.bin is 2 GiB, 2147483648 bytes, more than a 32-bit int holds; endless.bin has size -1.
    options.generatedFiles = {{QStringLiteral("exact.bin"), kBound},
                              {QStringLiteral("over.bin"), kBound + 1},
                              {QStringLiteral("huge.bin"), qint64(2) << 30},
                              {QStringLiteral("endless.bin"), -1}};
    startServer(options);
    struct Case {
        const char* remote;
        bool complete;
    };
    const Case cases[] = {
        {"exact.bin", true},
        {"over.bin", false},
        {"huge.bin", false},
        {"endless.bin", false},
    };
    const QByteArray earlier = "the earlier download, complete";
    loginAndWait();
    for (const Case& c : cases) {
        events.clear();
        writeFile(local.filePath("copy.bin"), earlier);
        ASSERT_TRUE(retrieve(QStringLiteral("quorvex/") + QLatin1String(c.remote), "copy.bin", kBound)) << c.remote;
        ASSERT_TRUE(hidtest::waitFor([&] { return !client.InProgress(); })) << c.remote;
        QCoreApplication::processEvents();

        // Going past the bound gives one TooLargeError and no scTransferOK.
        const Event end = c.complete ? Event{kStatus, ftp::scTransferOK} : Event{kError, ftp::TooLargeError};
        EXPECT_EQ(errorsAndStatus(), QList<Event>{end}) << c.remote;
        // A complete download is kBound bytes of 'Z'; a stopped one leaves the earlier file as it
        // was.
        EXPECT_TRUE(fileBytes(local.filePath("copy.bin")) == (c.complete ? QByteArray(kBound, 'Z') : earlier))
            << c.remote;
        // The count never exceeds the bound, even for the endless file, so the download stops at
        // the bound instead of reading on.
        EXPECT_LE(client.BytesTransferred(), kBound) << c.remote;
        EXPECT_EQ(entries(local.path()), QStringList{"copy.bin"}) << c.remote;
        EXPECT_TRUE(client.UserLoggedIn()) << c.remote;
    }
}

TEST_F(FtpClientTest, DownloadReplacesALinkAtItsPathAndLeavesTheLinkTarget)
{
    struct Case {
        const char* name;
        bool targetExists;
        const char* remote;
        bool complete;
    };
    const Case cases[] = {
        {"link to a file elsewhere", true, "quorvex/tarnvale/version.ini", true},
        {"dangling link", false, "quorvex/tarnvale/version.ini", true},
        {"link, download refused", true, "quorvex/missing.bin", false},
    };
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("target.ini");
    const QString path = local.filePath("version.ini");
    const QByteArray outside = "a file outside the program folder";
    startServer();
    loginAndWait();
    for (const Case& c : cases) {
        QFile::remove(target);
        QFile::remove(path);
        if (c.targetExists)
            writeFile(target, outside);
        // The local path becomes a link to the target, which exists or dangles depending on the
        // case.
        ASSERT_TRUE(QFile::link(target, path)) << c.name;
        events.clear();
        ASSERT_TRUE(retrieve(QString::fromLatin1(c.remote), "version.ini")) << c.name;
        ASSERT_TRUE(hidtest::waitFor([&] { return !client.InProgress(); })) << c.name;
        QCoreApplication::processEvents();

        EXPECT_EQ(events.contains(Event{kStatus, ftp::scTransferOK}), c.complete) << c.name;
        // A completed download replaces the link with a plain file, while a refused one leaves the
        // link where it was.
        EXPECT_EQ(QFileInfo(path).isSymLink(), !c.complete) << c.name;
        if (c.complete) {
            EXPECT_EQ(fileBytes(path), "[PC_Version]\r\nVersion=106\r\n") << c.name;
        }
        // The target keeps its bytes, and a dangling link gets no target created through it.
        EXPECT_EQ(fileBytes(target), c.targetExists ? outside : QByteArray("<missing>")) << c.name;
        EXPECT_EQ(entries(elsewhere.path()), c.targetExists ? QStringList{"target.ini"} : QStringList{}) << c.name;
        EXPECT_EQ(entries(local.path()), QStringList{"version.ini"}) << c.name;
    }
}

TEST_F(FtpClientTest, DownloadThatCannotBePutInPlaceIsAnError)
{
    writeFile(root.filePath("big.bin"), binaryContent(8 * 1024 * 1024));
    startServer();
    loginAndWait();
    // Once data arrives, a folder takes the local file's name, so the download has no place.
    bool blocked = false;
    // At the first progress this makes a folder named big.bin with a subfolder, so the finished
    // download has no place at that path.
    QObject::connect(&client, &ftp::FtpClient::FtpStatus, [&](ftp::StatusCode code, const QString&) {
        if (code == ftp::scProgress && !blocked)
            blocked = QDir().mkpath(local.filePath("big.bin/inside"));
    });
    ASSERT_TRUE(retrieve(QStringLiteral("big.bin"), "big.bin"));
    // The failure is expected as an error with code 0, and no scTransferOK follows.
    ASSERT_TRUE(waitFor({kError, 0}));
    EXPECT_TRUE(blocked);
    EXPECT_FALSE(events.contains(Event{kStatus, ftp::scTransferOK}));
    EXPECT_TRUE(client.UserLoggedIn());
    // Only the blocking folder remains; no temporary file is left beside it.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"big.bin"});
}

TEST_F(FtpClientTest, LoginThrowsWhenNoConnectionCanBeOpened)
{
    struct Case {
        const char* host;
        int port;
    };
    // An empty host, a blank one, a name under the reserved .invalid domain, port 0, and port
    // 70000, which is above 65535: each makes Login throw ConnectError synchronously, and none
    // raises an event.
    for (const Case& c : {Case{"", 21}, Case{"   ", 21}, Case{"no-such-host.invalid", 21}, Case{"127.0.0.1", 0},
                          Case{"127.0.0.1", 70000}}) {
        client.setServerAddress(QString::fromLatin1(c.host));
        client.setPort(c.port);
        EXPECT_THROW(call([&] { client.Login(); }), ftp::ConnectError) << c.host << ":" << c.port;
        EXPECT_FALSE(client.Connected());
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(FtpClientTest, RefusedConnectionIsASocketErrorThenClose)
{
    client.setServerAddress(QStringLiteral("127.0.0.1"));
    // A port with no listener: the refusal comes asynchronously, as error 0 then scClose, unlike
    // the throws above.
    client.setPort(FtpTestServer::unusedPort());
    call([&] { client.Login(); });
    ASSERT_TRUE(waitFor({kStatus, ftp::scClose}));
    EXPECT_EQ(events, (QList<Event>{{kError, 0}, {kStatus, ftp::scClose}}));
    EXPECT_FALSE(client.Connected());
}

TEST_F(FtpClientTest, TimeOutIsReportedAsClose)
{
    // A server that never greets: the connection closes before any login.
    {
        FtpTestServer::Options silent;
        // The server never greets; the 300 ms wait is set after startServer, because that call
        // sets it back to 5 s.
        silent.silent = true;
        startServer(silent);
        client.setTransferTimeout(300ms);
        call([&] { client.Login(); });
        ASSERT_TRUE(waitFor({kStatus, ftp::scClose}));
        EXPECT_EQ(events, (QList<Event>{{kStatus, ftp::scClose}}));
        EXPECT_FALSE(client.Connected());
    }
    // A download that gets no reply: reported as a close; the stalled connection is dropped.
    events.clear();
    startServer();
    loginAndWait();
    // Set after the login for the same reason, so the stalled download times out quickly.
    client.setTransferTimeout(300ms);
    ASSERT_TRUE(retrieve(QStringLiteral("quorvex/stall.bin"), "stall.bin"));
    ASSERT_TRUE(waitFor({kStatus, ftp::scLogout}));
    EXPECT_EQ(events, (QList<Event>{{kStatus, ftp::scClose}, {kStatus, ftp::scLogout}}));
    EXPECT_FALSE(client.InProgress());
    EXPECT_FALSE(client.UserLoggedIn());
    events.clear();
    // A new login shows that the client recovers after dropping the stalled connection.
    loginAndWait();
}

TEST_F(FtpClientTest, ServerEndingAnIdleSessionIsALogout)
{
    FtpTestServer::Options options;
    // The server ends an idle session after 0.5 s; the client reports this as scLogout and is then
    // no longer connected.
    options.endSessionAfterSeconds = 0.5;
    startServer(options);
    loginAndWait();
    ASSERT_TRUE(waitFor({kStatus, ftp::scLogout}));
    EXPECT_EQ(events, (QList<Event>{{kStatus, ftp::scLogout}}));
    EXPECT_FALSE(client.Connected());
    events.clear();
    loginAndWait();
}

TEST_F(FtpClientTest, LocalFileThatCannotBeCreatedThrowsAndTheClientStaysIdle)
{
    startServer();
    loginAndWait();
    // A local path under folders that do not exist makes Retrieve throw LocalFileError
    // synchronously; the session stays logged in and idle, so the next download works.
    EXPECT_THROW(call([&] { client.Retrieve(QStringLiteral("quorvex/tarnvale/version.ini"),
                                            local.filePath("no/such/folder/version.ini"), kAmple); }),
                 ftp::LocalFileError);
    EXPECT_TRUE(client.UserLoggedIn());
    EXPECT_FALSE(client.InProgress());
    ASSERT_TRUE(retrieve(QStringLiteral("quorvex/tarnvale/version.ini"), "version.ini"));
    EXPECT_TRUE(waitFor({kStatus, ftp::scTransferOK}));
}

TEST_F(FtpClientTest, AbortDropsTheTransferWithoutEvents)
{
    writeFile(root.filePath("big.bin"), binaryContent(8 * 1024 * 1024));
    startServer();
    loginAndWait();
    ASSERT_TRUE(retrieve(QStringLiteral("big.bin"), "big.bin"));
    ASSERT_TRUE(waitFor({kStatus, ftp::scProgress}));
    call([&] { client.Abort(); });
    // Cleared straight after the call, so that only signals delivered later are counted.
    events.clear();
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(client.InProgress());
    // Twenty turns of up to 10 ms each give any late signal time to arrive.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(events.isEmpty());
}

// TLS where the server offers it and its certificate is trusted; a certificate that is not
// trusted ends that connection, and the session goes on in plain FTP on a new one.
class FtpClientTlsTest : public FtpClientTest {
protected:
    void SetUp() override
    {
        FtpClientTest::SetUp();
        ASSERT_TRUE(certs.isValid());
        QString error;
        // Every test of this fixture gets a freshly written self-signed certificate and key, and a
        // server started with them.
        ASSERT_TRUE(FtpTestServer::writeSelfSignedCertificate(certs.path(), &error)) << error.toStdString();
        FtpTestServer::Options options;
        options.tlsCertificate = certs.filePath("cert.pem");
        options.tlsKey = certs.filePath("key.pem");
        startServer(options);
    }
    QTemporaryDir certs;
};

TEST_F(FtpClientTlsTest, ServerRequiringTlsIsServedWhenItsCertificateIsTrusted)
{
    // The client trusts the very certificate file the server uses.
    client.setTrustedCertificates(certs.filePath("cert.pem"));
    loginAndWait();
    ASSERT_TRUE(retrieve(QStringLiteral("/quorvex/tarnvale/Tarnvale.exe"), "Tarnvale.exe"));
    ASSERT_TRUE(waitFor({kStatus, ftp::scTransferOK}));
    EXPECT_TRUE(fileBytes(local.filePath("Tarnvale.exe")) == binaryContent(300000));
}

TEST_F(FtpClientTlsTest, UntrustedCertificateStopsTheLogin)
{
    // The server requires TLS, so it refuses the plain login that follows the untrusted
    // certificate before any password is sent.
    call([&] { client.Login(); });
    ASSERT_TRUE(waitFor({kError, 550}));
    QCoreApplication::processEvents();
    // The order is open, the TLS notice, then FTP's 550 refusal.
    EXPECT_EQ(events, (QList<Event>{{kStatus, ftp::scOpen}, {kTlsNotVerified, 0}, {kError, 550}}));
    EXPECT_FALSE(client.UserLoggedIn());
    // No login reached the server, so the password was never sent.
    EXPECT_TRUE(server->logins().isEmpty());
}

TEST_F(FtpClientTlsTest, TlsServesTheSessionWhenVerifiedAndPlainFtpOtherwise)
{
    // Tls::None starts a server without a certificate; Offered starts one that does not require
    // TLS; Required starts one that does.
    enum class Tls { None, Offered, Required };
    struct Case {
        const char* name;
        Tls tls;
        bool trusted;
        const char* login; // how the server saw the login
    };
    const Case cases[] = {
        {"no TLS offered", Tls::None, false, "plain"},
        {"offered, certificate trusted", Tls::Offered, true, "tls"},
        {"offered, self-signed certificate not trusted", Tls::Offered, false, "plain"},
        {"required, certificate trusted", Tls::Required, true, "tls"},
    };
    for (const Case& c : cases) {
        FtpTestServer::Options options;
        if (c.tls != Tls::None) {
            options.tlsCertificate = certs.filePath("cert.pem");
            options.tlsKey = certs.filePath("key.pem");
            options.tlsRequired = c.tls == Tls::Required;
        }
        // Each case starts a new server, and the client follows it through startServer.
        startServer(options);
        client.setTrustedCertificates(c.trusted ? certs.filePath("cert.pem") : QString());
        events.clear();
        call([&] { client.Login(); });
        ASSERT_TRUE(waitFor({kStatus, ftp::scLogin})) << c.name;
        QList<Event> expected{{kStatus, ftp::scOpen}, {kStatus, ftp::scLogin}};
        // The TLS notice falls between open and login only when a certificate is offered but not
        // trusted.
        if (c.tls != Tls::None && !c.trusted)
            expected.insert(1, {kTlsNotVerified, 0});
        EXPECT_EQ(events, expected) << c.name;
        // The server records how each login arrived, "tls" or "plain", and this case expects
        // exactly one.
        EXPECT_EQ(server->logins(), QStringList{QString::fromLatin1(c.login)}) << c.name;

        // The session serves downloads as any other.
        ASSERT_TRUE(retrieve(QStringLiteral("/quorvex/tarnvale/Tarnvale.exe"), "Tarnvale.exe")) << c.name;
        ASSERT_TRUE(waitFor({kStatus, ftp::scTransferOK})) << c.name;
        EXPECT_TRUE(fileBytes(local.filePath("Tarnvale.exe")) == binaryContent(300000)) << c.name;
        // The download adds no second login.
        EXPECT_EQ(server->logins().size(), 1) << c.name;
        call([&] { client.Logout(); });
        ASSERT_TRUE(waitFor({kStatus, ftp::scLogout})) << c.name;
    }
}
