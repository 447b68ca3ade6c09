#pragma once

#include "QtPrinters.h"
#include "updates/UpdatesView.h"

#include <QStringList>

// A view that writes down what it is told, one line a call, in order: "log <line>",
// "trace <line>", "transmissionError", "softwareUpdated", "beep".
class RecordingUpdatesView : public updates::UpdatesView {
public:
    QStringList calls;

    bool has(const QString& call) const { return calls.contains(call); }
    // The calls without the logged lines of download progress.
    QStringList withoutProgress() const
    {
        QStringList found;
        for (const QString& call : calls) {
            if (!(call.startsWith(QLatin1String("log ")) && call.endsWith(QLatin1String(" bytes Transferred"))))
                found << call;
        }
        return found;
    }

    void log(const QString& line) override { calls << QStringLiteral("log ") + line; }
    void trace(const QString& line) override { calls << QStringLiteral("trace ") + line; }
    void showTransmissionError() override { calls << QStringLiteral("transmissionError"); }
    void showSoftwareUpdated() override { calls << QStringLiteral("softwareUpdated"); }
    void beep() override { calls << QStringLiteral("beep"); }
};
