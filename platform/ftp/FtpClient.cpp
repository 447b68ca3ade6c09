#include "ftp/FtpClient.h"

#include "ftp/CurlMultiDriver.h"
#include "ftp/DownloadFile.h"

#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <curl/curl.h>

#include <set>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace ftp {

namespace {

enum class State { Closed, LoggingIn, LoginRefused, Idle, Transferring, LoggingOut };
enum class Job { None, Login, Retrieve, Quit };

void closeSocket(curl_socket_t socket)
{
#ifdef _WIN32
    ::closesocket(socket);
#else
    ::close(socket);
#endif
}

// Ends both directions at once, so whatever curl still does with the socket fails at once.
void shutdownSocket(curl_socket_t socket)
{
#ifdef _WIN32
    ::shutdown(socket, SD_BOTH);
#else
    ::shutdown(socket, SHUT_RDWR);
#endif
}

// Cuts a data connection: reading meets its end at once, and the close that follows resets
// the connection, so the server stops sending and answers the transfer at once.
void cutDataConnection(curl_socket_t socket)
{
    linger reset{};
    reset.l_onoff = 1;
    reset.l_linger = 0;
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof reset);
#ifdef _WIN32
    ::shutdown(socket, SD_RECEIVE);
#else
    ::shutdown(socket, SHUT_RD);
#endif
}

bool resolves(const QString& host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int failed = ::getaddrinfo(host.toLocal8Bit().constData(), QByteArray::number(port).constData(),
                                     &hints, &found);
    if (found)
        ::freeaddrinfo(found);
    return failed == 0;
}

// The URL path for a remote path sent as written: with no change of folder, curl sends the
// whole decoded path; a leading "/" is encoded so that it is kept.
QByteArray urlPath(const QString& remotePath)
{
    QByteArray path = QUrl::toPercentEncoding(remotePath, "/");
    if (path.startsWith('/'))
        path.replace(0, 1, "%2F");
    return path;
}

// A server that offered TLS whose certificate cannot be verified, or whose handshake fails.
bool unverifiedTls(CURLcode result)
{
    switch (result) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return true;
    default:
        return false;
    }
}

} // namespace

