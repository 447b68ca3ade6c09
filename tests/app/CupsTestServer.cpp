/*
 * Runs a private CUPS scheduler for tests and talks to it. start() writes three configuration
 * files into the temporary folder and launches cupsd in a new mount namespace with that folder
 * bound over /etc/cups. It then waits for the scheduler's socket before pointing this thread's
 * CUPS calls at it; the destructor undoes that and stops the process. admin() and addPdfQueue()
 * run the CUPS command-line tools against the same socket through CUPS_SERVER, while jobs() and
 * waitUntilEnded() query it over IPP. outputOf() finds a job's PDF by the file name the backend
 * gives it.
 */
#include "CupsTestServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Fixed locations of the PDF backend and its PPD; missingPackages() checks both, and addPdfQueue()
// installs the PPD.
const char kPdfPpd[] = "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd";
const char kPdfBackend[] = "/usr/lib/cups/backend/cups-pdf";
// missingPackages() reports poppler-utils present only when every one of these tools is found.
const char* const kPoppler[] = {"pdftocairo", "pdftoppm", "pdftotext", "pdfinfo"};

// Searches only these system folders, not PATH, so tools in sbin are found when PATH lacks them;
// an empty result means the tool is absent.
QString findTool(const QString& name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

// True only when the file opened and every UTF-8 byte was written; a short write also fails, and
// error then names the file.
bool writeFile(const QString& fileName, const QString& text, QString* error)
{
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size())
        return true;
    *error = QStringLiteral("cannot write %1").arg(fileName);
    return false;
}

// The job states after which a job no longer changes; waitUntilEnded stops polling on them.
bool ended(const QString& state)
{
    return state == QLatin1String("completed") || state == QLatin1String("aborted")
        || state == QLatin1String("canceled");
}

} // namespace

// Joins the labels of the missing needs with commas; when only the poppler tools are missing the
// result is that one label, and with everything present it is empty.
QString CupsTestServer::missingPackages()
{
    struct Need {
        const char* what;
        bool present;
    };
    const Need needs[] = {
        {"cups-daemon (cupsd)", !findTool(QStringLiteral("cupsd")).isEmpty()},
        {"cups-client (lpadmin)", !findTool(QStringLiteral("lpadmin")).isEmpty()},
        {"printer-driver-cups-pdf", QFileInfo::exists(QString::fromLatin1(kPdfBackend))
                                        && QFileInfo::exists(QString::fromLatin1(kPdfPpd))},
        {"poppler-utils (pdftocairo, pdftoppm, pdftotext, pdfinfo)",
         std::all_of(std::begin(kPoppler), std::end(kPoppler),
                     [](const char* tool) { return !findTool(QString::fromLatin1(tool)).isEmpty(); })},
    };
    QStringList missing;
    for (const Need& need : needs) {
        if (!need.present)
            missing << QString::fromLatin1(need.what);
    }
    return missing.join(QStringLiteral(", "));
}

CupsTestServer::CupsTestServer() = default;

CupsTestServer::~CupsTestServer()
{
    // Undoes only the server setting start() made; a scheduler that never came up leaves the
    // client's choice alone.
    if (serving_)
        cupsSetServer(nullptr); // back to the client's own choice
    if (scheduler_.state() == QProcess::NotRunning)
        return;
    // Asks the scheduler to quit, allows it 10 s, and kills it only when it does not end in time.
    scheduler_.terminate();
    if (!scheduler_.waitForFinished(10000)) {
        scheduler_.kill();
        scheduler_.waitForFinished(3000);
    }
}

