// Random text through the MySQL analyser, read back through the whole model and the routine records.
#include "DParser/src/mysql/dparser_mysql_int.h"
#include "DParser/support/ModelDump.h"

#include "DParser/support/TokenSoup.h"

#include <cstdint>
#include <string>

// Words of the dialect for the token-soup half of the input.
static const char *const words[] = {
    "SELECT",
    "DISTINCT",
    "DISTINCTROW",
    "ALL",
    "SQL_CALC_FOUND_ROWS",
    "STRAIGHT_JOIN",
    "FROM",
    "WHERE",
    "GROUP",
    "BY",
    "WITH",
    "ROLLUP",
    "HAVING",
    "ORDER",
    "LIMIT",
    "OFFSET",
    "PROCEDURE",
    "INTO",
    "OUTFILE",
    "DUMPFILE",
    "FIELDS",
    "LINES",
    "TERMINATED",
    "ENCLOSED",
    "OPTIONALLY",
    "ESCAPED",
    "STARTING",
    "FOR",
    "UPDATE",
    "LOCK",
    "IN",
    "SHARE",
    "MODE",
    "UNION",
    "JOIN",
    "LEFT",
    "NATURAL",
    "ON",
    "USING",
    "USE",
    "FORCE",
    "IGNORE",
    "INDEX",
    "KEY",
    "AS",
    "NOT",
    "NULL",
    "IS",
    "BETWEEN",
    "AND",
    "OR",
    "LIKE",
    "RLIKE",
    "CASE",
    "WHEN",
    "THEN",
    "ELSE",
    "END",
    "CAST",
    "INTERVAL",
    "DAY",
    "CREATE",
    "DEFINER",
    "PROCEDURE",
    "FUNCTION",
    "RETURNS",
    "EVENT",
    "SCHEDULE",
    "EVERY",
    "AT",
    "STARTS",
    "ENDS",
    "DO",
    "COMMENT",
    "DETERMINISTIC",
    "SQL",
    "SECURITY",
    "INVOKER",
    "CHARACTER",
    "SET",
    "CHARSET",
    "COLLATE",
    "UNSIGNED",
    "(",
    ")",
    ",",
    ".",
    ";",
    "*",
    "=",
    "<",
    "+",
    "-",
    "@",
    "?",
    ":v",
    "x",
    "y",
    "t",
    "1",
    "2.5",
    "'s'",
    "\"d\"",
    "`b`",
    "[$p]",
    "_utf8'x'",
    "0x1F",
    "/*!4",
    "*/",
    "count",
};

// The size test comes first because data[0] must not be read for empty input. Raw text keeps its
// first byte, while the word form drops it. The analyser receives c_str, so raw input counts only
// up to its first zero byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An odd first byte reads the rest as words of the dialect, an even one as raw text.
    std::string text = size && (data[0] & 1) ? TokenSoup(data + 1, size - 1, words)
                                             : std::string(reinterpret_cast<const char *>(data), size);
    // The first pass uses the plain create under dialect 1, the second the lex create under
    // dialect 6. One input thus reaches both calls and both numbers, though not all four pairs.
    for (int mode = 0; mode < 2; mode++) {
        DParser *p = mode == 0 ? dparser_create(1, text.c_str(), 0) : dparser_create_lex(6, text.c_str(), 0);
        if (!p)
            continue;
        (void)DumpModels(p);
        // Output slots only: they start uninitialised and are not read afterwards.
        char *parts[8];
        dparser_select_by_parts(p, &parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5],
                                &parts[6], &parts[7]);
        // The cast is unchecked and relies on both dialect numbers above keeping the MySQL state.
        DParserMySQLState *s = static_cast<DParserMySQLState *>(p->state);
        // Following next and reading a field touches each function record, which lets a memory
        // checker notice a stale link.
        for (DParserMySQLStoredProg *r = s->funcs; r; r = r->next)
            (void)r->bodyOffset;
        // Has to come after the walk, since the records are reached through the handle.
        dparser_free(p);
    }
    return 0;
}
