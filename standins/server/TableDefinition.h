#pragma once

// Oracle table definitions on SQLite. A CREATE TABLE keeps its column and constraint list (which
// the dictionary reads) and loses what SQLite cannot run: ENABLE after a constraint, the own
// schema before a referenced table, and the table clauses after the list, which are recorded as
// ALL_TABLES values instead. ALTER TABLE's column and constraint clauses (ADD, MODIFY, DROP,
// RENAME COLUMN, ADD and DROP CONSTRAINT, DROP PRIMARY KEY) give the table's new list, which the
// server builds again with the rows; its table clauses are recorded likewise. Pure: each statement
// shape has a golden test.

#include "standins/server/RewriterTokens.h"
#include "standins/wire/OraErrors.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// ALL_TABLES values by column ("TABLESPACE_NAME" -> "USERS").
using TableSettings = std::map<std::string, std::string>;

// Reads the table clauses of solid tokens s[from, end): TABLESPACE, [NO]LOGGING, [NO]COMPRESS,
// [NO]CACHE, PARALLEL [n], NOPARALLEL, ENABLE/DISABLE ROW MOVEMENT, PCTFREE, PCTUSED, INITRANS,
// MAXTRANS, STORAGE (...), and in ALTER form MOVE [TABLESPACE]. ORGANIZATION EXTERNAL (TYPE, DEFAULT
// DIRECTORY, ACCESS PARAMETERS (...), LOCATION (...)) and REJECT LIMIT are kept under "EXTERNAL."
// keys (ALL_EXTERNAL_TABLES and _LOCATIONS), in ALTER form without TYPE; ORGANIZATION INDEX with
// MAPPING TABLE, [NO]COMPRESS [n], PCTTHRESHOLD, INCLUDING and [ADD] OVERFLOW as "ORGANIZATION",
// "MAPPING" and "OVERFLOW" with the key index's values under "IOT." and the overflow segment's under
// "OVERFLOW." (settings["ORGANIZATION"] given as "INDEX" reads an index-organized table's ALTER).
// Code 0, or ORA-00922 for any other clause (ORA-03001 for ACCESS PARAMETERS USING CLOB).
OraError readTableClauses(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from, size_t end,
                          bool alter, TableSettings *settings);

// Reads the clauses after an index's column list: the table clauses that also make an index's
// storage (their ALL_INDEXES values), COMPRESS n, REVERSE, VISIBLE/INVISIBLE, UNUSABLE, and ONLINE,
// NOSORT and COMPUTE STATISTICS, which change only how it is built. Code 0 or ORA-00922.
OraError readIndexClauses(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from, size_t end,
                          TableSettings *settings);

// The index of the solid token that closes the parenthesis opened at s[open]; s.size() when none.
size_t closingParenthesis(const std::vector<Token> &t, const std::vector<size_t> &s, size_t open);

// A constraint made DISABLE stays in the stored text, where SQLite would enforce it, as a check that
// always holds: CONSTRAINT name CHECK (korvane_disabled('<the constraint as written>')).
std::string disabledConstraintItem(const std::string &nameAsWritten, const std::string &constraintText);
// The constraint as written of such an item's solid tokens; false for any other item.
bool disabledConstraintText(const std::vector<Token> &solidItem, std::string *constraintText);
// An enabled foreign key to another schema's table, which SQLite cannot hold, is kept the same way as
// CHECK (korvane_cross_key('<the key as written>')); the session enforces it (CrossSchemaKeys.h).
std::string crossKeyItem(const std::string &nameAsWritten, const std::string &constraintText);
bool crossKeyText(const std::vector<Token> &solidItem, std::string *constraintText);

// ORA-00906 for a column of a list entry whose type the server takes only with its size (VARCHAR2,
// NVARCHAR2, RAW and their other names) written without one; code 0 for any other entry.
OraError columnSizeError(const std::vector<Token> &item);

// The primary and unique keys of a stored CREATE TABLE text, each as its columns.
std::vector<std::vector<std::string>> uniqueKeys(const std::string &storedCreate);

// The columns of a stored CREATE TABLE text in their order, and whether it has an enforced
// primary key.
std::vector<std::string> definedColumns(const std::string &storedCreate);
// Its column and constraint list, as TableAlteration::items writes it.
std::vector<std::string> definedItems(const std::string &storedCreate);
bool hasPrimaryKey(const std::string &storedCreate);

// A unique or check constraint an ALTER TABLE adds enabled, which the rows must already keep.
struct ValidatedConstraint
{
    std::string name, kind;           // kind "UNIQUE" or "CHECK"; name empty: the server names it
    std::vector<std::string> columns; // UNIQUE: its columns
    std::string condition;            // CHECK: the condition as written, without its parentheses
};