bool CupsTestServer::writeConfiguration(QString* error) const
{
    // Creating spool/tmp also makes spool, the RequestRoot below.
    for (const char* sub : {"etc", "spool/tmp", "cache", "state", "log", "out", "pdf-spool", "gs-tmp"}) {
        if (!QDir(folder_.path()).mkpath(QString::fromLatin1(sub))) {
            *error = QStringLiteral("cannot make %1").arg(path(QString::fromLatin1(sub)));
            return false;
        }
    }
    // The filters run as lp and must reach the spool below this folder.
    QFile::setPermissions(folder_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Every root, temporary and log path lies below the folder; ServerRoot is the etc folder that
    // start() binds at /etc/cups.
    const QString files = QStringLiteral("ServerRoot %1\nRequestRoot %2\nTempDir %2/tmp\nCacheDir %3\nStateDir %4\n"
                                         "AccessLog %5/access_log\nErrorLog %5/error_log\nPageLog %5/page_log\n"
                                         "SystemGroup root\n")
                              .arg(path(QStringLiteral("etc")), path(QStringLiteral("spool")),
                                   path(QStringLiteral("cache")), path(QStringLiteral("state")),
                                   path(QStringLiteral("log")));
    // Its own socket only: no network port, no browsing, no sharing.
    const QString daemon = QStringLiteral("Listen %1\nLogLevel info\nMaxLogSize 0\nBrowsing No\nDefaultShared No\n"
                                          "WebInterface No\nDefaultAuthType None\nErrorPolicy abort-job\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                          "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                                          "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                                          "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                               .arg(path(QStringLiteral("cups.sock")));
    // Each job's file is named after its id, so no job overwrites another.
    const QString pdf = QStringLiteral("Out %1\nAnonDirName %1\nSpool %2\nGSTmp %3\nLog %4\nLogType 1\nLabel 1\n")
                            .arg(path(QStringLiteral("out")), path(QStringLiteral("pdf-spool")),
                                 path(QStringLiteral("gs-tmp")), path(QStringLiteral("log")));
    // The && chain stops at the first file that fails, leaving error naming that file.
    return writeFile(path(QStringLiteral("etc/cups-files.conf")), files, error)
        && writeFile(path(QStringLiteral("etc/cupsd.conf")), daemon, error)
        && writeFile(path(QStringLiteral("etc/cups-pdf.conf")), pdf, error);
}

bool CupsTestServer::start(QString* error)
{
    // Checked in this order: folder, root, configuration; each failure returns before any process
    // starts.
    if (!folder_.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    if (::geteuid() != 0) {
        *error = QStringLiteral("the PDF printer's backend runs only as root");
        return false;
    }
    if (!writeConfiguration(error))
        return false;

    // The bind mount lives and dies with the namespace, that is with the scheduler.
    scheduler_.setProgram(findTool(QStringLiteral("unshare")));
    // The sh script gets $0 as sh, $1 as the etc folder and $2 as the cupsd path; after the bind
    // mount, exec makes cupsd take the shell's place, in the foreground (-f) with both
    // configuration files.
    scheduler_.setArguments({QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                             QStringLiteral("--"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                             QStringLiteral("mount --bind \"$1\" /etc/cups && exec \"$2\" -f -c \"$1/cupsd.conf\" "
                                            "-s \"$1/cups-files.conf\""),
                             QStringLiteral("sh"), path(QStringLiteral("etc")), findTool(QStringLiteral("cupsd"))});
    // A test that dies leaves no scheduler behind.
    scheduler_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Merged output lets the failure message below show everything the scheduler printed.
    scheduler_.setProcessChannelMode(QProcess::MergedChannels);
    scheduler_.start();

    const QByteArray socket = QFile::encodeName(path(QStringLiteral("cups.sock")));
    QElapsedTimer clock;
    clock.start();
    // Polls for up to 15 s and leaves early when the process ends; the socket file can exist
    // before the scheduler accepts, so each try also connects.
    while (clock.elapsed() < 15000 && scheduler_.state() != QProcess::NotRunning) {
        if (QFileInfo::exists(QString::fromLocal8Bit(socket))) {
            // Port 0 with a socket path connects to the local socket, blocking, never encrypted,
            // with a 500 ms timeout.
            http_t* http = httpConnect2(socket.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 500,
                                        nullptr);
            if (http) {
                httpClose(http);
                // The connection was only a probe; cupsSetServer now makes this thread's CUPS
                // calls use the socket.
                cupsSetServer(socket.constData());
                serving_ = true;
                return true;
            }
        }
        // Waits 50 ms between tries and returns at once if the scheduler exits.
        scheduler_.waitForFinished(50);
    }
    *error = QStringLiteral("the scheduler did not start: %1\n%2")
                 .arg(QString::fromLocal8Bit(scheduler_.readAll()), errorLog());
    return false;
}

bool CupsTestServer::admin(const QString& command, const QStringList& arguments, QString* error)
{
    // Runs a CUPS tool with CUPS_SERVER set to the private socket, so it administers this
    // scheduler and not the machine's.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), path(QStringLiteral("cups.sock")));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(findTool(command), arguments);
    // Success needs a normal exit with code 0 within 30 s; a timeout, a crash or a nonzero code
    // puts the command line and its output in error.
    if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    *error = QStringLiteral("%1 %2: %3").arg(command, arguments.join(QLatin1Char(' ')),
                                             QString::fromLocal8Bit(process.readAll()));
    return false;
}

// -E enables the queue and lets it accept jobs, and -v cups-pdf:/ sends them to the PDF backend;
// -d runs only when makeDefault is set and the queue was added.
bool CupsTestServer::addPdfQueue(const QString& name, bool makeDefault, QString* error)
{
    // Rendered through cairo, the queue's PDF keeps the texts and fonts of the job; the default
    // renderer turns every glyph into a picture.
    return admin(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                  QStringLiteral("-P"), QString::fromLatin1(kPdfPpd), QStringLiteral("-o"),
                  QStringLiteral("pdftops-renderer-default=pdftocairo")},
                 error)
        && (!makeDefault || admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}, error));
}

QList<CupsTestServer::Job> CupsTestServer::jobs() const
{
    // Get-Jobs with which-jobs set to all also returns ended jobs; only the fields that Job holds
    // are asked for.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    const char* const wanted[] = {"job-id", "job-name", "job-state", "copies", "Collate"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)),
                  nullptr, wanted);
    // cupsDoRequest frees the request; the response is freed by ippDelete below.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");

    QList<Job> found;
    Job job;
    bool inJob = false;
    // Job attributes arrive in groups, one per job, parted by nameless separators or non-job
    // groups, and each such boundary closes the job being read. For example, groups for jobs 3 and
    // 5 yield two Jobs, the last added after the loop.
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        const char* name = ippGetName(a);
        if (ippGetGroupTag(a) != IPP_TAG_JOB || !name) {
            if (inJob)
                found << job;
            job = Job();
            inJob = false;
            continue;
        }
        inJob = true;
        // Values longer than the buffer are cut to fit.
        char text[256];
        ippAttributeString(a, text, sizeof text);
        const QByteArray key(name);
        if (key == "job-id")
            job.id = ippGetInteger(a, 0);
        else if (key == "job-name")
            job.name = QString::fromUtf8(text);
        else if (key == "job-state")
            job.state = QString::fromUtf8(text);
        else if (key == "copies")
            job.copies = ippGetInteger(a, 0);
        else if (key == "Collate")
            job.collate = QString::fromUtf8(text);
    }
    if (inJob)
        found << job;
    ippDelete(response);
    // Sorted by id, the order in which the scheduler handed the ids out.
    std::sort(found.begin(), found.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return found;
}

CupsTestServer::Job CupsTestServer::waitUntilEnded(int id) const
{
    QElapsedTimer clock;
    clock.start();
    Job last;
    // Polls every 100 ms for at most 60 s; on timeout it returns the last state seen, and a
    // default Job with id 0 when the job never appeared.
    while (clock.elapsed() < 60000) {
        for (const Job& job : jobs()) {
            if (job.id == id)
                last = job;
        }
        if (ended(last.state))
            break;
        QThread::msleep(100);
    }
    return last;
}

QString CupsTestServer::outputOf(int id) const
{
    // The PDF backend names its files job_<id>-...; the dash keeps job 7 from matching job_70-....
    // When several files match, the first by name is returned.
    const QStringList files =
        QDir(outputFolder()).entryList({QStringLiteral("job_%1-*.pdf").arg(id)}, QDir::Files, QDir::Name);
    return files.isEmpty() ? QString() : QDir(outputFolder()).filePath(files.front());
}

QString CupsTestServer::outputFolder() const
{
    return path(QStringLiteral("out"));
}

QString CupsTestServer::errorLog() const
{
    QFile log(path(QStringLiteral("log/error_log")));
    // Empty when the log cannot be read, as before the scheduler has written it.
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}
