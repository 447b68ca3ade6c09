#include "ftp/CurlMultiDriver.h"

#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <map>

namespace ftp {

namespace {
void initCurlOnce()
{
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)result;
}
} // namespace

struct CurlMultiDriver::Private {
    explicit Private(CurlMultiDriver* owner) : q(owner)
    {
        initCurlOnce();
        multi = curl_multi_init();
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Private::socketCallback);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Private::timerCallback);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
        timer.setSingleShot(true);
        // A coarse timer may fire early; curl then finds nothing due and, its next time-out
        // unchanged, asks for no new one.
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, q, [this] { action(CURL_SOCKET_TIMEOUT, 0); });
        // curl can leave an FTP transfer waiting for its data connection with neither a
        // socket nor a time-out to wake it (when the passive-mode reply is read at once), so
        // all transfers are run now and then while any runs.
        nudge.setInterval(50);
        QObject::connect(&nudge, &QTimer::timeout, q, [this] {
            int running = 0;
            curl_multi_perform(multi, &running);
            collectFinished();
            if (running == 0)
                nudge.stop();
        });
    }

    ~Private()
    {
        timer.stop();
        nudge.stop();
        for (auto& [socket, watch] : watches) {
            delete watch.read;
            delete watch.write;
        }
        watches.clear();
        curl_multi_cleanup(multi);
    }

    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };

    // The notifier may be the one whose signal is being handled: it is only disabled here.
    static void drop(QSocketNotifier*& notifier)
    {
        if (!notifier)
            return;
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
    }

    void watch(curl_socket_t socket, int what)
    {
        Watch& w = watches[socket];
        const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
        const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
        if (!wantRead)
            drop(w.read);
        if (!wantWrite)
            drop(w.write);
        if (wantRead && !w.read) {
            w.read = new QSocketNotifier(qintptr(socket), QSocketNotifier::Read);
            QObject::connect(w.read, &QSocketNotifier::activated, q, [this, socket] {
                if (q->onIncoming)
                    q->onIncoming();
                action(socket, CURL_CSELECT_IN);
            });
        }
        if (wantWrite && !w.write) {
            w.write = new QSocketNotifier(qintptr(socket), QSocketNotifier::Write);
            QObject::connect(w.write, &QSocketNotifier::activated, q,
                             [this, socket] { action(socket, CURL_CSELECT_OUT); });
        }
        if (!w.read && !w.write)
            watches.erase(socket);
    }

    static int socketCallback(CURL*, curl_socket_t socket, int what, void* self, void*)
    {
        static_cast<Private*>(self)->watch(socket, what);
        return 0;
    }

    static int timerCallback(CURLM*, long timeoutMs, void* self)
    {
        auto* d = static_cast<Private*>(self);
        if (timeoutMs < 0)
            d->timer.stop();
        else
            d->timer.start(int(timeoutMs));
        return 0;
    }

    void action(curl_socket_t socket, int events)
    {
        int running = 0;
        curl_multi_socket_action(multi, socket, events, &running);
        collectFinished();
        // curl reports a time-out only when it changes; this re-arms the timer whatever the
        // last report was.
        long timeoutMs = -1;
        curl_multi_timeout(multi, &timeoutMs);
        if (timeoutMs >= 0)
            timer.start(int(timeoutMs));
    }

    void collectFinished()
    {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            if (q->onFinished)
                q->onFinished(easy, int(result));
            curl_multi_remove_handle(multi, easy);
        }
    }

    CurlMultiDriver* q;
    CURLM* multi = nullptr;
    QTimer timer;
    QTimer nudge;
    std::map<curl_socket_t, Watch> watches;
};

CurlMultiDriver::CurlMultiDriver(QObject* parent) : QObject(parent), d(std::make_unique<Private>(this)) {}

CurlMultiDriver::~CurlMultiDriver() = default;

void CurlMultiDriver::add(void* easy)
{
    curl_multi_add_handle(d->multi, static_cast<CURL*>(easy));
    d->nudge.start();
}

void CurlMultiDriver::remove(void* easy)
{
    curl_multi_remove_handle(d->multi, static_cast<CURL*>(easy));
}

} // namespace ftp
