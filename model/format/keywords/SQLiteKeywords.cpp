// Word lists of SQLite.

#include "model/format/keywords/KeywordTables.h"

namespace {

// Keywords, without the major ones; ascending by character codes.
const char *const kKeywords[] = {
    "ABORT",       "ACTION",     "ADD",        "AFTER",         "ALL",          "ANALYZE",
    "AS",          "ASC",        "ATTACH",     "AUTOINCREMENT", "BEFORE",       "BETWEEN",
    "CASCADE",     "CASE",       "CAST",       "CHECK",         "COLLATE",      "COLUMN",
    "CONFLICT",    "CONSTRAINT", "CROSS",      "CURRENT_DATE",  "CURRENT_TIME", "CURRENT_TIMESTAMP",
    "DATABASE",    "DEFAULT",    "DEFERRABLE", "DEFERRED",      "DESC",         "DETACH",
    "DISTINCT",    "EACH",       "ELSE",       "ESCAPE",        "EXCEPT",       "EXCLUSIVE",
    "EXISTS",      "EXPLAIN",    "FAIL",       "FOR",           "FOREIGN",      "FULL",
    "GLOB",        "IF",         "IGNORE",     "IMMEDIATE",     "IN",           "INDEX",
    "INDEXED",     "INITIALLY",  "INNER",      "INSTEAD",       "INTERSECT",    "IS",
    "ISNULL",      "JOIN",       "KEY",        "LEFT",          "LIKE",         "MATCH",
    "NATURAL",     "NO",         "NOT",        "NOTNULL",       "NULL",         "OF",
    "ON",          "OR",         "OUTER",      "PLAN",          "PRAGMA",       "PRIMARY",
    "QUERY",       "RAISE",      "REFERENCES", "REGEXP",        "REINDEX",      "RELEASE",
    "RENAME",      "REPLACE",    "RESTRICT",   "RIGHT",         "ROLLBACK",     "ROW",
    "SAVEPOINT",   "TABLE",      "TEMP",       "TEMPORARY",     "THEN",         "TO",
    "TRANSACTION", "TRIGGER",    "UNION",      "UNIQUE",        "USING",        "VACUUM",
    "VIEW",        "VIRTUAL",    "WHEN",
};

// Built-in functions; ascending.
const char *const kFunctions[] = {
    "ABS",
    "CHANGES",
    "COALESCE",
    "DATE",
    "DATETIME",
    "GLOB",
    "HEX",
    "IFNULL",
    "JULIANDAY",
    "LAST_INSERT_ROWID",
    "LENGTH",
    "LIKE",
    "LOAD_EXTENSION",
    "LOWER",
    "LTRIM",
    "MAX",
    "MIN",
    "NULLIF",
    "QUOTE",
    "RANDOM",
    "RANDOMBLOB",
    "REPLACE",
    "ROUND",
    "RTRIM",
    "SOUNDEX",
    "SQLITE_COMPILEOPTION_GET",
    "SQLITE_COMPILEOPTION_USED",
    "SQLITE_SOURCE_ID",
    "SQLITE_VERSION",
    "STRFTIME",
    "SUBSTR",
    "TIME",
    "TOTAL_CHANGES",
    "TRIM",
    "TYPEOF",
    "UPPER",
    "ZEROBLOB",
};

// Aggregate functions; ascending.
const char *const kAggregates[] = {
    "AVG", "COUNT", "GROUP_CONCAT", "MAX", "MIN", "SUM", "TOTAL",
};

// Call templates offered by completion, ascending by their upper-case form;
// the case of each stands as the editor shows it.
const char *const kTemplates[] = {
    "abs(X)",
    "avg(X)",
    "changes()",
    "coalesce(X,Y,...)",
    "count(*)",
    "count(X)",
    "date(timestring, modifier, modifier, ...)",
    "datetime(timestring, modifier, modifier, ...)",
    "glob(X,Y)",
    "group_concat(X)",
    "group_concat(X,Y)",
    "hex(X)",
    "ifnull(X,Y)",
    "julianday(timestring, modifier, modifier, ...)",
    "last_insert_rowid()",
    "length(X)",
    "like(X,Y)",
    "like(X,Y,Z)",
    "load_extension(X)",
    "load_extension(X,Y)",
    "lower(X)",
    "ltrim(X)",
    "ltrim(X,Y)",
    "max(X)",
    "max(X,Y,...)",
    "min(X)",
    "min(X,Y,...)",
    "nullif(X,Y)",
    "quote(X)",
    "random()",
    "randomblob(N)",
    "replace(X,Y,Z)",
    "round(X)",
    "round(X,Y)",
    "rtrim(X)",
    "rtrim(X,Y)",
    "soundex(X)",
    "sqlite_compileoption_get(N)",
    "sqlite_compileoption_used(X)",
    "sqlite_source_id()",
    "sqlite_version()",
    "strftime(format, timestring, modifier, modifier, ...)",
    "substr(X,Y)",
    "substr(X,Y,Z)",
    "sum(X)",
    "time(timestring, modifier, modifier, ...)",
    "total(X)",
    "total_changes()",
    "trim(X)",
    "trim(X,Y)",
    "typeof(X)",
    "upper(X)",
    "zeroblob(N)",
};

} // namespace

DialectWords sqliteWords()
{
    return {kKeywords, kFunctions, kAggregates, kTemplates, {}, {}};
}
