#pragma once

#include "FlasherView.h"

#include <QList>
#include <QStringList>

#include <functional>

// A view that keeps what it is told: the log and the status lines as a window would hold them,
// the percents shown, the finished boxes, the ends of the program and the closes.
class RecordingFlasherView : public korlune::FlasherView {
public:
    QStringList logLines;
    QStringList statusLines;
    QList<int> percents;
    QStringList finishedBoxes;
    int terminations = 0;
    int closes = 0;
    // Runs after each percent shown.
    std::function<void(int percent)> onProgress;

    void log(const QString& line) override { logLines << line; }
    void clearStatus() override { statusLines.clear(); }
    void addStatusLine(const QString& line) override { statusLines << line; }
    void setStatusLine(int index, const QString& line) override
    {
        if (index >= 0 && index < statusLines.size())
            statusLines[index] = line;
    }
    int statusLineCount() const override { return int(statusLines.size()); }
    void showProgress(int percent) override
    {
        percents << percent;
        if (onProgress)
            onProgress(percent);
    }
    void showUpdateFinished(const QString& text) override { finishedBoxes << text; }
    void terminate() override { ++terminations; }
    void closeAfterUpdate() override { ++closes; }
};
