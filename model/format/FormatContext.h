#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>

// What the formatting functions need of a connection. The access layer's connection context
// implements it, so the formatting sits below the access layer and knows no connection class.
class FormatContext
{
public:
    virtual ~FormatContext() = default;

    // 1 MySQL, 2 PostgreSQL, 3 Oracle, 4 SQLite, 5 SQL Server, 6 MariaDB.
    virtual int32_t serverType() const = 0;
    virtual int32_t serverVersion() const = 0;
    // The schema that qualifies names given without one (FormatIdentUnderSchema); empty for none.
    virtual QString schemaForUnqualifiedNames() const = 0;
    // The text escaped for use between single quotes.
    virtual QString EscStr(const QString &text) const = 0;
    // Bytes of a cell decoded in the connection's text encoding.
    virtual QString stringFromBytes(const QByteArray &bytes) const = 0;
    // The literal of a value type only the server knows (an Oracle server file); null for the rest.
    virtual QString serverValueLiteral(const QVariant &value) const = 0;
};
