#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Tells when the main window is activated in the program's sense: when it is first shown, and
// each time it becomes active again after another window of the program has closed (a details
// dialog, a report window). Message boxes and switching to another application and back do not
// count. Main thread only; watches the application's events.
class ActivationWatch : public QObject {
    Q_OBJECT
public:
    ActivationWatch(QWidget* window, std::function<void()> onActivate);
    ~ActivationWatch() override;

    // No further activations, e.g. once the window is closing.
    void stop() { stopped_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activated(bool counts);

    QWidget* window_;
    std::function<void()> onActivate_;
    bool shown_ = false;
    bool windowClosed_ = false;
    bool stopped_ = false;
};
