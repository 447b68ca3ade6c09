#pragma once

#include "FtpTestServer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The update server of the tests of the update road: the test FTP server on 127.0.0.1 with a
// root of its own, for the user "workshop", and the settings of a program folder that name it.
class UpdateServerRig {
protected:
    // Serves `bytes` at `remotePath` below the server's root.
    void serve(const QString& remotePath, const QByteArray& bytes);
    void serveVersionFile(const QByteArray& text) { serve(QStringLiteral("quorvex/tarnvale/version.ini"), text); }
    // Starts the server (with `serverOptions`) and names it in the settings of
    // `programFolder`; a fatal failure when it does not start.
    void startServerFor(const QString& programFolder, const QString& password);
    // Writes the server's settings into the program folder's "Tester.ini"; an empty host leaves
    // the key out.
    static void writeServerSettings(const QString& programFolder, const QString& host, int port,
                                    const QString& password);
    // Every entry of the folder, hidden ones and links among them.
    static QStringList entriesOf(const QString& folder);
    // A version file that names `pcVersion` (in hundredths) as the newest program version.
    static QByteArray versionFileNaming(int pcVersion, const QByteArray& rest = {});
    // A small firmware image that tells the models apart.
    static QByteArray firmwareOf(int model);

    QTemporaryDir serverRoot;
    FtpTestServer::Options serverOptions; // user and password are set by startServerFor
    std::unique_ptr<FtpTestServer> server;
    QString password;
};
