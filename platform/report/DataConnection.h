#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace report {

// The engine's data types, in the order of its list (Graphic is 11).
enum class DataType { String, Integer, Boolean, Float, Currency, Bcd, Date, Time, DateTime, Blob, Memo, Graphic };

struct DataColumn {
    QString name;
    DataType type = DataType::String;
    int width = 0;
    QString fullName;
    QString description;
};

// A data connection fed by the program: OnGetCols declares the columns with WriteField, OnGetRow
// writes the row's values, one Write call per column in column order. The engine finds a
// connection by its objectName among the children of the project's owner. The program's
// handlers handle no open or navigation events, so a view reads exactly one row.
// Main thread only; the handlers run inside Open().
class DataConnection : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(DataConnection* connection)>;

    explicit DataConnection(const QString& name, QObject* parent = nullptr);

    Handler OnGetCols;
    Handler OnGetRow;

    // For the handlers.
    void WriteField(const QString& name, DataType type, int width, const QString& fullName, const QString& description);
    void WriteBlobData(const void* buffer, qint64 length);
    void WriteBlobData(const QByteArray& data) { WriteBlobData(data.constData(), data.size()); }

    // For the engine: asks the handlers afresh for the columns and the one row.
    void Open();
    const QList<DataColumn>& columns() const { return columns_; }
    // The row's value of the column named `field` (without regard to case); a null value when
    // there is no such column or no value was written for it.
    QVariant value(const QString& field) const;

private:
    bool declaring_ = false;
    QList<DataColumn> columns_;
    QList<QVariant> row_;
};

} // namespace report
