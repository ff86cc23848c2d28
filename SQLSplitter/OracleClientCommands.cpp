/*
 * Decides whether the first word of an Oracle script statement is a command of the command-line
 * client, and what is to be done with it. The answer comes from a constant table that gives each
 * command its shortest accepted abbreviation, an action and, for refused ones, a reason. atHead
 * asks find for a table entry first, then rules out the words that start SQL or PL/SQL, and treats
 * what is left as an unknown command. isSQLWith settles the case where the second word turns a
 * command back into SQL, as in SET ROLE.
 */
#include "SQLSplitter/OracleClientCommands.h"

#include <iterator>

namespace oracleclient {

const char kScriptCallReason[] =
    "it runs another script file, which Execute SQL File does not open; run that file on its own";

namespace {

// The reasons are clauses beginning with "it", to be joined to other text. In the table each
// Refuse entry carries one and the entries with other actions carry null; a new entry should keep
// to that.
constexpr const char *kVariables =
    "it sets a substitution or bind variable, which Execute SQL File does not hold; the statements "
    "naming it would run without its value";
constexpr const char *kSession = "it changes the session the rest of the script runs in";
constexpr const char *kBuffer = "it edits the client's command buffer, which a script run does not have";
constexpr const char *kServer = "it is a task of the command-line client, which Execute SQL File does not do";

using A = Action;

// In alphabetical order.
constexpr Command kCommands[] = {
    {"ACCEPT", 3, A::Refuse, false, {}, kVariables},
    {"APPEND", 1, A::Refuse, false, {}, kBuffer},
    {"ARCHIVE", 4, A::Refuse, false, {}, kServer},
    {"ATTRIBUTE", 4, A::Skip, false, {}, nullptr},
    {"BREAK", 3, A::Skip, false, {}, nullptr},
    {"BTITLE", 3, A::Skip, true, {}, nullptr},
    {"CHANGE", 1, A::Refuse, false, {}, kBuffer},
    {"CLEAR", 2, A::Skip, false, {}, nullptr},
    {"COLUMN", 3, A::Skip, false, {}, nullptr},
    {"COMPUTE", 4, A::Skip, false, {}, nullptr},
    {"CONNECT", 4, A::Refuse, false, {}, kSession},
    {"COPY", 4, A::Refuse, false, {}, kServer},
    {"DEFINE", 3, A::Refuse, false, {}, kVariables},
    {"DEL", 3, A::Refuse, false, {}, kBuffer},
    {"DESCRIBE", 4, A::Skip, false, {}, nullptr},
    {"DISCONNECT", 4, A::Skip, false, {}, nullptr},
    {"EDIT", 2, A::Refuse, false, {}, kBuffer},
    {"EXECUTE", 4, A::Block, false, {}, nullptr},
    {"EXIT", 4, A::End, false, {}, nullptr},
    {"GET", 3, A::Refuse, false, {}, kBuffer},
    {"HELP", 4, A::Skip, false, {}, nullptr},
    {"HOST",
     2,
     A::Refuse,
     false,
     {},
     "it runs a command of the operating system, which Execute SQL File does not"},
    {"INPUT", 1, A::Refuse, false, {}, kBuffer},
    {"LIST", 1, A::Refuse, false, {}, kBuffer},
    {"LOAD",
     4,
     A::Refuse,
     false,
     {},
     "it loads a file of rows into a table, which Execute SQL File does not do"},
    {"PASSWORD", 5, A::Refuse, false, {}, kServer},
    {"PAUSE", 3, A::Skip, true, {}, nullptr},
    {"PRINT", 3, A::Skip, false, {}, nullptr},
    {"PROMPT", 3, A::Skip, true, {}, nullptr},
    {"QUIT", 4, A::End, false, {}, nullptr},
    {"RECOVER", 7, A::Refuse, false, {}, kServer},
    {"REMARK", 3, A::Remark, true, {}, nullptr},
    {"REPFOOTER", 4, A::Skip, true, {}, nullptr},
    {"REPHEADER", 4, A::Skip, true, {}, nullptr},
    {"RUN", 1, A::Refuse, false, {}, kBuffer},
    {"SAVE", 3, A::Refuse, false, {}, kBuffer},
    {"SET", 3, A::Skip, false, {"TRANSACTION", "ROLE", "CONSTRAINT", "CONSTRAINTS"}, nullptr},
    {"SHOW", 3, A::Skip, false, {}, nullptr},
    {"SHUTDOWN", 8, A::Refuse, false, {}, kServer},
    {"SPOOL", 3, A::Skip, false, {}, nullptr},
    {"START", 3, A::Refuse, false, {}, kScriptCallReason},
    {"STARTUP", 7, A::Refuse, false, {}, kServer},
    {"STORE", 3, A::Refuse, false, {}, kBuffer},
    {"TIMING", 4, A::Skip, false, {}, nullptr},
    {"TTITLE", 3, A::Skip, true, {}, nullptr},
    {"UNDEFINE", 5, A::Skip, false, {}, nullptr},
    {"VARIABLE", 3, A::Refuse, false, {}, kVariables},
    {"WHENEVER", 8, A::Skip, false, {}, nullptr},
};

// The words an SQL statement or a PL/SQL block starts with, in alphabetical order.
constexpr std::string_view kStatementWords[] = {
    "ADMINISTER", "ALTER",     "ANALYZE", "ASSOCIATE", "AUDIT",        "BEGIN",  "CALL",    "COMMENT",
    "COMMIT",     "CREATE",    "DECLARE", "DELETE",    "DISASSOCIATE", "DROP",   "EXPLAIN", "FLASHBACK",
    "GRANT",      "INSERT",    "LOCK",    "MERGE",     "NOAUDIT",      "PURGE",  "RENAME",  "REVOKE",
    "ROLLBACK",   "SAVEPOINT", "SELECT",  "TRUNCATE",  "UPDATE",       "VALUES", "WITH",
};

// It ends at its line's end or a semicolon, as a setting does: "FOO; SELECT 1" stays two statements.
constexpr Command kUnknown = {"", 0, A::Send, false, {}, nullptr};

// Changes ASCII letters only and does not depend on the locale; other bytes come back as they are.
// Being constexpr, it can also be evaluated at compile time.
constexpr char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool sameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

// START before STARTUP, so an abbreviation such as STAR names START, as the client reads it.
constexpr bool sorted()
{
    for (size_t i = 1; i < std::size(kCommands); ++i)
        if (!(kCommands[i - 1].name < kCommands[i].name))
            return false;
    return true;
}
// ByLetter and the first-match search in find both rely on this order. The comparison is strict,
// so a name entered twice also stops the build.
static_assert(sorted(), "the commands are in alphabetical order");

// Where the commands of each initial letter begin in the table ('A' .. 'Z', then the end): a statement's
// first word is looked up here, so most words are rejected by their letter alone.
struct ByLetter
{
    // Entries of letter k are first[k] up to, but not including, first[k + 1]. The four A commands
    // give first[0] = 0 and first[1] = 4; no command starts with F, so its two bounds are equal
    // and the range is empty. The 27th slot gives Z an upper bound too.
    size_t first[27] = {};
    constexpr ByLetter()
    {
        size_t i = 0;
        for (int letter = 0; letter < 26; ++letter) {
            first[letter] = i;
            while (i < std::size(kCommands) && kCommands[i].name[0] - 'A' <= letter)
                ++i;
        }
        first[26] = i;
    }
};
constexpr ByLetter kByLetter;

} // namespace

// begin and end cover the table alone; the entry atHead returns for an unknown command is not
// among them.
const Command *begin()
{
    return std::begin(kCommands);
}

const Command *end()
{
    return std::end(kCommands);
}

// Accepts any prefix of a name that has at least `shortest` characters, in either case, and
// returns the first match or null. STAR gives START; STARTUP is too long for START and gives its
// own entry; STARTU is too long for START and too short for STARTUP, so it gives null. The result
// points into the constant table, so the caller must not free it.
const Command *find(const char *word, size_t n)
{
    if (n == 0)
        return nullptr;
    const char first = upper(word[0]);
    if (first < 'A' || first > 'Z')
        return nullptr;
    for (size_t k = kByLetter.first[first - 'A']; k < kByLetter.first[first - 'A' + 1]; ++k) {
        const Command &command = kCommands[k];
        if (n < command.shortest || n > command.name.size())
            continue;
        // The letter range already matched the first character. Only the typed word is raised to
        // upper case, so table names must be written in capitals.
        size_t i = 1;
        while (i < n && upper(word[i]) == command.name[i])
            ++i;
        if (i == n)
            return &command;
    }
    return nullptr;
}

// Null means the word is not a client command: COMMIT is a statement word, and a word starting
// with a digit or an empty one is neither. FOO yields the unknown entry. Statement words count
// only in full, so COMM, which also abbreviates no command, is unknown too.
const Command *atHead(const char *word, size_t n)
{
    if (const Command *command = find(word, n))
        return command;
    const std::string_view w(word, n);
    for (std::string_view statement : kStatementWords)
        if (sameWord(statement, w))
            return nullptr;
    return n > 0 && upper(word[0]) >= 'A' && upper(word[0]) <= 'Z' ? &kUnknown : nullptr;
}

bool isSQLWith(const Command &command, std::string_view nextWord)
{
    // Unused slots of the list are empty strings. Without the empty test, a command with nothing
    // after it would match such a slot and pass for SQL. Words are compared whole, which is why
    // SET lists both CONSTRAINT and CONSTRAINTS.
    for (std::string_view word : command.sqlWhenFollowedBy)
        if (!word.empty() && sameWord(word, nextWord))
            return true;
    return false;
}

} // namespace oracleclient
