#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own for the life of the object: configuration, spool, logs and
// the PDF printer's output in a temporary folder, reached through its own socket, which this
// thread's print calls (Qt's printers included) use while it runs. The machine's own print
// setup is never read or written: the scheduler runs in a mount namespace of its own in which
// the folder's configuration stands at /etc/cups, where the PDF backend reads its settings.
// Needs root, as the PDF backend does. Main thread only.
class CupsTestServer {
public:
    struct Job {
        int id = 0;
        QString name;      // job-name
        QString state;     // "pending", "processing", "completed", "aborted" ...
        int copies = 1;    // 1 when the job does not say
        QString collate;   // the job's Collate option, empty when it has none
    };

    // What is missing on this machine to run the scheduler and read its output, or empty.
    static QString missingPackages();

    CupsTestServer();
    ~CupsTestServer();
    CupsTestServer(const CupsTestServer&) = delete;
    CupsTestServer& operator=(const CupsTestServer&) = delete;

    // Starts the scheduler and points this thread's print calls at it; false with the reason.
    bool start(QString* error);

    // Queue administration through the CUPS commands; false with their output in `error`.
    // A PDF queue writes every job it prints as a PDF file into outputFolder().
    bool addPdfQueue(const QString& name, bool makeDefault, QString* error);
    bool admin(const QString& command, const QStringList& arguments, QString* error);

    // Every job the scheduler has had, oldest first.
    QList<Job> jobs() const;
    // Waits (at most 60 s) until job `id` has ended, and returns it.
    Job waitUntilEnded(int id) const;
    // The PDF that a PDF queue wrote for job `id`, empty when there is none.
    QString outputOf(int id) const;
    QString outputFolder() const;
    // The scheduler's error log, for failure messages.
    QString errorLog() const;

private:
    QString path(const QString& name) const { return folder_.filePath(name); }
    bool writeConfiguration(QString* error) const;

    QTemporaryDir folder_;
    QProcess scheduler_;
    bool serving_ = false;
};
