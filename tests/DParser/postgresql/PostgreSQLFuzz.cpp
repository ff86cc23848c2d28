// Random text through the PostgreSQL analyser, read back through the whole model and the parameter records.
#include "DParser/src/postgresql/dparser_postgresql_int.h"
#include "DParser/support/FuzzRun.h"

#include <cstdint>
#include <string>

// Words of the dialect for the token-soup half of the input.
static const char *const words[] = {
    "SELECT",    "DISTINCT", "ON",        "ALL",    "FROM",    "ONLY",      "WHERE",  "GROUP",  "BY",
    "HAVING",    "WINDOW",   "PARTITION", "ORDER",  "LIMIT",   "OFFSET",    "FETCH",  "FIRST",  "NEXT",
    "ROWS",      "ROW",      "FOR",       "UPDATE", "SHARE",   "OF",        "NOWAIT", "UNION",  "EXCEPT",
    "INTERSECT", "JOIN",     "LEFT",      "OUTER",  "CROSS",   "USING",     "AS",     "NOT",    "NULL",
    "NULLS",     "LAST",     "IS",        "IN",     "BETWEEN", "AND",       "OR",     "LIKE",   "ESCAPE",
    "CASE",      "WHEN",     "THEN",      "ELSE",   "END",     "CAST",      "ARRAY",  "EXISTS", "COLLATE",
    "ASC",       "DESC",     "IN",        "OUT",    "INOUT",   "TIMESTAMP", "WITH",   "TIME",   "ZONE",
    "CHARACTER", "VARYING",  "(",         ")",      "[",       "]",         ",",      ".",      ";",
    ":",         "::",       "*",         "=",      "<",       ">",         "+",      "-",      "||",
    "x",         "y",        "t",         "1",      "2.5",     "'s'",       "\"q\"",  "$$b$$",  "$t$b$t$",
    "b'01'",     "x'0A'",    "count",     "sum",
};

// libFuzzer calls this once per input with a buffer that is not zero-terminated, so the size has
// to travel with it into the text builder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ReadBackBothModes(FuzzText(data, size, words), 2, 0, 2, [](DParser *p) {
        // The cast is unchecked and holds only for a parser that runs the PostgreSQL dialect.
        DParserPostgreSQLState *s = static_cast<DParserPostgreSQLState *>(p->state);
        // Follows the parameter list to its null end while the parser is still alive, so a bad
        // link is met here. The type is read and dropped; its value does not matter.
        for (DParserPostgreSQLFuncParam *r = s->funcParams; r; r = r->next)
            (void)r->type;
    });
    // Zero tells libFuzzer that the input may join the corpus; a result of -1 would keep it out.
    return 0;
}
