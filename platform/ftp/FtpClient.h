#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace ftp {

// The status codes the client reports.
enum StatusCode : int {
    scClose = 0,      // the connection closed before the login completed, or a time-out
    scOpen = 1,       // the server's greeting arrived
    scLogout = 2,     // a logged-in connection closed (after Logout, or from the server's side)
    scLogin = 3,      // the login succeeded; the client is idle
    scProgress = 7,   // a block of download data arrived
    scTransferOK = 8, // a download is complete; the client is logged in and idle
};

enum RetrieveMode { rmReplace };

// The error code of a download stopped because it grew past its bound.
inline constexpr int TooLargeError = -1;

// Login could not open a connection: no host name, a host name that cannot be resolved,
// an unusable port.
class ConnectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Retrieve could not create the local file.
class LocalFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An FTP client with one control connection: passive mode, binary transfers, TLS when the
// server offers it and its certificate is verified, plain FTP otherwise. A certificate that
// does not verify ends that connection: the session logs in again in plain FTP on a new one.
//
// Main thread only; it runs on the thread's event loop. Every event is posted: none is
// emitted inside a call of Login, Logout's caller or Retrieve, and each arrives after the
// state it reports has been entered. After an error reply the client stays connected: logged
// in and idle after a failed download, in the login after a refused login. The password is
// handed to the connection only; it appears in no event, error text or trace.
class FtpClient : public QObject {
    Q_OBJECT
public:
    explicit FtpClient(QObject* parent = nullptr);
    // Drops an open connection at once, without a farewell to the server.
    ~FtpClient() override;

    void setServerAddress(const QString& host);
    QString ServerAddress() const;
    void setPort(int port);
    int port() const;
    void setUserName(const QString& user);
    void setPassword(const QString& password);
    // The longest wait for a reply or for data while a command or transfer is under way;
    // a time-out is reported as scClose. It also bounds Logout's wait.
    void setTransferTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds transferTimeout() const;
    // PEM file of the certificate authorities trusted for TLS; empty: the system's.
    void setTrustedCertificates(const QString& pemFile);

    // Closed: resolves the host (blocking), starts opening the connection and returns; the
    // greeting, the login and what follows come as events. Open but not logged in and idle:
    // logs in again. Logged in, or a login under way: does nothing.
    // Throws ConnectError when no connection can be opened.
    void Login();
    // Sends the logout command and waits, running the event loop, until the connection has
    // closed (at most the transfer time-out). A transfer under way is ended. Returns at once
    // when nothing is open.
    void Logout();
    // Logged in and idle, with both names non-empty: starts the download and returns true.
    // Otherwise starts nothing and returns false. The remote path is sent as written. The data
    // goes into a temporary file in the local path's folder, which is renamed onto the local
    // path when the download is complete (then scTransferOK; an error event when it cannot be
    // put in place); a symbolic link at the local path is replaced, its target left alone. A
    // download that would pass `maxBytes` (by the server's size reply, or as it arrives) stops
    // at once with the error TooLargeError, logged in and idle. A download that fails, grows
    // too large, times out, is logged out of or aborted leaves the local file as it was and no
    // temporary file. Throws LocalFileError when the temporary file cannot be created.
    bool Retrieve(const QString& remotePath, const QString& localPath, qint64 maxBytes,
                  RetrieveMode mode = rmReplace);
    // Drops the connection and any transfer at once (the download's local file stays as it
    // was). No event comes after it, not even one posted before.
    void Abort();

    bool Connected() const;     // a connection is open (in any state)
    bool UserLoggedIn() const;  // logged in, idle or transferring
    bool InProgress() const;    // a command or transfer is under way
    qint64 BytesTransferred() const; // bytes received so far in the current download

signals:
    void FtpStatus(ftp::StatusCode code, const QString& info);
    // An error reply of the server (its code; 0 for a socket error; TooLargeError) and a text
    // without secrets.
    void FtpError(int code, const QString& text);
    // The server offered TLS, but its certificate did not verify: the login goes on in plain
    // FTP on a new connection. At most once a session, before its scLogin; `reason` holds no
    // secret.
    void TlsNotVerified(const QString& reason);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ftp
