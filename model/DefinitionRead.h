#pragma once

// How a loader's read of an object's definition (columns, keys, indexes, triggers, source) ended:
// every statement's rows arrived, or one failed or was cut, with its error. Taken from the
// statements' own outcomes, so that a job never takes a list its loader left empty or short for the
// whole one (a table without columns, a key without its columns).

#include "access/RowReader.h"

#include <QString>

class DefinitionRead
{
public:
    static DefinitionRead whole() { return DefinitionRead(QString()); }
    // Never empty: a failure no one named is still one.
    static DefinitionRead failed(const QString &error)
    {
        return DefinitionRead(error.isEmpty() ? QStringLiteral("The definition could not be read.") : error);
    }
    static DefinitionRead of(const RowsOutcome &rows)
    {
        return rows.isComplete() ? whole() : failed(rows.error());
    }

    bool isWhole() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    // The first failure of the reads in order.
    DefinitionRead &operator&=(const DefinitionRead &next)
    {
        if (isWhole())
            m_error = next.m_error;
        return *this;
    }

private:
    explicit DefinitionRead(QString error) : m_error(std::move(error)) {}
    QString m_error;
};
