/*
 * A fixed-size, application-modal window with one status line and a Cancel button. Cancel only
 * raises a flag that the running report polls. Every showPage emits textChanged with the new line.
 */
#include "report/ReportStatusWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace report {

ReportStatusWindow::ReportStatusWindow(const QString& title, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportStatus"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setAlignment(Qt::AlignCenter);
    lblStatus_->setMinimumWidth(240);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(cancel, &QPushButton::clicked, this, &ReportStatusWindow::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus_);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    // Sized once, after the layout is filled; later texts do not resize the window.
    setFixedSize(sizeHint());
}

void ReportStatusWindow::showPage(const QString& format, int pageNumber)
{
    // Replaces every %p in a copy of the format: "Page %p" with 3 gives "Page 3".
    QString text = format;
    lblStatus_->setText(text.replace(QLatin1String("%p"), QString::number(pageNumber)));
    emit textChanged(lblStatus_->text());
}

QString ReportStatusWindow::text() const
{
    return lblStatus_->text();
}

// Escape also reaches reject, so it too only sets the flag and leaves the window open.
void ReportStatusWindow::reject()
{
    // The window stays until the report has stopped; the report reads the flag between pages.
    cancelled_ = true;
}

} // namespace report
