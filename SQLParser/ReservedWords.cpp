/*
 * Builds the reserved word lists of a dialect and version from constant tables, and compares words
 * and tokens with keywords ignoring ASCII case. reservedWordsFor goes through kRows, appends each
 * table whose dialect and version condition fit to one of three lists, then sorts all three.
 * isWordInSortedList searches with the same comparison, mystrcasecmp, so sorting and lookup have
 * to change together. The token and bitset helpers at the end use none of the tables. The only
 * shared data is constant.
 */
#include "SQLParser/ReservedWords.h"

#include <algorithm>
#include <cstdarg>
#include <iterator>
#include <span>
#include <strings.h>

namespace {

// The word tables, in file order.
// clang-format off
constexpr const char *const kMySQLBase[] = {
    "ADD", "ALL", "ALTER", "ANALYZE", "AND", "AS", "ASC", "BETWEEN", "BIGINT", "BINARY", "BLOB", "BOTH",
    "BY", "CASCADE", "CASE", "CHANGE", "CHAR", "CHARACTER", "COLUMN", "CONSTRAINT", "CREATE", "CROSS",
    "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "DATABASE", "DATABASES", "DAY_HOUR", "DAY_MINUTE",
    "DAY_SECOND", "DEC", "DECIMAL", "DEFAULT", "DELAYED", "DELETE", "DESC", "DESCRIBE", "DISTINCT",
    "DISTINCTROW", "DOUBLE", "DROP", "ELSE", "ENCLOSED", "ESCAPED", "EXISTS", "EXPLAIN", "FLOAT", "FLOAT4",
    "FLOAT8", "FOR", "FOREIGN", "FROM", "FULLTEXT", "GRANT", "GROUP", "HAVING", "HIGH_PRIORITY",
    "HOUR_MINUTE", "HOUR_SECOND", "IF", "IGNORE", "IN", "INDEX", "INFILE", "INNER", "INSERT", "INT", "INT1",
    "INT2", "INT3", "INT4", "INT8", "INTEGER", "INTERVAL", "INTO", "IS", "JOIN", "KEY", "KEYS", "KILL",
    "LEADING", "LEFT", "LIKE", "LIMIT", "LINES", "LOAD", "LOCK", "LONG", "LONGBLOB", "LONGTEXT",
    "LOW_PRIORITY", "MATCH", "MEDIUMBLOB", "MEDIUMINT", "MEDIUMTEXT", "MIDDLEINT", "MINUTE_SECOND",
    "NATURAL", "NOT", "NULL", "NUMERIC", "ON", "OPTIMIZE", "OPTION", "OPTIONALLY", "OR", "ORDER", "OUTER",
    "OUTFILE", "PRECISION", "PRIMARY", "PROCEDURE", "PURGE", "READ", "REAL", "REFERENCES", "REGEXP",
    "RENAME", "REPLACE", "RESTRICT", "REVOKE", "RIGHT", "RLIKE", "SELECT", "SET", "SHOW", "SMALLINT",
    "SQL_BIG_RESULT", "SQL_SMALL_RESULT", "STARTING", "STRAIGHT_JOIN", "TABLE", "TERMINATED", "THEN",
    "TINYBLOB", "TINYINT", "TINYTEXT", "TO", "TRAILING", "UNION", "UNIQUE", "UNLOCK", "UNSIGNED", "UPDATE",
    "USAGE", "USE", "USING", "VALUES", "VARBINARY", "VARCHAR", "VARYING", "WHEN", "WHERE", "WITH", "WRITE",
    "YEAR_MONTH", "ZEROFILL"
};
// Held only below 50000: at 40100 COLUMNS is in the reserved list, at 50000 it is in none.
constexpr const char *const kMySQLRemoved50[] = {"COLUMNS", "FIELDS", "PRIVILEGES", "TABLES"};
constexpr const char *const kMySQLRemoved51[] = {"SONAME"};
// The Added tables build on each other, because each row is tested on its own: version 50000 takes
// this one, kMySQLAdded41 and kMySQLAdded50 on top of the base.
constexpr const char *const kMySQLAdded40[] = {
    "CHECK", "FORCE", "LOCALTIME", "LOCALTIMESTAMP", "REQUIRE", "SQL_CALC_FOUND_ROWS", "SSL", "XOR"
};
constexpr const char *const kMySQLAdded41[] = {
    "BEFORE", "COLLATE", "CONVERT", "CURRENT_USER", "DAY_MICROSECOND", "DIV", "DUAL", "FALSE",
    "HOUR_MICROSECOND", "MINUTE_MICROSECOND", "MOD", "NO_WRITE_TO_BINLOG", "SECOND_MICROSECOND", "SEPARATOR",
    "SPATIAL", "TRUE", "UTC_DATE", "UTC_TIME", "UTC_TIMESTAMP", "VARCHARACTER"
};
constexpr const char *const kMySQLAdded50[] = {
    "ASENSITIVE", "CALL", "CONDITION", "CONNECTION", "CONTINUE", "CURSOR", "DECLARE", "DETERMINISTIC",
    "EACH", "ELSEIF", "EXIT", "FETCH", "GOTO", "INOUT", "INSENSITIVE", "ITERATE", "LABEL", "LEAVE", "LOOP",
    "MODIFIES", "OUT", "READS", "RELEASE", "REPEAT", "RETURN", "SCHEMA", "SCHEMAS", "SENSITIVE", "SPECIFIC",
    "SQL", "SQLEXCEPTION", "SQLSTATE", "SQLWARNING", "TRIGGER", "UNDO", "UPGRADE", "WHILE"
};
constexpr const char *const kMySQLAdded51[] = {
    "ACCESSIBLE", "LINEAR", "MASTER_SSL_VERIFY_SERVER_CERT", "RANGE", "READ_ONLY", "READ_WRITE"
};
constexpr const char *const kMySQLAdded60[] = {
    "IGNORE_SERVER_IDS", "MASTER_HEARTBEAT_PERIOD", "OVERWRITE", "RESIGNAL", "SIGNAL", "SKIP_GAP_EVENT"
};
constexpr const char *const kOracleRemoved81[] = {"NETWORK"};
constexpr const char *const kOracleAdded81[] = {"MLSLABEL"};
constexpr const char *const kOracleBase[] = {
    "ACCESS", "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUDIT", "BETWEEN", "BY", "CHAR", "CHECK",
    "CLUSTER", "COLUMN", "COMMENT", "COMPRESS", "CONNECT", "CREATE", "CURRENT", "DATE", "DECIMAL", "DEFAULT",
    "DELETE", "DESC", "DISTINCT", "DROP", "ELSE", "EXCLUSIVE", "EXISTS", "FILE", "FLOAT", "FOR", "FROM",
    "GRANT", "GROUP", "HAVING", "IDENTIFIED", "IMMEDIATE", "IN", "INCREMENT", "INDEX", "INITIAL", "INSERT",
    "INTEGER", "INTERSECT", "INTO", "IS", "LEVEL", "LIKE", "LOCK", "LONG", "MAXEXTENTS", "MINUS", "MODE",
    "MODIFY", "NETWORK", "NOAUDIT", "NOCOMPRESS", "NOT", "NOWAIT", "NULL", "NUMBER", "OF", "OFFLINE", "ON",
    "ONLINE", "OPTION", "OR", "ORDER", "PCTFREE", "PRIOR", "PRIVILEGES", "PUBLIC", "RAW", "RENAME",
    "RESOURCE", "REVOKE", "ROW", "ROWID", "ROWNUM", "ROWS", "SELECT", "SESSION", "SET", "SHARE", "SIZE",
    "SMALLINT", "START", "SUCCESSFUL", "SYNONYM", "SYSDATE", "TABLE", "THEN", "TO", "TRIGGER", "UID",
    "UNION", "UNIQUE", "UPDATE", "USER", "VALIDATE", "VALUES", "VARCHAR", "VARCHAR2", "VIEW", "WHENEVER",
    "WHERE", "WITH"
};
constexpr const char *const kPostgreSQLBase[] = {
    "ALL", "ANALYSE", "ANALYZE", "AND", "ANY", "AS", "ASC", "BOTH", "CASE", "CAST", "CHECK", "COLLATE",
    "COLUMN", "CONSTRAINT", "CREATE", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER",
    "DEFAULT", "DEFERRABLE", "DESC", "DISTINCT", "DO", "ELSE", "END", "EXCEPT", "FALSE", "FOR", "FOREIGN",
    "FROM", "GRANT", "GROUP", "HAVING", "INITIALLY", "INTERSECT", "INTO", "LEADING", "LIMIT", "LOCALTIME",
    "LOCALTIMESTAMP", "NEW", "NOT", "NULL", "OFF", "OFFSET", "OLD", "ON", "ONLY", "OR", "ORDER", "PLACING",
    "PRIMARY", "REFERENCES", "SELECT", "SESSION_USER", "SOME", "TABLE", "THEN", "TO", "TRAILING", "TRUE",
    "UNION", "UNIQUE", "USER", "USING", "WHEN", "WHERE"
};
// These words are not repeated in the reserved list, so a caller that wants every reserved
// PostgreSQL word has to search both lists.
constexpr const char *const kPostgreSQLForFunc[] = {
    "AUTHORIZATION", "BETWEEN", "BINARY", "CROSS", "FREEZE", "FULL", "ILIKE", "INNER", "IS", "ISNULL",
    "JOIN", "LEFT", "LIKE", "NATURAL", "NOTNULL", "OUTER", "OVERLAPS", "RIGHT", "SIMILAR", "VERBOSE"
};
constexpr const char *const kPostgreSQLNotForFunc[] = {
    "BIGINT", "BIT", "BOOLEAN", "CHAR", "CHARACTER", "COALESCE", "DEC", "DECIMAL", "EXISTS", "EXTRACT",
    "FLOAT", "INT", "INTEGER", "INTERVAL", "NCHAR", "NONE", "NULLIF", "NUMERIC", "OVERLAY", "POSITION",
    "REAL", "ROW", "SETOF", "SMALLINT", "SUBSTRING", "TIME", "TIMESTAMP", "TREAT", "TRIM", "VARCHAR"
};
constexpr const char *const kPostgreSQLAdded74[] = {"ARRAY"};
// IN moves between lists at 80000: version 70400 has it in reservedForFunc, version 80000 in
// reserved. The two rows share one threshold, and changing only one of them would leave versions
// with the word in both lists or in neither.
constexpr const char *const kPostgreSQLForFuncBelow80[] = {"IN"};
constexpr const char *const kPostgreSQLAdded80[] = {"IN"};
constexpr const char *const kPostgreSQLNotForFuncAdded80[] = {"INOUT", "NATIONAL", "OUT", "PRECISION"};
constexpr const char *const kPostgreSQLAdded81[] = {"ASYMMETRIC", "CURRENT_ROLE", "SYMMETRIC"};
constexpr const char *const kPostgreSQLNotForFuncAdded81[] = {"GREATEST", "LEAST"};
constexpr const char *const kPostgreSQLAdded82[] = {"RETURNING"};
constexpr const char *const kPostgreSQLNotForFuncAdded82[] = {"VALUES"};
// From 80300 on, CONVERT is in none of the three PostgreSQL lists.
constexpr const char *const kPostgreSQLNotForFuncBelow83[] = {"CONVERT"};
constexpr const char *const kPostgreSQLAdded83[] = {"WITH"};
constexpr const char *const kPostgreSQLNotForFuncAdded83[] = {
    "XMLATTRIBUTES", "XMLCONCAT", "XMLELEMENT", "XMLFOREST", "XMLPARSE", "XMLPI", "XMLROOT", "XMLSERIALIZE"
};
// At 80400 the new words are split: these three are reserved outright, while CURRENT_SCHEMA goes
// to the list of words that may still name a function.
constexpr const char *const kPostgreSQLAdded84[] = {"CURRENT_CATALOG", "FETCH", "VARIADIC"};
constexpr const char *const kPostgreSQLForFuncAdded84[] = {"CURRENT_SCHEMA"};
constexpr const char *const kSQLiteBase[] = {
    "ABORT", "AFTER", "ALL", "AND", "AS", "ASC", "ATTACH", "BEFORE", "BEGIN", "BETWEEN", "BY", "CASCADE",
    "CASE", "CHECK", "CLUSTER", "COLLATE", "COMMIT", "CONFLICT", "CONSTRAINT", "COPY", "CREATE", "CROSS",
    "DATABASE", "DEFAULT", "DEFERRABLE", "DEFERRED", "DELETE", "DELIMITERS", "DESC", "DETACH", "DISTINCT",
    "DROP", "EACH", "ELSE", "END", "EXCEPT", "EXPLAIN", "FAIL", "FOR", "FOREIGN", "FROM", "FULL", "GLOB",
    "GROUP", "HAVING", "IGNORE", "IMMEDIATE", "IN", "INDEX", "INITIALLY", "INNER", "INSERT", "INSTEAD",
    "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "KEY", "LEFT", "LIKE", "LIMIT", "MATCH", "NATURAL", "NOT",
    "NOTNULL", "NULL", "OF", "OFFSET", "ON", "OR", "ORDER", "OUTER", "PRAGMA", "PRIMARY", "RAISE",
    "REFERENCES", "REPLACE", "RESTRICT", "RIGHT", "ROLLBACK", "ROW", "SELECT", "SET", "STATEMENT", "TABLE",
    "TEMP", "TEMPORARY", "THEN", "TRANSACTION", "TRIGGER", "UNION", "UNIQUE", "UPDATE", "USING", "VACUUM",
    "VALUES", "VIEW", "WHEN", "WHERE"
};
// A 3.x version such as 30700 takes this table and the base; a 2.x version such as 20800 takes the
// base alone.
constexpr const char *const kSQLiteAdded30[] = {
    "ACTION", "ADD", "ALTER", "ANALYZE", "AUTOINCREMENT", "CAST", "COLUMN", "CURRENT_DATE", "CURRENT_TIME",
    "CURRENT_TIMESTAMP", "ESCAPE", "EXCLUSIVE", "EXISTS", "IF", "INDEXED", "NO", "PLAN", "QUERY", "REGEXP",
    "REINDEX", "RELEASE", "RENAME", "SAVEPOINT", "TO", "VIRTUAL"
};
constexpr const char *const kMSSQLBase[] = {
    "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUTHORIZATION", "BACKUP", "BEGIN", "BETWEEN", "BREAK",
    "BROWSE", "BULK", "BY", "CASCADE", "CASE", "CHECK", "CHECKPOINT", "CLOSE", "CLUSTERED", "COALESCE",
    "COLLATE", "COLUMN", "COMMIT", "COMPUTE", "CONSTRAINT", "CONTAINS", "CONTAINSTABLE", "CONTINUE",
    "CONVERT", "CREATE", "CROSS", "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP",
    "CURRENT_USER", "CURSOR", "DATABASE", "DBCC", "DEALLOCATE", "DECLARE", "DEFAULT", "DELETE", "DENY",
    "DESC", "DISK", "DISTINCT", "DISTRIBUTED", "DOUBLE", "DROP", "DUMP", "ELSE", "END", "ERRLVL", "ESCAPE",
    "EXCEPT", "EXEC", "EXECUTE", "EXISTS", "EXIT", "FETCH", "FILE", "FILLFACTOR", "FOR", "FOREIGN",
    "FREETEXT", "FREETEXTTABLE", "FROM", "FULL", "FUNCTION", "GOTO", "GRANT", "GROUP", "HAVING", "HOLDLOCK",
    "IDENTITY", "IDENTITY_INSERT", "IDENTITYCOL", "IF", "IN", "INDEX", "INNER", "INSERT", "INTERSECT",
    "INTO", "IS", "JOIN", "KEY", "KILL", "LEFT", "LIKE", "LINENO", "LOAD", "NATIONAL", "NOCHECK",
    "NONCLUSTERED", "NOT", "NULL", "NULLIF", "OF", "OFF", "OFFSETS", "ON", "OPEN", "OPENDATASOURCE",
    "OPENQUERY", "OPENROWSET", "OPENXML", "OPTION", "OR", "ORDER", "OUTER", "OVER", "PERCENT", "PLAN",
    "PRECISION", "PRIMARY", "PRINT", "PROC", "PROCEDURE", "PUBLIC", "RAISERROR", "READ", "READTEXT",
    "RECONFIGURE", "REFERENCES", "REPLICATION", "RESTORE", "RESTRICT", "RETURN", "REVOKE", "RIGHT",
    "ROLLBACK", "ROWCOUNT", "ROWGUIDCOL", "RULE", "SAVE", "SCHEMA", "SELECT", "SESSION_USER", "SET",
    "SETUSER", "SHUTDOWN", "SOME", "STATISTICS", "SYSTEM_USER", "TABLE", "TEXTSIZE", "THEN", "TO", "TOP",
    "TRAN", "TRANSACTION", "TRIGGER", "TRUNCATE", "TSEQUAL", "UNION", "UNIQUE", "UPDATE", "UPDATETEXT",
    "USE", "USER", "VALUES", "VARYING", "VIEW", "WAITFOR", "WHEN", "WHERE", "WHILE", "WITH", "WRITETEXT"
};
// Versions from 80000 to 89999 get the base table alone, since neither this row nor the one for
// kMSSQLRemoved90 applies to them.
constexpr const char *const kMSSQLAdded90[] = {
    "EXTERNAL", "PIVOT", "REVERT", "SECURITYAUDIT", "TABLESAMPLE", "UNPIVOT"
};
constexpr const char *const kMSSQLRemoved90[] = {"DUMMY"}; // appended below 80000, not 90000
// Major version 10 is written 100000, so 90000 takes kMSSQLAdded90 but not this table, and 100000
// takes both.
constexpr const char *const kMSSQLAdded100[] = {"MERGE"};
// clang-format on

enum class List { Reserved, ForFunc, NotForFunc };
// AtLeast and Below with the same threshold cover every version exactly once. Above leaves out the
// threshold itself: 50100 meets AtLeast 50100 but not Above 50100, while 50101 meets both.
enum class When { Always, AtLeast, Below, Above };

// One table appended to one list when the version meets the condition.
struct Row
{
    ConnType type;
    List list;
    When when;
    // The threshold when is tested against; it has no effect with Always, where the rows write 0.
    int version;
    // A view of one of the constant arrays above. It carries the array's length, so the tables
    // need no end marker and a word can be added without changing a count.
    std::span<const char *const> words;
};

// Per dialect in the order of appending.
const Row kRows[] = {
    {ConnTypeMySQL, List::Reserved, When::Always, 0, kMySQLBase},
    {ConnTypeMySQL, List::Reserved, When::Below, 50000, kMySQLRemoved50},
    // Appended above 50100 (not at it, and not below it), as the table is written.
    {ConnTypeMySQL, List::Reserved, When::Above, 50100, kMySQLRemoved51},
    {ConnTypeMySQL, List::Reserved, When::AtLeast, 40000, kMySQLAdded40},
    {ConnTypeMySQL, List::Reserved, When::AtLeast, 40100, kMySQLAdded41},
    {ConnTypeMySQL, List::Reserved, When::AtLeast, 50000, kMySQLAdded50},
    {ConnTypeMySQL, List::Reserved, When::AtLeast, 50100, kMySQLAdded51},
    {ConnTypeMySQL, List::Reserved, When::AtLeast, 60000, kMySQLAdded60},
    {ConnTypePostgreSQL, List::Reserved, When::Always, 0, kPostgreSQLBase},
    {ConnTypePostgreSQL, List::ForFunc, When::Always, 0, kPostgreSQLForFunc},
    {ConnTypePostgreSQL, List::NotForFunc, When::Always, 0, kPostgreSQLNotForFunc},
    {ConnTypePostgreSQL, List::Reserved, When::AtLeast, 70400, kPostgreSQLAdded74},
    {ConnTypePostgreSQL, List::ForFunc, When::Below, 80000, kPostgreSQLForFuncBelow80},
    {ConnTypePostgreSQL, List::Reserved, When::AtLeast, 80000, kPostgreSQLAdded80},
    {ConnTypePostgreSQL, List::NotForFunc, When::AtLeast, 80000, kPostgreSQLNotForFuncAdded80},
    {ConnTypePostgreSQL, List::Reserved, When::AtLeast, 80100, kPostgreSQLAdded81},
    {ConnTypePostgreSQL, List::NotForFunc, When::AtLeast, 80100, kPostgreSQLNotForFuncAdded81},
    {ConnTypePostgreSQL, List::Reserved, When::AtLeast, 80200, kPostgreSQLAdded82},
    {ConnTypePostgreSQL, List::NotForFunc, When::AtLeast, 80200, kPostgreSQLNotForFuncAdded82},
    {ConnTypePostgreSQL, List::NotForFunc, When::Below, 80300, kPostgreSQLNotForFuncBelow83},
    {ConnTypePostgreSQL, List::Reserved, When::AtLeast, 80300, kPostgreSQLAdded83},
    {ConnTypePostgreSQL, List::NotForFunc, When::AtLeast, 80300, kPostgreSQLNotForFuncAdded83},
    {ConnTypePostgreSQL, List::Reserved, When::AtLeast, 80400, kPostgreSQLAdded84},
    {ConnTypePostgreSQL, List::ForFunc, When::AtLeast, 80400, kPostgreSQLForFuncAdded84},
    {ConnTypeOracle, List::Reserved, When::Always, 0, kOracleBase},
    {ConnTypeOracle, List::Reserved, When::Below, 80100, kOracleRemoved81}, // NETWORK then stands twice
    {ConnTypeOracle, List::Reserved, When::AtLeast, 80100, kOracleAdded81},
    {ConnTypeSQLite, List::Reserved, When::Always, 0, kSQLiteBase},
    {ConnTypeSQLite, List::Reserved, When::AtLeast, 30000, kSQLiteAdded30},
    {ConnTypeMSSQL, List::Reserved, When::Always, 0, kMSSQLBase},
    {ConnTypeMSSQL, List::Reserved, When::Below, 80000, kMSSQLRemoved90},
    {ConnTypeMSSQL, List::Reserved, When::AtLeast, 90000, kMSSQLAdded90},
    {ConnTypeMSSQL, List::Reserved, When::AtLeast, 100000, kMSSQLAdded100}};

// Tests one row's condition. Rows do not exclude one another, so a version can meet several
// thresholds of its dialect and collect all their tables.
bool holds(When when, int threshold, int version)
{
    switch (when) {
    case When::Always:
        return true;
    case When::AtLeast:
        return version >= threshold;
    case When::Below:
        return version < threshold;
    case When::Above:
        return version > threshold;
    }
    // Reached only with a value that is none of the four enumerators; the row is then left out.
    return false;
}

// strcasecmp over ASCII letters only: the C library's follows the thread's locale, and in a Turkish one
// "i" and "I" are no pair, so reserved words written in lower case would go unrecognised.
int asciiCaseCompare(const char *a, const char *b)
{
    // Takes an unsigned char so that bytes above 127 stay positive, pass unchanged and sort after
    // all ASCII. Folding to lower case also fixes where the underscore goes: it is 95 and c is 99,
    // so IDENTITY_INSERT comes before IDENTITYCOL. Folding to upper case would turn that round, as
    // C is 67.
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (;; ++a, ++b) {
        const int ca = fold(static_cast<unsigned char>(*a));
        const int cb = fold(static_cast<unsigned char>(*b));
        // Stops at the first difference or when both strings end together. A shorter word meets
        // its terminator first and sorts first: IN against INT gives 0 - 116, which is negative.
        // Neither string is read past its end.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

} // namespace

// Gives a yes or no, not the three-way result its name suggests. Words equal but for case are less
// in neither direction, which is what std::sort and std::lower_bound need in order to treat them
// as the same. Both pointers must be valid, as nothing here tests for null.
bool mystrcasecmp(const char *a, const char *b)
{
    return asciiCaseCompare(a, b) < 0;
}

// For PostgreSQL at 80000, reserved gets the base, ARRAY and IN. reservedForFunc gets only its
// base table, and nonReservedNotForFunc gets its base, the four words added at 80000 and CONVERT,
// which stays until 80300.
ReservedWordLists reservedWordsFor(ConnType type, int version)
{
    ReservedWordLists lists;
    for (const Row &row : kRows) {
        // A dialect without rows never gets past this test, so its three lists stay empty and the
        // sorts below have nothing to do.
        if (row.type != type || !holds(row.when, row.version, version))
            continue;
        // A reference, so that the insert below fills the list inside lists and not a copy of it.
        // Any value other than Reserved or ForFunc falls to the last list, so a new enumerator
        // would need its own case here.
        std::vector<const char *> &list = row.list == List::Reserved  ? lists.reserved
                                          : row.list == List::ForFunc ? lists.reservedForFunc
                                                                      : lists.nonReservedNotForFunc;
        // Copies the pointers, not the characters; the lists stay valid after return because the
        // words are string literals.
        list.insert(list.end(), row.words.begin(), row.words.end());
    }
    // Sorting has to wait until every table is in, because appending breaks the order even where
    // each table is in order itself: for PostgreSQL, ARRAY lands behind WHERE. Repeated words are
    // kept, which does a lookup no harm.
    for (std::vector<const char *> *list :
         {&lists.reserved, &lists.reservedForFunc, &lists.nonReservedNotForFunc})
        std::sort(list->begin(), list->end(), mystrcasecmp);
    return lists;
}

// Relies on the list being in mystrcasecmp order, as reservedWordsFor leaves it. With another
// order the halving search can miss a word that is there.
bool isWordInSortedList(const std::vector<const char *> &sorted, const char *word)
{
    if (!word)
        return false;
    // Finds the first entry that does not sort before the word, which may be the word itself or
    // merely the next one after it.
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), word, mystrcasecmp);
    // The end test must come first, as an empty list or a word beyond the last entry leaves
    // nothing to read. The entry is known not to be less than the word, so if the word is not less
    // than the entry either, they are equal. With IN and INNER in the list, inn stops at INNER but
    // sorts before it, giving false; inner gives true.
    return it != sorted.end() && !mystrcasecmp(word, *it);
}

