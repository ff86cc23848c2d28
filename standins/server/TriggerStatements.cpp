/*
 * Turns CREATE, ALTER and DROP TRIGGER statements into rows of three STORED_ tables in the SYS
 * database, which createTriggerStore has to make first. runTriggerStatement tokenizes a statement
 * and decides whether it is one of these; it passes a CREATE to createTrigger and handles ALTER
 * and DROP by the trigger's resolved name. createTrigger checks the complete header before it
 * writes, so a header error leaves the tables as they were. For the dictionary, listStoredTriggers
 * copies the rows into ALL_TRIGGERS, and listTriggerObjects then reads ALL_TRIGGERS, so the two
 * run in that order.
 */
#include "standins/server/TriggerStatements.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/Dictionary.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/RewriterTokens.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <cctype>
#include <vector>

namespace standin {

namespace {

// Only STORED_TRIGGERS has a key. The column and ordering rows have none, so createTrigger clears
// a trigger's old rows through dropTrigger before it inserts, or a replaced trigger would list its
// old columns beside the new ones. IF NOT EXISTS lets the script run again on a database that has
// the tables.
const char *const kStore =
    "CREATE TABLE IF NOT EXISTS STORED_TRIGGERS (OWNER TEXT NOT NULL, TRIGGER_NAME TEXT NOT NULL,"
    " TRIGGER_TYPE TEXT, TRIGGERING_EVENT TEXT, TABLE_OWNER TEXT, BASE_OBJECT_TYPE TEXT, TABLE_NAME TEXT,"
    " REFERENCING_NAMES TEXT, WHEN_CLAUSE TEXT, STATUS TEXT, DESCRIPTION TEXT, ACTION_TYPE TEXT,"
    " TRIGGER_BODY TEXT, PRIMARY KEY (OWNER, TRIGGER_NAME));"
    "CREATE TABLE IF NOT EXISTS STORED_TRIGGER_COLS (TRIGGER_OWNER TEXT NOT NULL, TRIGGER_NAME TEXT NOT NULL,"
    " TABLE_OWNER TEXT, TABLE_NAME TEXT, COLUMN_NAME TEXT NOT NULL, POSITION INTEGER);"
    "CREATE TABLE IF NOT EXISTS STORED_TRIGGER_ORDERING (TRIGGER_OWNER TEXT NOT NULL, TRIGGER_NAME TEXT NOT NULL,"
    " REFERENCED_TRIGGER_OWNER TEXT, REFERENCED_TRIGGER_NAME TEXT, ORDERING_TYPE TEXT)";

// [owner.]name at s[*k]; false when no name stands there.
bool qualifiedName(const std::vector<Token> &t, const std::vector<size_t> &s, size_t *k, std::string *owner,
                   std::string *name)
{
    // s holds positions in t of the tokens that count, so k steps over blanks and comments. On
    // false, k, owner and name are unchanged.
    if (*k >= s.size() || !isName(t[s[*k]]))
        return false;
    // The owner is written only when a dot and a second name follow. Callers therefore set it to
    // the session's schema beforehand: SCOTT.TRG moves k by 3 and sets both, TRG moves it by 1 and
    // leaves the preset owner.
    if (*k + 2 < s.size() && t[s[*k + 1]].text == "." && isName(t[s[*k + 2]])) {
        *owner = identifierName(t[s[*k]]);
        *name = identifierName(t[s[*k + 2]]);
        *k += 3;
        return true;
    }
    *name = identifierName(t[s[*k]]);
    *k += 1;
    return true;
}

// Runs one statement with the texts bound in order, texts[0] as ?1. It reads no rows, and a
// statement that matches no row still counts as success.
bool step(sqlite3 *sys, const char *sql, const std::vector<std::string> &texts)
{
    sqlite3_stmt *st = nullptr;
    // A failed prepare leaves st null; the bind loop and the step are then skipped, and finalizing
    // a null statement does nothing.
    bool ok = sqlite3_prepare_v2(sys, sql, -1, &st, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < texts.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), texts[i].c_str(), -1, SQLITE_TRANSIENT);
    ok = ok && sqlite3_step(st) != SQLITE_ERROR;
    sqlite3_finalize(st);
    return ok;
}

bool triggerExists(sqlite3 *sys, const std::string &owner, const std::string &name)
{
    return exists(sys, "SELECT 1 FROM STORED_TRIGGERS WHERE OWNER = ?1 AND TRIGGER_NAME = ?2", {owner, name});
}

// Where the body starts: the first DECLARE, BEGIN, CALL or COMPOUND outside parentheses, quotes and
// comments after the header's ON; npos when there is none.
size_t bodyStart(const std::string &sql)
{
    // The depth keeps words inside parentheses, such as those of a WHEN condition, from being
    // taken for the body. Waiting for ON does the same for a trigger or column before it whose
    // name is one of the four words.
    int depth = 0;
    bool afterOn = false;
    for (size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            // The position stays on the line break, which the plain step at the end of the loop
            // passes. A comment that runs to the end of the text leaves no body, so npos is
            // returned as it is.
            i = sql.find('\n', i);
            if (i == std::string::npos)
                return i;
            continue;
        }
        if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            i = sql.find("*/", i + 2);
            if (i == std::string::npos)
                return i;
            i += 2;
            continue;
        }
        // A doubled quote needs no case of its own: 'it''s' is read as 'it' followed at once by
        // 's', and the scan ends up behind both.
        if (c == '\'' || c == '"') {
            const size_t close = sql.find(c, i + 1);
            if (close == std::string::npos)
                return close;
            i = close + 1;
            continue;
        }
        if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            ++i;
            continue;
        }
        // Whole words are compared, so a name such as BEGIN_DATE is read to its end and never
        // matches BEGIN.
        if (isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#') {
            size_t end = i;
            while (end < sql.size() && (isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_' ||
                                        sql[end] == '$' || sql[end] == '#'))
                ++end;
            const std::string word = upperCase(sql.substr(i, end - i));
            if (depth == 0 && word == "ON")
                afterOn = true;
            else if (depth == 0 && afterOn &&
                     (word == "DECLARE" || word == "BEGIN" || word == "CALL" || word == "COMPOUND"))
                return i;
            i = end;
            continue;
        }
        ++i;
    }
    return std::string::npos;
}

