#pragma once

// The statement of one pasted record: an UPDATE of a selected row or an INSERT of a new one, from
// the clipboard's record data (bound on Oracle) or from text (always literals).

#include "app/tools/RowToQueryWrapper.h"
#include "grid/SQLDataset.h"
#include "model/format/NonFlattenPath.h"

#include <QVariantMap>

class SQLConnection;

struct PasteColumn
{
    DatasetFieldRef field;
    bool kept = true; // false: left out of the statements (an auto-increment column skipped)
};

struct PasteStatementInput
{
    SQLConnection *connection = nullptr;
    NonFlattenPath table;
    QList<PasteColumn> columns;
    QVariantList values;
    bool insert = true;
    bool fromRecordData = false;
    int64_t index = -1;
    QString where;   // UPDATE: the WHERE of the row before the paste
    QVariantMap row; // UPDATE: the row before the paste
};

struct PastedStatement
{
    QString sql;
    GridStatement bound; // the statement with its bind values (none for literals)
    QVariantMap row;     // the row as the paste leaves it
};

// False when the record cannot be pasted: a value that would be written as bare SQL (text for an
// object-type or server-file column), or an UPDATE that sets nothing.
bool BuildPastedStatement(const PasteStatementInput &in, PastedStatement *out);
