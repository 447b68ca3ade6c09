#pragma once

#include <QMap>
#include <QString>

namespace report {

// A report project's named text parameters, kept for the whole run. Setting a name replaces
// its text; setting the empty text removes it; a missing name reads as the empty text.
class ReportProject {
public:
    explicit ReportProject(QString name) : name_(std::move(name)) {}
    const QString& name() const { return name_; }
    void SetParam(const QString& name, const QString& value);
    QString GetParam(const QString& name) const { return params_.value(name); }
    const QMap<QString, QString>& params() const { return params_; }

private:
    QString name_;
    QMap<QString, QString> params_;
};

} // namespace report