// Joins the tokens from..to-1 with one blank between them, but none after "(" or before ")": the
// tokens WHEN ( X > 0 ) become "WHEN (X > 0)". The previous token is looked at only once text has
// content, so from may be 0.
std::string joined(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from, size_t to)
{
    std::string text;
    for (size_t k = from; k < to; ++k)
        text += (text.empty() || t[s[k]].text == ")" || t[s[k - 1]].text == "(" ? "" : " ") + t[s[k]].text;
    return text;
}

// The events of schema and database triggers.
bool systemEvent(const std::string &word)
{
    static const char *const events[] = {
        "LOGON",   "LOGOFF",  "STARTUP",   "SHUTDOWN",     "SERVERERROR", "SUSPEND",       "DDL",   "CREATE",
        "ALTER",   "DROP",    "TRUNCATE",  "RENAME",       "GRANT",       "REVOKE",        "AUDIT", "NOAUDIT",
        "COMMENT", "ANALYZE", "ASSOCIATE", "DISASSOCIATE", "STATISTICS",  "DB_ROLE_CHANGE"};
    for (const char *e : events)
        if (word == e)
            return true;
    return false;
}

// The system events whose triggers the stand-in fires; a trigger on another is refused.
bool raisedEvent(const std::string &word)
{
    return word == "LOGON" || word == "CREATE" || word == "ALTER" || word == "DROP" || word == "DDL";
}

