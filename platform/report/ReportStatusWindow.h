#pragma once

#include <QDialog>

class QLabel;

namespace report {

// The status window shown while a report is generated or printed: one line of text and a
// "Cancel" button that asks the running report to stop after the current page.
class ReportStatusWindow : public QDialog {
    Q_OBJECT
public:
    ReportStatusWindow(const QString& title, QWidget* parent);

    // `format` with %p replaced by the page number.
    void showPage(const QString& format, int pageNumber);
    QString text() const;
    bool cancelled() const { return cancelled_; }

signals:
    void textChanged(const QString& text);

private:
    void reject() override;

    QLabel* lblStatus_ = nullptr;
    bool cancelled_ = false;
};

} // namespace report
