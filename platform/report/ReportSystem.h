#pragma once

#include "report/OutputOptionsDialog.h"
#include "report/ReportEngine.h"

#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace report {

class ReportInteraction;

enum class Option {
    ShowStatus = 0x01,              // the status window shows while generating and printing
    AllowPrintFromPreview = 0x02,
    AllowSaveFromPreview = 0x04,
};
Q_DECLARE_FLAGS(Options, Option)
Q_DECLARE_OPERATORS_FOR_FLAGS(Options)

// The output engine shared by the report projects: the setup window, generation with the
// status window, then the preview (always modal) or the printer. The windows are children of
// `window`, so closing each makes it the active window again. The printer settings chosen in
// the setup window stay for the next report. Main thread only; the windows run nested loops,
// so the program's events go on being handled. Errors are thrown (ReportError).
class ReportSystem : public QObject, public ReportEngine {
    Q_OBJECT
public:
    explicit ReportSystem(QWidget* window);
    ~ReportSystem() override;

    QString TitleSetup = QStringLiteral("Output Options");
    QString TitleStatus = QStringLiteral("Report Status");
    QString TitlePreview = QStringLiteral("Report Preview");
    Setups SystemSetups = Setups(0x7F);
    Options SystemOptions = Options(0x07);
    Destination DefaultDest = Destination::Preview;
    struct {
        QString StatusFormat = QStringLiteral("Generating page %p");
    } SystemFiler;
    struct {
        int FormWidth = 1000;
        int FormHeight = 700;
        double ZoomFactor = 100;
        int ShadowDepth = 5;
    } SystemPreview;
    struct {
        QString StatusFormat = QStringLiteral("Printing page %p");
        QString Title = QStringLiteral("Rave Report");
        double ScaleX = 100;
        double ScaleY = 100;
    } SystemPrinter;

    void Execute(const ReportJob& job) override;
    void addRenderer(const ReportRenderer* renderer) override;
    void removeRenderer(const ReportRenderer* renderer) override;
    const QList<const ReportRenderer*>& renderers() const { return renderers_; }

    // Replaces the person and the printers (not owned; nullptr restores the real ones).
    void setInteraction(ReportInteraction* interaction);
    ReportInteraction& interaction() const;

    // The one printer of the run, made when a print first needs it (the setup window, the
    // preview's print, a print), since making it asks the print system for its printers.
    QPrinter& printer();
    // Prints `pages` on printer() as a job titled SystemPrinter.Title, with the status window.
    // Throws ReportError when the printer cannot start or its queue refuses the job.
    void print(const QList<ReportPage>& pages, QWidget* parent);

private:
    // The pages, or nothing when the status window's Cancel stopped the report.
    std::optional<QList<ReportPage>> generate(const ReportJob& job);

    QWidget* window_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<ReportInteraction> ownInteraction_;
    ReportInteraction* interaction_ = nullptr;
    QList<const ReportRenderer*> renderers_;
};

} // namespace report