// Reads the header clause by clause with k as the cursor, then stores the trigger. Each syntax or
// lookup error returns before the first write. The caller has already seen CREATE [OR REPLACE]
// TRIGGER; kindOf tells whether the target is a table, a view or nothing.
OraError createTrigger(sqlite3 *sys, const std::string &schema, const std::string &sql, int version,
                       const std::function<std::string(const std::string &, const std::string &)> &kindOf)
{
    // Compound triggers, FOLLOWS and the state in CREATE came with release 11.
    const bool release11 = version >= 110000;
    const size_t body = bodyStart(sql);
    if (body == std::string::npos)
        return oraError(4079);
    // Only the text before the body is tokenized, so nothing in the body can be read as a header
    // clause. The body is later cut from sql at the same offset.
    const std::vector<Token> t = tokenize(sql.substr(0, body));
    const std::vector<size_t> s = solid(t);
    // k starts behind CREATE. For CREATE OR REPLACE TRIGGER TRG it goes 1, 3, 4 and lands on TRG;
    // without OR REPLACE it goes 1, 2.
    size_t k = 1;
    const bool replace = k + 1 < s.size() && isWord(t[s[k]], "OR") && isWord(t[s[k + 1]], "REPLACE");
    if (replace)
        k += 2;
    ++k; // TRIGGER
    std::string owner = schema, name;
    if (!qualifiedName(t, s, &k, &owner, &name))
        return oraError(4070);
    // Steps back to the first token of the name, owner included, because the stored description
    // begins there. For CREATE OR REPLACE TRIGGER SCOTT.TRG, k is 7 and the token at 5 is the dot,
    // so described is 4; for a plain TRG, k is 5 and described is 4 too.
    const size_t described = k - (k >= 3 && t[s[k - 2]].text == "." ? 3 : 1);
    std::string type;
    if (k < s.size() && (isWord(t[s[k]], "BEFORE") || isWord(t[s[k]], "AFTER"))) {
        type = upperCase(t[s[k++]].text);
    } else if (k + 1 < s.size() && isWord(t[s[k]], "INSTEAD") && isWord(t[s[k + 1]], "OF")) {
        type = "INSTEAD OF";
        k += 2;
    } else if (k < s.size() && isWord(t[s[k]], "FOR")) {
        if (!release11)
            return oraError(4079);
        type = "COMPOUND";
        ++k;
    } else {
        return oraError(969);
    }
    std::vector<std::string> events, columns;
    // Collects the events up to ON. The order of the tests matters: a system event that is not
    // raised gets 3001 with its name, while a word that is no event at all gets 969.
    while (k < s.size() && !isWord(t[s[k]], "ON")) {
        const std::string word = upperCase(t[s[k]].text);
        if (systemEvent(word) && !raisedEvent(word)) {
            return {3001, oraError(3001).text + ": " + word};
        } else if (word == "INSERT" || word == "UPDATE" || word == "DELETE" || systemEvent(word)) {
            events.push_back(word);
        } else if (word == "OF" && !events.empty() && events.back() == "UPDATE") {
            // Leaves k on the last column, and the step at the end of the outer loop moves past
            // it. In UPDATE OF A, B ON the loop goes from A over the comma to B, sees no further
            // comma and stops there, so the next token read is ON.
            for (++k; k < s.size() && isName(t[s[k]]); k += 2) {
                columns.push_back(identifierName(t[s[k]]));
                if (k + 1 >= s.size() || t[s[k + 1]].text != ",")
                    break;
            }
        } else if (word != "OR") {
            return oraError(969);
        }
        ++k;
    }
    // Reaching the end of the header means ON was never found, so there is no target to read.
    if (events.empty() || k >= s.size())
        return oraError(969);
    ++k; // ON
    std::string tableOwner = schema, table, base;
    if (!qualifiedName(t, s, &k, &tableOwner, &table))
        return oraError(903);
    // The first event decides between a table trigger and a system trigger, and all the others
    // must be of the same sort: INSERT OR LOGON is refused with 969.
    const bool dml = events.front() == "INSERT" || events.front() == "UPDATE" || events.front() == "DELETE";
    for (const std::string &e : events)
        if (dml != (e == "INSERT" || e == "UPDATE" || e == "DELETE"))
            return oraError(969);
    if (!dml) {
        // ON [schema.]SCHEMA or ON DATABASE: kept with the event, fired by nothing here.
        if ((table != "SCHEMA" && table != "DATABASE") || (table == "DATABASE" && tableOwner != schema) ||
            (type != "BEFORE" && type != "AFTER"))
            return oraError(969);
        // The word SCHEMA or DATABASE moves to the base object type. The table name is emptied,
        // which the insert stores as NULL, and a database trigger gets SYS as its table owner. The
        // type becomes BEFORE EVENT or AFTER EVENT, so the row or statement suffix further down no
        // longer applies to it.
        base = table;
        if (table == "DATABASE")
            tableOwner = "SYS";
        table.clear();
        type += " EVENT";
    } else {
        // An empty answer means neither a table nor a view of that name. INSTEAD OF is taken on
        // views only, BEFORE and AFTER on anything but a view.
        base = kindOf(tableOwner, table);
        if (base.empty())
            return oraError(942);
        if (type == "INSTEAD OF" && base != "VIEW")
            return oraError(25002);
        // A view's compound trigger has its INSTEAD OF EACH ROW section.
        if (type != "INSTEAD OF" && type != "COMPOUND" && base == "VIEW")
            return oraError(25001);
    }
    std::string newName = "NEW", oldName = "OLD", when, status = "ENABLED";
    std::vector<std::pair<std::string, std::string>> follows; // (owner, trigger)
    bool row = false;
    // The remaining clauses may come in any order. Each branch has to move k forward or return, or
    // the loop would not end; a token no branch knows gives 969.
    while (k < s.size()) {
        if (isWord(t[s[k]], "REFERENCING")) {
            for (++k; k + 2 < s.size() && isWord(t[s[k + 1]], "AS"); k += 3)
                (isWord(t[s[k]], "NEW") ? newName : oldName) = identifierName(t[s[k + 2]]);
        } else if (k + 2 < s.size() && isWord(t[s[k]], "FOR") && isWord(t[s[k + 1]], "EACH") &&
                   isWord(t[s[k + 2]], "ROW")) {
            // Without FOR EACH ROW a BEFORE or AFTER trigger is a statement trigger.
            row = true;
            k += 3;
        } else if (!release11 &&
                   (isWord(t[s[k]], "ENABLE") || isWord(t[s[k]], "DISABLE") || isWord(t[s[k]], "FOLLOWS"))) {
            return oraError(4079);
        } else if (isWord(t[s[k]], "ENABLE") || isWord(t[s[k]], "DISABLE")) {
            status = isWord(t[s[k++]], "ENABLE") ? "ENABLED" : "DISABLED";
        } else if (isWord(t[s[k]], "WHEN") && k + 1 < s.size() && t[s[k + 1]].text == "(") {
            // Finds the parenthesis that closes the condition. In WHEN (X > (1)) the depth goes 1,
            // 2, 1, 0, so the inner one does not end it.
            size_t close = k + 1;
            for (int depth = 0; close < s.size(); ++close) {
                depth += t[s[close]].text == "(" ? 1 : t[s[close]].text == ")" ? -1 : 0;
                if (depth == 0)
                    break;
            }
            // The condition as written, blanks and comments as one blank each.
            for (size_t i = s[k + 1] + 1; close < s.size() && i < s[close]; ++i)
                when += t[i].text;
            while (!when.empty() && when.front() == ' ')
                when.erase(0, 1);
            while (!when.empty() && when.back() == ' ')
                when.pop_back();
            k = close + 1;
        } else if (isWord(t[s[k]], "FOLLOWS")) {
            // [owner.]trigger, ...: each must exist.
            for (++k; k < s.size() && isName(t[s[k]]);) {
                // A followed trigger without an owner is looked up in the session's schema, not in
                // the schema of the trigger being created.
                std::string followedOwner = schema, followedName;
                if (!qualifiedName(t, s, &k, &followedOwner, &followedName))
                    break;
                if (!triggerExists(sys, followedOwner, followedName))
                    return oraError(4080, {followedName});
                follows.emplace_back(followedOwner, followedName);
                if (k >= s.size() || t[s[k]].text != ",")
                    break;
                ++k;
            }
        } else {
            return oraError(969);
        }
    }
    // Comes after the whole header is read, so a header error is reported before the name clash.
    if (!replace && triggerExists(sys, owner, name))
        return oraError(4081, {name});
    std::string triggerType = type;
    if (type == "BEFORE" || type == "AFTER")
        triggerType += row ? " EACH ROW" : " STATEMENT";
    std::string event;
    // The events keep the order they were written in, for example "INSERT OR UPDATE".
    for (const std::string &e : events)
        event += (event.empty() ? "" : " OR ") + e;
    std::string text = sql.substr(body);
    while (!text.empty() && isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    // bodyStart stops at a whole word, so these four letters are the word CALL itself. It is
    // dropped from the body and kept as the action type: CALL LOG_IT(1) is stored as LOG_IT(1).
    const bool call = upperCase(text.substr(0, 4)) == "CALL";
    if (call)
        text = text.substr(text.find_first_not_of(" \t\r\n", 4));
    // Begins with the trigger's name as written, which renameTrigger relies on when it replaces
    // the name inside the description.
    const std::string description = joined(t, s, described, s.size()) + "\n";
    const std::string references = "REFERENCING NEW AS " + newName + " OLD AS " + oldName;
    // Removing the old rows first makes room for OR REPLACE under the primary key; for a new
    // trigger it deletes nothing. NULLIF stores an empty table name or condition as NULL.
    if (!dropTrigger(sys, owner, name) ||
        !step(
            sys,
            "INSERT INTO STORED_TRIGGERS VALUES (?1, ?2, ?3, ?4, ?5, ?6, NULLIF(?7, ''), ?8, NULLIF(?9, ''), ?10, "
            "?11, ?12, ?13)",
            {owner, name, triggerType, event, tableOwner, base, table, references, when, status, description,
             call ? "CALL" : "PL/SQL", text}))
        return oraError(600, {sqlite3_errmsg(sys)});
    // Positions count from 1 in the order written; listStoredTriggers sorts by them.
    for (size_t i = 0; i < columns.size(); ++i)
        if (!step(sys, "INSERT INTO STORED_TRIGGER_COLS VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                  {owner, name, tableOwner, table, columns[i], std::to_string(i + 1)}))
            return oraError(600, {sqlite3_errmsg(sys)});
    for (const auto &[followedOwner, followedName] : follows)
        if (!step(sys, "INSERT INTO STORED_TRIGGER_ORDERING VALUES (?1, ?2, ?3, ?4, 'FOLLOWS')",
                  {owner, name, followedOwner, followedName}))
            return oraError(600, {sqlite3_errmsg(sys)});
    return {};
}

// ALTER TRIGGER [owner.]name RENAME TO new: the trigger keeps its owner, table, body and state under the
// new name; its description, which starts with the name, follows.
OraError renameTrigger(sqlite3 *sys, const std::vector<Token> &t, const std::vector<size_t> &s, size_t k,
                       const std::string &owner, const std::string &name)
{
    // Exactly TO and one name must remain. Without TO the error is 922; with TO but a missing
    // name, or with words after it, it is 4070.
    if (k + 2 != s.size() || !isWord(t[s[k]], "TO") || !isName(t[s[k + 1]]))
        return oraError(k < s.size() && isWord(t[s[k]], "TO") ? 4070 : 922);
    const std::string renamed = identifierName(t[s[k + 1]]);
    // Has to come before the test for an existing trigger, which would find the trigger itself and
    // answer 4081.
    if (renamed == name)
        return {};
    if (triggerExists(sys, owner, renamed))
        return oraError(4081, {renamed});
    // All four updates share this order: ?1 the new name, ?2 the owner, ?3 the old name. The
    // prefix of the description is compared without case, since it holds the name as typed; a
    // description that starts otherwise stays as it is. The last update changes the rows of other
    // triggers that follow this one, so they keep pointing at it.
    const std::vector<std::string> keys{renamed, owner, name};
    if (!step(
            sys,
            "UPDATE STORED_TRIGGERS SET TRIGGER_NAME = ?1, DESCRIPTION = CASE WHEN UPPER(SUBSTR(DESCRIPTION, 1, "
            "LENGTH(?3))) = UPPER(?3) THEN ?1 || SUBSTR(DESCRIPTION, LENGTH(?3) + 1) ELSE DESCRIPTION END "
            "WHERE OWNER = ?2 AND TRIGGER_NAME = ?3",
            keys) ||
        !step(
            sys,
            "UPDATE STORED_TRIGGER_COLS SET TRIGGER_NAME = ?1 WHERE TRIGGER_OWNER = ?2 AND TRIGGER_NAME = ?3",
            keys) ||
        !step(
            sys,
            "UPDATE STORED_TRIGGER_ORDERING SET TRIGGER_NAME = ?1 WHERE TRIGGER_OWNER = ?2 AND TRIGGER_NAME = ?3",
            keys) ||
        !step(
            sys,
            "UPDATE STORED_TRIGGER_ORDERING SET REFERENCED_TRIGGER_NAME = ?1 WHERE REFERENCED_TRIGGER_OWNER = ?2 "
            "AND REFERENCED_TRIGGER_NAME = ?3",
            keys))
        return oraError(600, {sqlite3_errmsg(sys)});
    return {};
}

} // namespace

bool createTriggerStore(sqlite3 *sys, std::string *err)
{
    return runSql(sys, kStore, err);
}

// False passes the statement on to others; once it is known to be a trigger statement, each path
// answers through refuse, with an empty error for success.
bool runTriggerStatement(sqlite3 *sys, const std::string &schema, const std::string &sql, int version,
                         const std::function<std::string(const std::string &, const std::string &)> &kindOf,
                         CatalogStatementResult *result)
{
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    // The tests below read the tokens 0 to 2 without a check of their own.
    if (s.size() < 3)
        return false;
    const bool create =
        isWord(t[s[0]], "CREATE") &&
        (isWord(t[s[1]], "TRIGGER") || (s.size() > 3 && isWord(t[s[1]], "OR") && isWord(t[s[3]], "TRIGGER")));
    if (create)
        return refuse(result, createTrigger(sys, schema, sql, version, kindOf));
    if (!(isWord(t[s[0]], "ALTER") || isWord(t[s[0]], "DROP")) || !isWord(t[s[1]], "TRIGGER"))
        return false;
    size_t k = 2;
    std::string owner = schema, name;
    if (!qualifiedName(t, s, &k, &owner, &name))
        return refuse(result, oraError(4070));
    // Tested before the rest of the statement is read, so an unknown trigger gives 4080 even when
    // the option after its name is wrong.
    if (!triggerExists(sys, owner, name))
        return refuse(result, oraError(4080, {name}));
    if (isWord(t[s[0]], "DROP")) {
        if (k != s.size())
            return refuse(result, oraError(933));
        dropTrigger(sys, owner, name);
        return refuse(result, {});
    }
    const std::string rest = k < s.size() ? upperCase(t[s[k]].text) : std::string();
    if (rest == "ENABLE" || rest == "DISABLE") {
        if (k + 1 != s.size())
            return refuse(result, oraError(933));
        step(sys, "UPDATE STORED_TRIGGERS SET STATUS = ?3 WHERE OWNER = ?1 AND TRIGGER_NAME = ?2",
             {owner, name, rest == "ENABLE" ? "ENABLED" : "DISABLED"});
        return refuse(result, {});
    }
    // COMPILE is only checked for syntax; the stored row does not change.
    if (rest == "COMPILE" && (k + 1 == s.size() || (k + 2 == s.size() && isWord(t[s[k + 1]], "DEBUG"))))
        return refuse(result, {});
    if (rest == "RENAME")
        return refuse(result, renameTrigger(sys, t, s, k + 1, owner, name));
    return refuse(result, oraError(922));
}

std::vector<std::pair<std::string, std::string>>
moveTableTriggers(sqlite3 *sys, const std::string &owner, const std::string &table,
                  const std::string &newTable, const std::function<std::string()> &newName)
{
    std::vector<std::pair<std::string, std::string>> moved;
    // The names are read in full before the first update, because the updates change the very
    // columns this query selects by.
    const std::vector<std::string> names =
        query(sys,
              "SELECT TRIGGER_NAME FROM STORED_TRIGGERS WHERE TABLE_OWNER = ?1 AND TABLE_NAME = ?2 "
              "ORDER BY TRIGGER_NAME",
              {owner, table});
    for (const std::string &name : names) {
        // An empty newName keeps the names, and the pairs then hold the same name twice. A trigger
        // is reported as moved only when both of its updates succeed.
        const std::string renamed = newName ? newName() : name;
        if (step(sys,
                 "UPDATE STORED_TRIGGERS SET TRIGGER_NAME = ?1, TABLE_NAME = ?2 WHERE TABLE_OWNER = ?3 AND "
                 "TABLE_NAME = ?4 AND TRIGGER_NAME = ?5",
                 {renamed, newTable, owner, table, name}) &&
            step(
                sys,
                "UPDATE STORED_TRIGGER_COLS SET TRIGGER_NAME = ?1, TABLE_NAME = ?2 WHERE TABLE_OWNER = ?3 AND "
                "TABLE_NAME = ?4 AND TRIGGER_NAME = ?5",
                {renamed, newTable, owner, table, name}))
            moved.emplace_back(renamed, name);
    }
    return moved;
}

bool dropTrigger(sqlite3 *sys, const std::string &owner, const std::string &name)
{
    // Also succeeds when the trigger is not stored, which createTrigger relies on. Ordering rows
    // in which another trigger follows this one are kept, so they survive an OR REPLACE.
    return step(sys, "DELETE FROM STORED_TRIGGERS WHERE OWNER = ?1 AND TRIGGER_NAME = ?2", {owner, name}) &&
           step(sys, "DELETE FROM STORED_TRIGGER_COLS WHERE TRIGGER_OWNER = ?1 AND TRIGGER_NAME = ?2",
                {owner, name}) &&
           step(sys, "DELETE FROM STORED_TRIGGER_ORDERING WHERE TRIGGER_OWNER = ?1 AND TRIGGER_NAME = ?2",
                {owner, name});
}

bool dropTableTriggers(sqlite3 *sys, const std::string &owner, const std::string &table)
{
    // Selects by the owner of the table, so triggers that other schemas own on it go as well.
    return step(sys, "DELETE FROM STORED_TRIGGER_COLS WHERE TABLE_OWNER = ?1 AND TABLE_NAME = ?2",
                {owner, table}) &&
           step(sys, "DELETE FROM STORED_TRIGGERS WHERE TABLE_OWNER = ?1 AND TABLE_NAME = ?2",
                {owner, table});
}

bool listStoredTriggers(sqlite3 *sys, int version, std::string *err)
{
    // One list serves both the INSERT and the SELECT, so the columns stay in step whichever the
    // release has. BASE_OBJECT_TYPE and ACTION_TYPE join it from 81000 on, and the ordering view
    // is filled from 110000 on.
    const std::string columns =
        std::string("OWNER, TRIGGER_NAME, TRIGGER_TYPE, TRIGGERING_EVENT, TABLE_OWNER, ") +
        (version >= 81000 ? "BASE_OBJECT_TYPE, " : "") +
        "TABLE_NAME, REFERENCING_NAMES, WHEN_CLAUSE, STATUS, DESCRIPTION, " +
        (version >= 81000 ? "ACTION_TYPE, " : "") + "TRIGGER_BODY";
    return runSql(
               sys,
               "INSERT INTO ALL_TRIGGERS (" + columns + ") SELECT " + columns +
                   " FROM STORED_TRIGGERS; INSERT INTO ALL_TRIGGER_COLS (TRIGGER_OWNER, TRIGGER_NAME, "
                   "TABLE_OWNER, TABLE_NAME, COLUMN_NAME, COLUMN_LIST, COLUMN_USAGE) SELECT TRIGGER_OWNER, "
                   "TRIGGER_NAME, TABLE_OWNER, TABLE_NAME, COLUMN_NAME, 'YES', 'NONE' FROM STORED_TRIGGER_COLS "
                   "ORDER BY POSITION",
               err) &&
           (version < 110000 ||
            runSql(sys,
                   "INSERT INTO ALL_TRIGGER_ORDERING SELECT TRIGGER_OWNER, TRIGGER_NAME, "
                   "REFERENCED_TRIGGER_OWNER, REFERENCED_TRIGGER_NAME, ORDERING_TYPE FROM "
                   "STORED_TRIGGER_ORDERING",
                   err));
}

bool listTriggerObjects(sqlite3 *sys, int version, std::string *err)
{
    // Every trigger is an object of its owner; a row the seed gave already stays as it is.
    const bool namespaces = version >= 100000;
    // New ids continue after the highest one present: with 70012 as the maximum, two new triggers
    // get 70013 and 70014, and an empty ALL_OBJECTS starts at 70001. The cast makes the maximum
    // numeric even for ids kept as text. A second run finds the rows there and adds none.
    return runSql(
        sys,
        std::string(
            "INSERT INTO ALL_OBJECTS (OWNER, OBJECT_NAME, OBJECT_ID, OBJECT_TYPE, CREATED, LAST_DDL_TIME, "
            "TIMESTAMP, STATUS, TEMPORARY, GENERATED, SECONDARY") +
            (namespaces ? ", NAMESPACE" : "") +
            ") SELECT T.OWNER, T.TRIGGER_NAME, (SELECT COALESCE(MAX(CAST(OBJECT_ID AS INTEGER)), 70000) FROM "
            "ALL_OBJECTS) + ROW_NUMBER() OVER (ORDER BY T.OWNER, T.TRIGGER_NAME), 'TRIGGER', '2026-01-01 "
            "00:00:00', '2026-01-01 00:00:00', '2026-01-01:00:00:00', 'VALID', 'N', 'N', 'N'" +
            (namespaces ? ", 3" : "") +
            " FROM ALL_TRIGGERS T WHERE NOT EXISTS (SELECT 1 FROM ALL_OBJECTS O WHERE O.OWNER = T.OWNER AND "
            "O.OBJECT_NAME = T.TRIGGER_NAME AND O.OBJECT_TYPE = 'TRIGGER')",
        err);
}

} // namespace standin
