#pragma once

// Object and collection types made by CREATE TYPE, and XMLTYPE: their catalog per schema (kept while
// the server runs), their constructor functions and the describe of columns declared with them.

#include "standins/wire/Wire.h"

#include <string>
#include <vector>

struct sqlite3;

namespace standin {

// Words, quoted names (without their quotes) and single punctuation characters of a statement;
// unquoted names are upper-cased and a closing ";" or "/" is dropped.
std::vector<std::string> statementWords(const std::string &sql);

// CREATE [OR REPLACE] TYPE and DROP TYPE. False when `sql` is another statement; else true, with
// errorCode 0 on success or the ORA number and text of the refusal.
bool runTypeStatement(sqlite3 *db, const std::string &schema, const std::string &sql, int &errorCode,
                      std::string &errorText);
// The constructors of the schema's types and XMLTYPE(text) on a session's connection.
void installTypeCatalog(sqlite3 *db, const std::string &schema);
// A column declared with a type of the schema or XMLTYPE becomes an object column; false otherwise.
bool describeTypedColumn(const std::string &schema, const char *declaredType, Column &column);

// The types of a schema in name order, as the dictionary lists them.
struct TypeSummary
{
    std::string name;
    bool collection = false;
    size_t attributes = 0;
};
std::vector<TypeSummary> schemaTypes(const std::string &schema);

} // namespace standin
