/*
 * Keeps a project's parameters and its lazily loaded template, and runs it. Execute hands the
 * engine a job whose pages are laid out from the template, looking up parameters and data
 * connections back on this project.
 */
#include "report/ReportProject.h"

#include "report/DataConnection.h"
#include "report/PageLayout.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"

#include <QObject>

namespace report {

void ReportProject::SetParam(const QString& name, const QString& value)
{
    if (value.isEmpty())
        params_.remove(name);
    else
        params_.insert(name, value);
}

QString ReportProject::paramValue(const QString& name) const
{
    // An exact match wins. Otherwise the first case-insensitive match in key order is used, so
    // with "Name" and "name" stored, "NAME" reads "Name".
    const auto exact = params_.constFind(name);
    if (exact != params_.constEnd())
        return *exact;
    for (auto it = params_.constBegin(); it != params_.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

DataConnection* ReportProject::findConnection(const QString& name) const
{
    // Without an owner no connection is found. findChild searches all descendants by objectName.
    return connectionOwner_ ? connectionOwner_->findChild<DataConnection*>(name) : nullptr;
}

void ReportProject::Open()
{
    if (loaded_)
        return;
    // When load throws, loaded_ stays empty and the project stays closed.
    loaded_ = std::make_shared<const ReportTemplate>(ReportTemplate::load(templateFile_));
}

void ReportProject::Execute()
{
    if (!engine_)
        throw ReportError(QStringLiteral("%1 has no report engine").arg(name_));
    Open();
    // The job keeps the template and one layout for the run, so each run opens its data views
    // afresh and a Close inside the run cannot pull the template away.
    const std::shared_ptr<const ReportTemplate> loaded = loaded_;
    auto layout = std::make_shared<PageLayout>(
        *loaded, [this](const QString& param) { return paramValue(param); },
        [this](const QString& connection) { return findConnection(connection); });
    ReportJob job;
    job.pageCount = int(loaded->pages.size());
    job.generatePage = [loaded, layout](int index) { return layout->layOut(index); };
    engine_->Execute(job);
}

void ReportProject::Close()
{
    loaded_.reset();
}

} // namespace report