struct FtpClient::Private {
    explicit Private(FtpClient* owner) : q(owner)
    {
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, q, [this] { timedOut(); });
    }

    ~Private() { drop(); }

    // --- curl handles ---------------------------------------------------------------------
    void ensureHandles()
    {
        if (easy)
            return;
        driver = std::make_unique<CurlMultiDriver>();
        driver->onFinished = [this](void*, int result) { finished(CURLcode(result)); };
        driver->onIncoming = [this] {
            if (job != Job::None)
                watchdog.start();
        };
        easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Private::replyLine);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Private::received);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Private::openSocket);
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &Private::closeSocketCallback);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    }

    // Every socket is shut first, so curl's own farewell on a connection it still keeps fails
    // at once instead of waiting for a reply. Not from inside the driver's callbacks.
    void releaseHandles()
    {
        for (curl_socket_t socket : sockets)
            shutdownSocket(socket);
        if (easy) {
            driver->remove(easy);
            driver.reset();
            curl_easy_cleanup(easy);
            easy = nullptr;
        }
    }

    // Ends everything without a word to the server; events not yet delivered are dropped.
    void drop()
    {
        ++session;
        watchdog.stop();
        idleWatch.reset();
        releaseHandles();
        discardDownload();
        job = Job::None;
        control = CURL_SOCKET_BAD;
        state = State::Closed;
        greeted = false;
        wakeWaiters();
    }

    // --- jobs -----------------------------------------------------------------------------
    void start(Job next, const QByteArray& path)
    {
        ensureHandles();
        idleWatch.reset();
        const QByteArray url = "ftp://" + QUrl::toAce(host) + ':' + QByteArray::number(port) + '/' + path;
        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        curl_easy_setopt(easy, CURLOPT_USERNAME, user.toUtf8().constData());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, password.toUtf8().constData());
        if (!caFile.isEmpty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.toLocal8Bit().constData());
        // TLS is tried on every connection of a session until its certificate fails to verify;
        // the session then goes on in plain FTP, on a connection of its own.
        curl_easy_setopt(easy, CURLOPT_USE_SSL, long(plain ? CURLUSESSL_NONE : CURLUSESSL_TRY));
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, next == Job::Login && plain ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_NOBODY, next == Job::Retrieve ? 0L : 1L);
        // A file that its SIZE reply shows too large is refused before its transfer starts.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(next == Job::Retrieve ? maxBytes : 0));
        curl_easy_setopt(easy, CURLOPT_QUOTE, next == Job::Quit ? quit : nullptr);
        // curl's own wait for a reply is a backstop behind the watchdog.
        curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeout.count() / 1000 + 2));
        errorText[0] = '\0';
        job = next;
        watchdog.start(int(timeout.count()));
        driver->add(easy);
    }

    void finished(CURLcode result)
    {
        watchdog.stop();
        const Job done = job;
        job = Job::None;
        long reply = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply);
        switch (done) {
        case Job::Login:
            loginFinished(result, int(reply));
            break;
        case Job::Retrieve:
            if (tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
                discardDownload();
                postError(TooLargeError, QStringLiteral("%1: larger than %2 bytes").arg(localPath).arg(maxBytes));
            } else if (result != CURLE_OK) {
                discardDownload();
                postError(int(reply), result);
            } else if (!putDownloadInPlace()) {
                postError(0, QStringLiteral("Cannot write ") + localPath);
            } else {
                post(scTransferOK, QString());
            }
            afterCommand();
            break;
        case Job::Quit:
            loggedOut();
            break;
        case Job::None:
            break;
        }
    }

    void loginFinished(CURLcode result, int reply)
    {
        if (result == CURLE_OK) {
            curl_socket_t active = CURL_SOCKET_BAD;
            curl_easy_getinfo(easy, CURLINFO_ACTIVESOCKET, &active);
            control = active;
            state = State::Idle;
            post(scLogin, QString());
            watchIdle();
            return;
        }
        if (!plain && unverifiedTls(result)) {
            // The session goes on in plain FTP on a new connection, once the driver has let go
            // of the handle. Its greeting has been reported already.
            plain = true;
            postTlsNotVerified(result);
            QTimer::singleShot(0, q, [this, started = session] {
                if (session == started && state == State::LoggingIn && job == Job::None)
                    start(Job::Login, QByteArray());
            });
            return;
        }
        if (result == CURLE_LOGIN_DENIED) {
            // The client's session stays in the login; the next Login tries again.
            state = State::LoginRefused;
            postError(reply, result);
            return;
        }
        if (result != CURLE_GOT_NOTHING)
            postError(reply, result);
        closeBeforeLogin();
    }

    // After a download or a timed-out one: still logged in unless the connection went.
    void afterCommand()
    {
        if (control == CURL_SOCKET_BAD) {
            loggedOut();
            return;
        }
        state = State::Idle;
        watchIdle();
    }

    void timedOut()
    {
        const Job stalled = job;
        job = Job::None;
        driver->remove(easy);
        discardDownload();
        if (stalled == Job::Login) {
            closeBeforeLogin();
        } else if (stalled == Job::Retrieve) {
            post(scClose, QString());
            afterCommand();
        } else {
            loggedOut();
        }
    }

    // The connection has closed: scClose before the login completed, scLogout after it.
    void closed(StatusCode code)
    {
        forgetControl();
        state = State::Closed;
        greeted = false;
        post(code, QString());
        wakeWaiters();
    }
    void closeBeforeLogin() { closed(scClose); }
    void loggedOut() { closed(scLogout); }

    // curl may keep the connection in its cache; it is shut now and released with the handles
    // at the next login, which always opens a new connection.
    void forgetControl()
    {
        idleWatch.reset();
        if (control != CURL_SOCKET_BAD && sockets.count(control))
            shutdownSocket(control);
        control = CURL_SOCKET_BAD;
    }

    // An idle control connection is read only when the server ends the session (a 421 reply
    // or the end of the stream).
    void watchIdle()
    {
        if (control == CURL_SOCKET_BAD)
            return;
        idleWatch = std::make_unique<QSocketNotifier>(qintptr(control), QSocketNotifier::Read);
        QObject::connect(idleWatch.get(), &QSocketNotifier::activated, q, [this] {
            idleWatch->setEnabled(false);
            QTimer::singleShot(0, q, [this] {
                if (state == State::Idle && job == Job::None)
                    loggedOut();
            });
        });
    }

    void wakeWaiters()
    {
        for (QEventLoop* loop : waiters)
            loop->quit();
    }

    // --- events ---------------------------------------------------------------------------
    void post(StatusCode code, const QString& info)
    {
        QMetaObject::invokeMethod(
            q,
            [client = q, code, info, session = session] {
                if (client->d->session == session)
                    emit client->FtpStatus(code, info);
            },
            Qt::QueuedConnection);
    }

    // curl's text for the failure, with its details.
    QString failureText(CURLcode result) const
    {
        QString text = QString::fromUtf8(curl_easy_strerror(result));
        if (errorText[0])
            text += QStringLiteral(": ") + QString::fromUtf8(errorText);
        return text;
    }

    void postError(int reply, CURLcode result) { postError(reply, failureText(result)); }

    void postTlsNotVerified(CURLcode result)
    {
        QMetaObject::invokeMethod(
            q,
            [client = q, text = failureText(result), session = session] {
                if (client->d->session == session)
                    emit client->TlsNotVerified(text);
            },
            Qt::QueuedConnection);
    }

    void postError(int reply, const QString& text)
    {
        QMetaObject::invokeMethod(
            q,
            [client = q, reply, text, session = session] {
                if (client->d->session == session)
                    emit client->FtpError(reply, text);
            },
            Qt::QueuedConnection);
    }

    // --- the local file of a download -----------------------------------------------------
    // A download is received into a temporary file in the local file's folder and replaces
    // the local file only once it is complete: a refused, stalled, cut or abandoned download
    // leaves the earlier file as it was, and no temporary file behind.
    bool openDownload(const QString& path)
    {
        download = std::make_unique<DownloadFile>(path);
        if (download->open())
            return true;
        download.reset();
        return false;
    }

    // An uncommitted download takes its temporary file with it.
    void discardDownload() { download.reset(); }

    bool putDownloadInPlace()
    {
        const bool placed = download && download->commit();
        download.reset();
        return placed;
    }

    // --- curl callbacks -------------------------------------------------------------------
    static size_t replyLine(char* data, size_t size, size_t count, void* self)
    {
        auto* d = static_cast<Private*>(self);
        const size_t length = size * count;
        if (d->job == Job::Login && !d->greeted && length >= 3 && QByteArray(data, 3) == "220") {
            d->greeted = true;
            d->post(scOpen, QString());
        }
        return length;
    }

    static size_t received(char* data, size_t size, size_t count, void* self)
    {
        auto* d = static_cast<Private*>(self);
        const size_t length = size * count;
        if (d->job != Job::Retrieve || !d->download)
            return 0;
        if (d->tooLarge)
            return length; // what was under way when the data connection was shut
        if (d->bytes + qint64(length) > d->maxBytes) {
            // Only the data connection is shut: curl meets its end at once and hears the
            // server's reply to the cut transfer on the control connection, which stays logged
            // in. Refusing the data instead would make curl drop the control connection too.
            d->tooLarge = true;
            if (d->data == CURL_SOCKET_BAD)
                return 0;
            cutDataConnection(d->data);
            return length;
        }
        if (!d->download->write(data, qint64(length)))
            return 0;
        d->bytes += qint64(length);
        d->post(scProgress, QString());
        return length;
    }

    static curl_socket_t openSocket(void* self, curlsocktype, curl_sockaddr* address)
    {
        auto* d = static_cast<Private*>(self);
        const curl_socket_t socket = ::socket(address->family, address->socktype, address->protocol);
        if (socket == CURL_SOCKET_BAD)
            return socket;
        d->sockets.insert(socket);
        // A download opens its data connection beside the control connection it reuses.
        if (d->job == Job::Retrieve)
            d->data = socket;
        return socket;
    }

    static int closeSocketCallback(void* self, curl_socket_t socket)
    {
        auto* d = static_cast<Private*>(self);
        d->sockets.erase(socket);
        if (socket == d->control) {
            d->idleWatch.reset();
            d->control = CURL_SOCKET_BAD;
        }
        if (socket == d->data)
            d->data = CURL_SOCKET_BAD;
        closeSocket(socket);
        return 0;
    }

    FtpClient* q;
    QString host;
    int port = 21;
    QString user;
    QString password;
    QString caFile;
    std::chrono::milliseconds timeout{60000};

    std::unique_ptr<CurlMultiDriver> driver;
    CURL* easy = nullptr;
    curl_slist* quit = curl_slist_append(nullptr, "QUIT");
    char errorText[CURL_ERROR_SIZE] = {};
    std::set<curl_socket_t> sockets; // every socket curl opened through us and still holds
    curl_socket_t control = CURL_SOCKET_BAD;
    curl_socket_t data = CURL_SOCKET_BAD; // the data connection of the download under way
    std::unique_ptr<QSocketNotifier> idleWatch;
    QTimer watchdog;
    std::vector<QEventLoop*> waiters;

    State state = State::Closed;
    Job job = Job::None;
    bool greeted = false;
    quint64 session = 0; // events of an earlier session are not delivered
    bool plain = false;  // this session's certificate did not verify: no TLS until it ends
    std::unique_ptr<DownloadFile> download; // the download under way, until it is put in place
    QString localPath;   // of the last download
    qint64 maxBytes = 0; // the last download's bound
    bool tooLarge = false;
    qint64 bytes = 0;
};

