#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// An error of the report engine: a template that cannot be read, a data connection that is
// missing, an output file that cannot be written. Handlers let it reach the default error box.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace report
