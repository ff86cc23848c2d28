#pragma once

// The schemas a script changes by name: the schema parts of the names of the objects its DDL and
// DML statements make, change or fill, read with the script tokenizer (strings and comments name
// nothing). A statement without a schema part changes the schema it runs in and names none here.

#include <QString>
#include <QStringList>

class SQLConnection;

// The schemas one statement names as the owner of what it changes, in the dictionary's spelling
// (an unquoted name in capitals), each once.
QStringList SchemasChangedByStatement(const QString &statement, SQLConnection *connection);

// A schema name as the dictionary spells it: a quoted name as written, an unquoted one in capitals.
QString DictionarySpelling(const QString &identifier);
