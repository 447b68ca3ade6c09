#pragma once

#include "report/ReportPage.h"

#include <QDialog>
#include <QList>

namespace report {

class ReportSystem;

// The preview window: the generated pages at the engine's zoom with their shadow, and the
// buttons "Print" and "Save As" where the engine allows them. Save As offers the snapshot first,
// then every registered renderer. An error of either is shown in the default error box and the
// preview stays open.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(ReportSystem& system, QList<ReportPage> pages, QWidget* parent);

    void PrintClick();
    void SaveAsClick();

    // The file types of Save As, in the order offered; the first is the snapshot.
    QStringList saveFilters() const;
    // Saves as the type of `filter` (one of saveFilters()). Throws ReportError.
    void saveTo(const QString& fileName, const QString& filter) const;

private:
    ReportSystem& system_;
    QList<ReportPage> pages_;
};

} // namespace report
