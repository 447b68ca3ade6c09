#pragma once

#include "edition/Edition.h"
#include "ini/IniFile.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

// The main program's settings file, "Tester.ini" in the program folder: the edition, the
// customer's and the workshop's details that every report carries, and the update server.
// Every call reads or writes the file itself (a read once, a write key by key), and nothing is
// cached, so any number of these objects for one folder see the same values. Main thread only.
// A write that the file system refuses throws ini::WriteError, whose text is "Unable to write
// to " and the full path. Only a regular file within its bound is used (see refusal()).
class TesterSettings {
public:
    // The customer's vehicle details (section "Customer_Details") and the workshop's
    // (section "Workshop_Details").
    enum class Detail {
        Vin, Brand, Model, Plate, Name, Surname,
        WorkshopName, WorkshopAddress1, WorkshopAddress2, WorkshopWebsite, WorkshopPhone, WorkshopEmail,
    };

    // Where the update server is and who logs in there.
    struct UpdateServer {
        QString host;
        int port = 0;
        QString user;
        QString password; // never logged or shown
    };

    // programDir: the program folder with its trailing separator.
    explicit TesterSettings(const QString& programDir);

    // The full path of the file.
    const QString& path() const { return file_.FileName(); }

    // Why the file is not used although something stands at its path: it is not a regular file
    // (a FIFO, a device, a folder) or is larger than a settings file can be. Every read then gives
    // the defaults and every write throws ini::WriteError, changing nothing. The text names the
    // path; std::nullopt when the file is used or is missing.
    std::optional<QString> refusal() const;

    // The key OEM of section OEM: exactly "Velko", letter case included, selects the Velko
    // edition; any other value, an empty or missing one and a missing file the own edition.
    Edition edition() const;

    // Every detail as stored, in the order of Detail, from one read of the file; empty when
    // missing.
    using Details = std::array<QString, std::size_t(Detail::WorkshopEmail) + 1>;
    Details details() const;
    // Writes one detail at once. Throws ini::WriteError.
    void setDetail(Detail which, const QString& value);

    // Section "Update_Server": Host, Port (21 when missing, 0 when not a number), User and
    // Password. Reading them applies keepPasswordPrivate().
    UpdateServer updateServer() const;
    // While the file holds a password, only its owner may read or write it: any access of the
    // group and of others is taken away. The program applies this at start-up too.
    void keepPasswordPrivate() const;

private:
    QString password(const ini::IniDocument& document) const;

    ini::IniFile file_;
};