FtpClient::FtpClient(QObject* parent) : QObject(parent), d(std::make_unique<Private>(this)) {}

FtpClient::~FtpClient()
{
    d->drop();
    curl_slist_free_all(d->quit);
}

void FtpClient::setServerAddress(const QString& host) { d->host = host; }
QString FtpClient::ServerAddress() const { return d->host; }
void FtpClient::setPort(int port) { d->port = port; }
int FtpClient::port() const { return d->port; }
void FtpClient::setUserName(const QString& user) { d->user = user; }
void FtpClient::setPassword(const QString& password) { d->password = password; }
void FtpClient::setTransferTimeout(std::chrono::milliseconds timeout) { d->timeout = timeout; }
std::chrono::milliseconds FtpClient::transferTimeout() const { return d->timeout; }
void FtpClient::setTrustedCertificates(const QString& pemFile) { d->caFile = pemFile; }

void FtpClient::Login()
{
    switch (d->state) {
    case State::Closed:
        if (d->host.trimmed().isEmpty())
            throw ConnectError("No host name");
        if (d->port <= 0 || d->port > 65535)
            throw ConnectError("Invalid port " + std::to_string(d->port));
        if (!resolves(d->host, d->port))
            throw ConnectError("Cannot resolve " + d->host.toStdString());
        d->releaseHandles();
        d->plain = false;
        d->state = State::LoggingIn;
        d->start(Job::Login, QByteArray());
        break;
    case State::LoginRefused:
        d->state = State::LoggingIn;
        d->start(Job::Login, QByteArray());
        break;
    case State::LoggingIn:
    case State::Idle:
    case State::Transferring:
    case State::LoggingOut:
        break;
    }
}