bool strcasecmpLT(pANTLR3_COMMON_TOKEN token, const char *text)
{
    // A missing token or text counts as no match, so callers need not test for either first.
    if (!token || !text)
        return false;
    // A token that keeps its characters in the input is read there: the runtime's text of it is a new
    // string each time, kept until the parse ends (look-ahead asks for it again and again).
    if (token->textState == ANTLR3_TEXT_NONE && token->getType(token) != ANTLR3_TOKEN_EOF && token->input) {
        // For such a token the start and stop indexes are addresses in the input buffer, so they
        // can be read as character pointers.
        const auto *start = reinterpret_cast<const char *>(token->getStartIndex(token));
        const auto *stop = reinterpret_cast<const char *>(token->getStopIndex(token));
        // A stop before the start would make the length below wrap round to a huge size, so it is
        // turned away before the subtraction.
        if (!start || stop < start)
            return false;
        // The stop is the address of the last character, hence the 1: a two-letter word at
        // addresses 1000 and 1001 has length 2.
        const size_t length = static_cast<size_t>(stop - start) + 1;
        // The same folding as in asciiCaseCompare, which cannot be called here because the token's
        // characters in the input have no terminator after them. The two must stay alike, or a
        // token would match differently depending on where its text is kept.
        auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        // Testing text for its terminator first keeps the loop from reading past a keyword shorter
        // than the token: token INT against text in stops at index 2 with false.
        for (size_t i = 0; i < length; ++i)
            if (text[i] == 0 ||
                fold(static_cast<unsigned char>(start[i])) != fold(static_cast<unsigned char>(text[i])))
                return false;
        // The token's characters all matched, but text may go on: token IN against text int gets
        // here and finds a t at index 2, so the answer is false.
        return text[length] == 0;
    }
    // Tokens with a text of their own, the end-of-file token and tokens without an input come this
    // way. Their text is a terminated string, so the ordinary comparison will do.
    pANTLR3_STRING tokenText = token->getText(token);
    return tokenText && tokenText->chars &&
           asciiCaseCompare(reinterpret_cast<const char *>(tokenText->chars), text) == 0;
}

// The compiler cannot check the unnamed arguments: each must be an int, and the last must be -1,
// or the loop reads beyond what was passed.
void addKeywordsToSet(pANTLR3_BITSET set, ...)
{
    if (!set)
        return;
    va_list types;
    va_start(types, set);
    // The end value is tested before each add, so -1 never reaches the set: the arguments 5, 9, -1
    // add 5 and 9, and -1 alone adds nothing.
    for (int type = va_arg(types, int); type != -1; type = va_arg(types, int))
        set->add(set, type);
    // Every path that passes va_start must reach this call; the return for a null set comes before
    // va_start and so needs none.
    va_end(types);
}
