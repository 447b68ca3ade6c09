/*
 * Files written under serverRoot are what the FTP server serves. startServerFor starts the server
 * on that root and writes a program folder's Tester.ini so that it names the server. The static
 * builders make the version files and firmware to serve.
 */
#include "UpdateServerRig.h"

#include "ini/IniFile.h"
#include "TestFiles.h"

#include <QDir>

#include <gtest/gtest.h>

void UpdateServerRig::serve(const QString& remotePath, const QByteArray& bytes)
{
    testfiles::writeFile(serverRoot.filePath(remotePath), bytes);
}

void UpdateServerRig::startServerFor(const QString& programFolder, const QString& serverPassword)
{
    ASSERT_TRUE(serverRoot.isValid());
    password = serverPassword;
    // A copy, so the user and password set here leave serverOptions as the test set it.
    FtpTestServer::Options options = serverOptions;
    options.user = QStringLiteral("workshop");
    options.password = password;
    server = std::make_unique<FtpTestServer>(serverRoot.path(), options);
    QString error;
    // A failed ASSERT returns from this function only, so a caller goes on unless it checks for a
    // fatal failure.
    ASSERT_TRUE(server->start(&error)) << error.toStdString();
    // The port is read after start, since the server picks it.
    writeServerSettings(programFolder, QStringLiteral("127.0.0.1"), server->port(), password);
}

void UpdateServerRig::writeServerSettings(const QString& programFolder, const QString& host, int port,
                                          const QString& serverPassword)
{
    ini::IniFile settings(QDir(programFolder).filePath(QStringLiteral("Tester.ini")));
    const QString section = QStringLiteral("Update_Server");
    if (!host.isEmpty())
        settings.WriteString(section, QStringLiteral("Host"), host);
    settings.WriteString(section, QStringLiteral("Port"), QString::number(port));
    settings.WriteString(section, QStringLiteral("User"), QStringLiteral("workshop"));
    settings.WriteString(section, QStringLiteral("Password"), serverPassword);
}

QStringList UpdateServerRig::entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray UpdateServerRig::versionFileNaming(int pcVersion, const QByteArray& rest)
{
    // Lines end in CRLF; 215 gives Version=215, and `rest` follows as is on a new line.
    return "[PC_Version]\r\nVersion=" + QByteArray::number(pcVersion) + "\r\n" + rest;
}

QByteArray UpdateServerRig::firmwareOf(int model)
{
    return ":020000040000FA\r\n:0400000000" + QByteArray::number(model) + "0000FB\r\n:00000001FF\r\n";
}
