#pragma once

#include "report/ReportPage.h"

#include <QList>
#include <QString>

#include <functional>

namespace report {

// One run of a report for the engine: how many pages it has and how each is generated.
// generatePage may throw (ReportError, or what a data connection's handler throws).
struct ReportJob {
    int pageCount = 0;
    std::function<ReportPage(int pageIndex)> generatePage;
};

// An output format the preview can save to besides the engine's own snapshot.
class ReportRenderer {
public:
    virtual ~ReportRenderer() = default;
    virtual QString displayName() const = 0;    // "Adobe Acrobat (PDF)"
    virtual QString filePattern() const = 0;    // "*.pdf"
    // Writes the pages to `fileName`; throws ReportError when the file cannot be written.
    virtual void render(const QList<ReportPage>& pages, const QString& fileName) const = 0;
};

// What runs a report project: the output setup, generation, preview or printing.
class ReportEngine {
public:
    virtual ~ReportEngine() = default;
    // Returns when the user has cancelled, closed the preview or printing has ended.
    virtual void Execute(const ReportJob& job) = 0;
    // Renderers make themselves known when created and leave when destroyed.
    virtual void addRenderer(const ReportRenderer* renderer) = 0;
    virtual void removeRenderer(const ReportRenderer* renderer) = 0;
};

} // namespace report
