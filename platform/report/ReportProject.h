#pragma once

#include "report/ReportTemplate.h"

#include <QMap>
#include <QString>

#include <memory>

class QObject;

namespace report {

class DataConnection;
class ReportEngine;

// A report project: a template embedded in the program and the named text parameters it
// prints, kept for the whole run. Setting a name replaces its text; setting the empty text
// removes it; a missing name reads as the empty text. Open loads the template (nothing when
// already open), Execute runs it through the engine, Close unloads it; none of them touches the
// parameters. Main thread only; errors are thrown as ReportError.
class ReportProject {
public:
    explicit ReportProject(QString name) : name_(std::move(name)) {}
    const QString& name() const { return name_; }
    void SetParam(const QString& name, const QString& value);
    QString GetParam(const QString& name) const { return params_.value(name); }
    const QMap<QString, QString>& params() const { return params_; }

    // The template's file (a resource path such as ":/reports/KRV52V1_Report.json").
    void setTemplateFile(const QString& fileName) { templateFile_ = fileName; }
    const QString& templateFile() const { return templateFile_; }
    // The engine that Execute runs through (not owned).
    void setEngine(ReportEngine* engine) { engine_ = engine; }
    // The data connections are found by objectName among this object's children (not owned).
    void setConnectionOwner(const QObject* owner) { connectionOwner_ = owner; }

    void Open();
    void Execute();
    void Close();
    bool isOpen() const { return bool(loaded_); }
    // The loaded template; nullptr while closed.
    const ReportTemplate* loadedTemplate() const { return loaded_.get(); }

    // A parameter as a template reads it: the name matched without regard to case.
    QString paramValue(const QString& name) const;
    DataConnection* findConnection(const QString& name) const;

private:
    QString name_;
    QMap<QString, QString> params_;
    QString templateFile_;
    ReportEngine* engine_ = nullptr;
    const QObject* connectionOwner_ = nullptr;
    std::shared_ptr<const ReportTemplate> loaded_;
};

} // namespace report
