/*
 * Runs an FTP server script under python3 as a child process and learns about it by reading its
 * standard output: a "PORT n" line gives the listening port and "LOGIN name" lines record each
 * login. The options become command-line flags in start(), which must succeed before port() means
 * anything. The destructor ends the child by closing its standard input. Two static helpers find a
 * free loopback port and make a self-signed certificate with openssl.
 */
#include "FtpTestServer.h"

#include <QDir>
#include <QElapsedTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Only stores the settings; no process runs until start().
FtpTestServer::FtpTestServer(QString root, Options options) : root_(std::move(root)), options_(std::move(options)) {}

FtpTestServer::~FtpTestServer()
{
    // Never started, or already ended: there is nothing to stop.
    if (process_.state() == QProcess::NotRunning)
        return;
    // The server ends when its standard input closes.
    process_.closeWriteChannel();
    // Waits up to 3 s for a clean exit, then kills and waits again so no child outlives the
    // object.
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

bool FtpTestServer::start(QString* error)
{
    // The script path comes from the TARNVALE_FTP_TEST_SERVER macro and is python3's first
    // argument; user and password are always passed.
    QStringList arguments{QStringLiteral(TARNVALE_FTP_TEST_SERVER), QStringLiteral("--root"), root_,
                          QStringLiteral("--user"), options_.user, QStringLiteral("--password"),
                          options_.password};
    // Zero or less leaves the flag out.
    if (options_.endSessionAfterSeconds > 0)
        arguments << QStringLiteral("--end-session-after") << QString::number(options_.endSessionAfterSeconds);
    // The key is passed alongside any certificate, even when it is empty.
    if (!options_.tlsCertificate.isEmpty())
        arguments << QStringLiteral("--tls-cert") << options_.tlsCertificate << QStringLiteral("--tls-key")
                  << options_.tlsKey;
    if (!options_.tlsCertificate.isEmpty() && !options_.tlsRequired)
        arguments << QStringLiteral("--tls-optional");
    // Each entry becomes name=size, e.g. key "big.bin" with value 1000 gives "--generate
    // big.bin=1000".
    for (auto file = options_.generatedFiles.cbegin(); file != options_.generatedFiles.cend(); ++file)
        arguments << QStringLiteral("--generate") << file.key() + QLatin1Char('=') + QString::number(file.value());
    if (options_.silent)
        arguments << QStringLiteral("--silent");
    for (const QString& name : options_.haltingFiles)
        arguments << QStringLiteral("--halt") << name;
    for (const QString& name : options_.cuttingFiles)
        arguments << QStringLiteral("--cut") << name;
    // Debian's own interpreter, which has pyftpdlib.
    process_.start(QStringLiteral("/usr/bin/python3"), arguments);
    QElapsedTimer clock;
    clock.start();
    // Polls in 100 ms steps for up to 10 s, stopping early once the child has exited.
    while (clock.elapsed() < 10000 && process_.state() != QProcess::NotRunning) {
        process_.waitForReadyRead(100);
        // Output accumulates across reads, because the PORT line may arrive in pieces.
        output_ += process_.readAllStandardOutput();
        const int at = output_.indexOf("PORT ");
        const int end = output_.indexOf('\n', at);
        // The newline must have arrived, so a half-read number is never parsed; "PORT 40123\n"
        // gives at 0, end 10 and mid(5, 5) "40123".
        if (at >= 0 && end > at) {
            port_ = output_.mid(at + 5, end - at - 5).trimmed().toInt();
            return port_ > 0;
        }
    }
    *error = QStringLiteral("FTP test server did not start: ") + QString::fromLocal8Bit(process_.readAllStandardError());
    return false;
}

// Scans the whole accumulated output each time, so every earlier login is listed again, in the
// order the server wrote them.
QStringList FtpTestServer::logins()
{
    // The server writes the line before its reply to the login, so it is there or on its way.
    process_.waitForReadyRead(100);
    output_ += process_.readAllStandardOutput();
    QStringList found;
    for (const QByteArray& line : output_.split('\n'))
        if (line.startsWith("LOGIN "))
            found << QString::fromLatin1(line.mid(6).trimmed());
    return found;
}

int FtpTestServer::unusedPort()
{
    // Binding to port 0 on loopback lets the kernel pick a free port, read back with getsockname.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

bool FtpTestServer::writeSelfSignedCertificate(const QString& folder, QString* error)
{
    const QDir dir(folder);
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "2",
                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                   dir.filePath(QStringLiteral("key.pem")), "-out", dir.filePath(QStringLiteral("cert.pem"))});
    // Success needs the command to finish within 30 s with a normal exit and code 0; otherwise its
    // standard error goes to `error`.
    if (openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0)
        return true;
    *error = QString::fromLocal8Bit(openssl.readAllStandardError());
    return false;
}
