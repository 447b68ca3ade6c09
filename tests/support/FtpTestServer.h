#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The test FTP server (ftp_test_server.py under Debian's python3) on 127.0.0.1 and a free
// port, for the life of the object. It serves `root` to one user with read rights.
class FtpTestServer {
public:
    struct Options {
        QString user = QStringLiteral("user");
        QString password = QStringLiteral("secret");
        double endSessionAfterSeconds = 0; // the server ends each session this long after its login
        QString tlsCertificate;        // PEM; with a key, TLS is required for the login
        QString tlsKey;
        bool silent = false;           // accept connections, never greet
        QStringList haltingFiles;      // file names whose download sends 3000 bytes, then goes quiet
        QStringList cuttingFiles;      // file names whose download sends 3000 bytes, then drops the session
    };

    FtpTestServer(QString root, Options options);
    explicit FtpTestServer(QString root) : FtpTestServer(std::move(root), Options()) {}
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // Starts the server and waits until it listens; false with the reason in `error`.
    bool start(QString* error);
    int port() const { return port_; }
    const QString& root() const { return root_; }

    // A port on 127.0.0.1 where nothing listens (just released).
    static int unusedPort();

private:
    QString root_;
    Options options_;
    QProcess process_;
    int port_ = 0;
};
