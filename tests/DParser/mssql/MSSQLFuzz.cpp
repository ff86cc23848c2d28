// Random text through the MSSQL analyser, read back through the whole model and the object readers.
#include "DParser/src/mssql/dparser_mssql.h"
#include "DParser/support/FuzzRun.h"

#include <cstdint>
#include <string>

// Words of the dialect for the token-soup half of the input.
static const char *const words[] = {
    "SELECT",     "DISTINCT",    "ALL",         "TOP",     "PERCENT",  "WITH",
    "TIES",       "INTO",        "FROM",        "WHERE",   "GROUP",    "BY",
    "ROLLUP",     "CUBE",        "GROUPING",    "SETS",    "HAVING",   "ORDER",
    "LIMIT",      "OFFSET",      "COMPUTE",     "FOR",     "XML",      "PATH",
    "RAW",        "AUTO",        "ROOT",        "BROWSE",  "OPTION",   "MAXDOP",
    "RECOMPILE",  "UNION",       "EXCEPT",      "JOIN",    "LEFT",     "OUTER",
    "CROSS",      "APPLY",       "HASH",        "ON",      "USING",    "AS",
    "NOLOCK",     "INDEX",       "NOT",         "NULL",    "IS",       "IN",
    "BETWEEN",    "AND",         "OR",          "LIKE",    "ESCAPE",   "CASE",
    "WHEN",       "THEN",        "ELSE",        "END",     "CAST",     "CONVERT",
    "EXISTS",     "COLLATE",     "ASC",         "DESC",    "CREATE",   "ALTER",
    "VIEW",       "TRIGGER",     "PROCEDURE",   "PROC",    "FUNCTION", "SCHEMABINDING",
    "ENCRYPTION", "CHECK",       "INSTEAD",     "AFTER",   "INSERT",   "UPDATE",
    "DELETE",     "APPEND",      "REPLICATION", "EXECUTE", "CALLER",   "EXTERNAL",
    "NAME",       "IDENTITYCOL", "(",           ")",       ",",        ".",
    "..",         ";",           ";2",          "*",       "*=",       "=",
    "<",          "!>",          "+",           "-",       "|",        "^",
    "@x",         "@@ROWCOUNT",  "::m",         "x",       "y",        "t",
    "1",          "2.5",         "'s'",         "\"q\"",   "[b]",      "[$p]",
    "N'n'",       "0x1F",        "count",
};

// Entry point that libFuzzer calls with each input. Nothing is compared: a run fails by crashing
// or by tripping a sanitizer while the objects are read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The lowest bit of the input's length is handed on as a setting, so the same input repeats
    // the same run while both values turn up across inputs.
    ReadBackBothModes(FuzzText(data, size, words), 5, static_cast<int>(size & 1), 5, [](DParser *p) {
        // There is no count to loop to. The walk ends at the first index for which the lookup
        // gives null, so the lookup must answer null just past the last view; the two loops below
        // rely on the same rule.
        for (unsigned i = 0; dparser_mssql_view_at(p, i); i++)
            (void)dparser_mssql_view_body_len(dparser_mssql_view_at(p, i));
        for (unsigned i = 0; dparser_mssql_trigger_at(p, i); i++)
            (void)dparser_mssql_trigger_body_offset(dparser_mssql_trigger_at(p, i));
        // The number is dropped, as the read itself is the point.
        for (unsigned i = 0; dparser_mssql_proc_func_at(p, i); i++)
            (void)dparser_mssql_proc_func_num(dparser_mssql_proc_func_at(p, i));
        (void)dparser_mssql_4parts_part4(p);
    });
    // libFuzzer expects zero for an input that was handled.
    return 0;
}
