#include "ReportProject.h"

namespace report {

void ReportProject::SetParam(const QString& name, const QString& value)
{
    if (value.isEmpty())
        params_.remove(name);
    else
        params_.insert(name, value);
}

} // namespace report
