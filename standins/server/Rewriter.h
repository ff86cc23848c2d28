#pragma once

// Turns one Oracle statement into what the stand-in server runs: SQLite text for ordinary SQL, or one
// of the session commands it carries out itself. Pure: it knows the session only through the two
// names it is given, so each statement shape has a golden test.

#include "standins/server/DateArithmetic.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace standin {

struct BlockStep
{
    enum Kind { PutLine, Sleep, Null, Enable, Disable, Sql } kind = Null;
    std::string text; // PutLine: the line; Sql: the rewritten SQLite text
    double seconds = 0;
    bool ddl = false;
};

// An identity column of a CREATE TABLE: how its values come and the options of its sequence.
struct IdentityColumn
{
    std::string column;  // as stored
    bool always = false; // GENERATED ALWAYS; else BY DEFAULT
    bool onNull = false; // BY DEFAULT ON NULL: an explicit NULL takes the next value too
    std::string start = "1", increment = "1", minValue = "1", maxValue = "9999999999999999999999999999";
    std::string cache = "20";
    bool cycle = false, order = false;
};

// Where the server writes the sequence of the identity column at that index into the table's text.
std::string identityPlaceholder(size_t index);
// The statement with its IS [NOT] JSON conditions as SQLite runs them, for the constraints an ALTER
// TABLE adds to the stored table text.
std::string withJsonConditions(const std::string &sql);

struct Rewritten
{
    enum Kind {
        Sql,
        Commit,
        Rollback,
        SetSchema,
        SetParameter,
        Enable,
        Disable,
        GetLine,
        Block,
        Error
    } kind = Error;
    std::string sql;                       // Sql: SQLite text
    bool ddl = false;                      // Sql: ends the open transaction first
    bool query = false;                    // Sql: returns rows
    std::string schema;                    // SetSchema: the schema name as stored
    std::string parameter, parameterValue; // SetParameter: ALTER SESSION SET name = value, upper case
    std::vector<std::string> attach;       // Sql: schema names to attach before running
    std::vector<BlockStep> steps;          // Block
    std::vector<std::string> rowidColumns; // Sql: result columns that hold a ROWID
    std::vector<std::pair<std::string, std::string>>
        rowidSources;           // Sql: (schema or empty, name) read with ROWID
    uint32_t returningBind = 0; // Sql: the bind position "RETURNING ROWID INTO" fills (1-based)
    // Sql, CREATE TABLE: the table made ([schema.]name as stored; schema empty for the current one)
    // and the ALL_TABLES values its clauses after the column list set.
    // CREATE INDEX likewise: the index made and the ALL_INDEXES values of its clauses. DROP TABLE:
    // the table dropped.
    bool createsTable = false, createsIndex = false, dropsTable = false;
    std::string tableSchema, tableName;
    std::map<std::string, std::string> tableSettings;
    std::vector<IdentityColumn> identities; // CREATE TABLE: its identity column, with a placeholder each
    // CREATE TABLE: its keys to other schemas' tables, enforced or made off, each as a table constraint
    // as written.
    std::vector<std::string> crossSchemaKeys;
    // Sql, CREATE VIEW (tableSchema, tableName name it): OR REPLACE, FORCE, and the restriction
    // ('O' WITH READ ONLY, 'V' WITH CHECK OPTION, 0 none) with its constraint name as given.
    bool createsView = false, replacesView = false, forcesView = false;
    char viewRestriction = 0;
    std::string viewConstraint;
    std::string viewText;  // the query as written after AS, without the restriction (ALL_VIEWS.TEXT)
    int errorCode = 0;     // Error: the ORA number
    std::string errorText; // Error: the whole "ORA-nnnnn: ..." text
};

struct RewriteContext
{
    std::string currentSchema;        // names qualified with it become "main"
    std::set<std::string> schemas;    // every schema that exists (upper case as stored)
    ColumnTypeLookup columnType = {}; // the declared types of the statement's tables' columns
};

Rewritten rewriteStatement(const std::string &oracleSql, const RewriteContext &ctx);

} // namespace standin