void FtpClient::Logout()
{
    switch (d->state) {
    case State::Closed:
        return;
    case State::LoginRefused:
        d->closeBeforeLogin();
        return;
    case State::LoggingIn:
        d->driver->remove(d->easy);
        d->job = Job::None;
        d->watchdog.stop();
        d->closeBeforeLogin();
        return;
    case State::Transferring:
        d->driver->remove(d->easy);
        d->job = Job::None;
        d->watchdog.stop();
        d->discardDownload();
        d->loggedOut();
        return;
    case State::Idle:
        d->state = State::LoggingOut;
        d->start(Job::Quit, QByteArray());
        break;
    case State::LoggingOut:
        break;
    }
    // The watchdog ends the logout within the time-out; the timer here is a second bound.
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(int(d->timeout.count()) + 1000);
    d->waiters.push_back(&loop);
    QPointer<FtpClient> alive(this);
    if (d->state != State::Closed)
        loop.exec();
    if (!alive)
        return;
    std::erase(d->waiters, &loop);
    if (d->state != State::Closed)
        d->drop();
}

bool FtpClient::Retrieve(const QString& remotePath, const QString& localPath, qint64 maxBytes, RetrieveMode)
{
    if (d->state != State::Idle || remotePath.isEmpty() || localPath.isEmpty())
        return false;
    if (!d->openDownload(localPath))
        throw LocalFileError("Cannot create " + localPath.toStdString());
    d->localPath = localPath;
    d->maxBytes = maxBytes;
    d->tooLarge = false;
    d->bytes = 0;
    d->state = State::Transferring;
    d->start(Job::Retrieve, urlPath(remotePath));
    return true;
}

void FtpClient::Abort() { d->drop(); }

bool FtpClient::Connected() const { return d->state != State::Closed; }

bool FtpClient::UserLoggedIn() const
{
    return d->state == State::Idle || d->state == State::Transferring || d->state == State::LoggingOut;
}

bool FtpClient::InProgress() const
{
    return d->state == State::LoggingIn || d->state == State::Transferring || d->state == State::LoggingOut;
}

qint64 FtpClient::BytesTransferred() const { return d->bytes; }

} // namespace ftp
