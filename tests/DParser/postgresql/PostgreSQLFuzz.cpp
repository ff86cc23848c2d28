// Random text through the PostgreSQL analyser, read back through the whole model and the parameter records.
#include "DParser/src/postgresql/dparser_postgresql_int.h"
#include "DParser/support/ModelDump.h"

#include "DParser/support/TokenSoup.h"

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An odd first byte reads the rest as words of the dialect, an even one as raw text.
    std::string text = size && (data[0] & 1) ? TokenSoup(data + 1, size - 1, words)
                                             : std::string(reinterpret_cast<const char *>(data), size);
    for (int mode = 0; mode < 2; mode++) {
        DParser *p = mode == 0 ? dparser_create(2, text.c_str(), 0) : dparser_create_lex(2, text.c_str(), 0);
        if (!p)
            continue;
        (void)DumpModels(p);
        char *parts[8];
        dparser_select_by_parts(p, &parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5],
                                &parts[6], &parts[7]);
        DParserPostgreSQLState *s = static_cast<DParserPostgreSQLState *>(p->state);
        for (DParserPostgreSQLFuncParam *r = s->funcParams; r; r = r->next)
            (void)r->type;
        dparser_free(p);
    }
    return 0;
}