struct TableAlteration
{
    std::string schema, table;      // schema: the current one when the statement names none
    bool rebuild = false;           // the list changed
    std::vector<std::string> items; // the new column and constraint list, as the stored text writes it
    // (new column, old column) of every column whose values are kept.
    std::vector<std::pair<std::string, std::string>> kept;
    std::vector<std::string> dropped; // columns no longer in the table
    std::vector<ValidatedConstraint> validated;
    std::vector<std::string> enabled; // constraints ENABLE CONSTRAINT turned on, as items
    TableSettings settings;
    std::string renamedConstraint; // RENAME CONSTRAINT: the new name, which no other table may hold
};

// A column of a table's list as its rows see it.
struct ColumnShape
{
    std::string name;
    std::string type;        // the type word in capitals, "VARCHAR2"
    long size = -1;          // the declared length; -1 when none is written
    bool characters = false; // the length counts characters (CHAR, or a national type)
    bool notNull = false;    // NOT NULL or an inline PRIMARY KEY
    bool hasDefault = false;
};
// The columns of a column and constraint list (as TableAlteration::items writes it), in order.
std::vector<ColumnShape> columnShapes(const std::vector<std::string> &items);
// The columns of a stored CREATE TABLE text.
std::vector<ColumnShape> columnShapesOfCreate(const std::string &storedCreate);

// The columns of a stored CREATE TABLE text's enabled primary key that it does not declare NOT NULL,
// in the table's order: SQLite's table lets them take NULL, which the server refuses.
std::vector<std::string> keyColumnsTakingNull(const std::string &storedCreate);

// The names of the named constraints of a CREATE TABLE text (the stored one or as sent), inline and
// in the list; a schema holds each name once (ORA-02264).
std::vector<std::string> constraintNames(const std::string &createText);

// The table an ALTER TABLE statement names; false for another statement.
bool alteredTable(const std::string &sql, const std::string &currentSchema, std::string *schema,
                  std::string *table);
// The table a CREATE TABLE [schema.]name AS query makes; false for another statement.
bool tableFromQuery(const std::string &sql, const std::string &currentSchema, std::string *schema,
                    std::string *table);
// The table that RENAME a TO b or ALTER TABLE [schema.]a RENAME TO b renames; false for another statement.
bool renamedTable(const std::string &sql, const std::string &currentSchema, std::string *schema,
                  std::string *from, std::string *to);
// Applies the statement's clauses to the table's stored CREATE TABLE text. Code 0, or the error the
// server answers (ORA-00904 an unknown column, 01430 a column that exists, 02260 a second primary
// key, 02264 a constraint name in use, 02441/02443 nothing to drop, 12991 a column of a constraint
// on more columns, 00922/00905 a malformed clause).
OraError alterTableDefinition(const std::string &sql, const std::string &storedCreate, TableAlteration *out);

// The table a DROP TABLE statement drops and whether it names CASCADE CONSTRAINTS; false for
// another statement.
struct DroppedTable
{
    std::string schema, table; // schema: the current one when the statement names none
    bool cascadeConstraints = false;
};
bool droppedTable(const std::string &sql, const std::string &currentSchema, DroppedTable *out);
// The alteration that takes out of a stored CREATE TABLE text of a table of `schema` every foreign key
// to refSchema's `table`, enabled or not (a key naming no schema names its own table's); rebuild stays
// false when none names it.
TableAlteration withoutForeignKeysTo(const std::string &storedCreate, const std::string &schema,
                                     const std::string &refSchema, const std::string &table);

// A foreign key that an ALTER TABLE adds, as its text reads it.
struct ForeignKeyClause
{
    std::string name;                    // empty: the server names it
    std::vector<std::string> columns;    // the referencing columns
    std::string refOwner, refTable;      // refOwner empty: the altered table's schema
    std::vector<std::string> refColumns; // empty: the referenced table's primary key
    bool validated = true;               // ENABLE [VALIDATE]; DISABLE and NOVALIDATE check no rows
};
// The foreign keys of the ADD clauses of an ALTER TABLE text, in their order.
std::vector<ForeignKeyClause> addedForeignKeys(const std::string &alterSql);
// Checks a key against the stored CREATE TABLE text of the table it references and fills in its
// referenced columns: ORA-02268 without them and a primary key, ORA-02256 for another number of
// columns, ORA-02270 when no primary or unique key has those columns.
OraError checkForeignKeyTarget(ForeignKeyClause *key, const std::string &referencedCreate);

} // namespace standin
