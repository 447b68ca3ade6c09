/*
 * Holds the columns and the single row that a connection's handlers write during Open(). Open
 * clears both lists and runs OnGetCols with declaring_ set, so that only WriteField is accepted.
 * It then runs OnGetRow, where only WriteBlobData is accepted and each value fills the next
 * column. value() pairs names with values by position.
 */
#include "report/DataConnection.h"

#include "report/ReportError.h"

namespace report {

DataConnection::DataConnection(const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
}

void DataConnection::WriteField(const QString& name, DataType type, int width, const QString& fullName,
                                const QString& description)
{
    if (!declaring_)
        throw ReportError(QStringLiteral("%1: a field is declared outside the column event").arg(objectName()));
    columns_.push_back({name, type, width, fullName, description});
}

void DataConnection::WriteBlobData(const void* buffer, qint64 length)
{
    if (declaring_ || row_.size() >= columns_.size())
        throw ReportError(QStringLiteral("%1: more values written than columns declared").arg(objectName()));
    row_.push_back(QByteArray(static_cast<const char*>(buffer), length));
}

void DataConnection::Open()
{
    columns_.clear();
    row_.clear();
    declaring_ = true;
    try {
        if (OnGetCols)
            OnGetCols(this);
    } catch (...) {
        // The flag is reset before rethrowing, so a failed declaration does not leave later value
        // writes refused.
        declaring_ = false;
        throw;
    }
    declaring_ = false;
    if (OnGetRow)
        OnGetRow(this);
}

QVariant DataConnection::value(const QString& field) const
{
    // The loop stops at the shorter list, so a declared column with no written value falls through
    // to the null result.
    for (qsizetype i = 0; i < columns_.size() && i < row_.size(); ++i) {
        if (columns_[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return row_[i];
    }
    return {};
}

} // namespace report
