#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace timer {

// A timer whose next wait starts only when its handler has returned, so its period is the
// interval plus the handler's run, and which never ticks once stopped (also not for a tick
// that was already due). Lives on the main thread; the handler runs there.
class PollTimer : public QObject {
    Q_OBJECT
public:
    explicit PollTimer(int intervalMs, QObject* parent = nullptr);

    void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    int interval() const { return interval_; }
    // Takes effect from the next wait on.
    void setInterval(int intervalMs) { interval_ = intervalMs; }
    bool isEnabled() const { return enabled_; }
    // Starting a running timer keeps its current wait; stopping drops a due tick.
    void setEnabled(bool enabled);
    void start() { setEnabled(true); }
    void stop() { setEnabled(false); }

private:
    void tick();

    int interval_;
    bool enabled_ = false;
    bool inHandler_ = false;
    QTimer wait_;
    std::function<void()> handler_;
};

} // namespace timer
