#pragma once

// What the record readers' statement builders need of the import object that owns them: its statement
// texts (each reset to its prefix before a record) with their bind lists, and the SQL Server identity
// column that an UPDATE may not set.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

struct ImportStatement
{
    QByteArray text;
    QVariantList values;
    QList<int> types;
    QList<bool> nchars;
};

class ImportStatementTarget
{
public:
    virtual ~ImportStatementTarget() = default;

    virtual ImportStatement &insertstr() = 0;
    virtual ImportStatement &updatestr() = 0;
    virtual ImportStatement &selectstr() = 0;
    virtual ImportStatement &deletestr() = 0;
    // The length of the insert text's prefix ("INSERT INTO t (a, b) VALUES ").
    virtual qsizetype _insertlen() const = 0;
    virtual QString identityColumn() const = 0;
};
