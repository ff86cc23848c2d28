#pragma once

// Object and collection types made by CREATE TYPE, and XMLTYPE: their catalog per schema (kept while
// the server runs), their constructor functions and the describe of columns declared with them.

#include "standins/wire/Wire.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace standin {

struct TypeInfo;

// Words, quoted names (without their quotes) and single punctuation characters of a statement;
// unquoted names are upper-cased and a closing ";" or "/" is dropped.
std::vector<std::string> statementWords(const std::string &sql);

// CREATE [OR REPLACE] TYPE and DROP TYPE. False when `sql` is another statement; else true, with
// errorCode 0 on success or the ORA number and text of the refusal.
bool runTypeStatement(sqlite3 *db, const std::string &schema, const std::string &sql, int &errorCode,
                      std::string &errorText);
// The constructors of the schema's types, XMLTYPE(text) and the reference maker on a session's connection.
void installTypeCatalog(sqlite3 *db, const std::string &schema);
// A column declared with a type of the schema or XMLTYPE becomes an object column, one declared
// REF type (or an undeclared one whose first value is a reference) a reference column; false otherwise.
bool describeTypedColumn(const std::string &schema, const char *declaredType, const Value *first,
                         Column &column);

// CREATE TABLE name OF type: a table whose rows are objects of a type of the schema.
struct ObjectTableStatement
{
    bool isCreate = false; // false: another statement (nothing to run)
    std::string table;
    std::shared_ptr<const TypeInfo> type;
    int errorCode = 0; // the refusal, when the statement cannot run
    std::string errorText;
};
// Reads an object table's CREATE; a plain CREATE TABLE or DROP TABLE of a name forgets that it was one.
ObjectTableStatement parseObjectTableStatement(const std::string &schema, const std::string &sql);
// Creates the table with one column per attribute. 0, or the ORA number with its text.
int createObjectTable(sqlite3 *db, const std::string &schema, const ObjectTableStatement &statement,
                      std::string &errorText);
// REF(alias) of an object table's alias becomes the reference maker over the row's attributes.
std::string rewriteObjectReferences(const std::string &schema, const std::string &sql);

// The types of a schema in name order, as the dictionary lists them.
struct TypeSummary
{
    std::string name;
    bool collection = false;
    size_t attributes = 0;
};
std::vector<TypeSummary> schemaTypes(const std::string &schema);

} // namespace standin
