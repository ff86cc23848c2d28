/*
 * Recognizes index statements in Oracle's dialect and either carries them out on SQLite or
 * rewrites them into text SQLite can run, with failures given as ORA error numbers. The parsing
 * functions return whether a statement is theirs at all, so a caller has to look at the error
 * separately even after true. A parsed rename goes on to renameIndex and a parsed maintenance
 * statement to checkMaintainedObject, both working on the sqlite_master of the database named by
 * alias. Options are kept beside the index: alterations write them to STORED_INDEX_CLAUSES, while
 * creation hands them back in create->settings. The later functions work on two lists, the tokens
 * t and the indexes s into t, and pass positions in s between them.
 */
#include "standins/server/IndexStatements.h"

#include "standins/server/ObjectDictionary.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/TableDefinition.h"
#include "standins/server/TypeCatalog.h"

#include <sqlite3.h>

#include <cctype>
#include <vector>

namespace standin {

namespace {

// Tells a name from punctuation by length: a single character has to be a letter, a digit or an
// underscore, so "(" fails while "X" and any longer word pass.
bool nameWord(const std::string &word)
{
    return !word.empty() &&
           (word.size() > 1 || isalnum(static_cast<unsigned char>(word[0])) || word[0] == '_');
}

// Whether anything is named name; *text: its stored CREATE INDEX text, empty for another kind.
bool lookUp(sqlite3 *db, const std::string &alias, const std::string &name, std::string *text)
{
    sqlite3_stmt *st = nullptr;
    const std::string query =
        "SELECT type, sql FROM " + quotedIdentifier(alias) + ".sqlite_master WHERE name = ?1";
    // A database that cannot be queried counts as having nothing of that name, so callers get
    // their ordinary "not found" path and not a separate failure.
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    bool found = false;
    if (sqlite3_step(st) == SQLITE_ROW) {
        found = true;
        const unsigned char *type = sqlite3_column_text(st, 0), *sql = sqlite3_column_text(st, 1);
        // An index that SQLite made for a key has a NULL sql, so it yields the empty text just as
        // a table does; renameIndex depends on that to refuse both.
        if (text)
            *text = type && std::string(reinterpret_cast<const char *>(type)) == "index" && sql
                        ? reinterpret_cast<const char *>(sql)
                        : "";
    }
    sqlite3_finalize(st);
    return found;
}

// Reports success only; the callers fetch the reason from sqlite3_errmsg, which has to happen
// before another call on the same connection.
bool exec(sqlite3 *db, const std::string &sql)
{
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// ALTER INDEX [schema.]name at the start of w: the position after the name, 0 when w starts otherwise.
size_t alteredIndex(const std::vector<std::string> &w, const std::string &currentSchema, std::string *schema,
                    std::string *name)
{
    // Position 0 can mean "no match" because a match ends at 3 or later. ALTER INDEX HR . IX
    // RENAME gives 5, the position of RENAME; without the schema it is 3. The result may equal
    // w.size() when nothing follows the name, so callers check it before indexing.
    if (w.size() < 3 || w[0] != "ALTER" || w[1] != "INDEX")
        return 0;
    const bool qualified = w.size() > 4 && w[3] == ".";
    *schema = qualified ? w[2] : currentSchema;
    *name = w[qualified ? 4 : 2];
    return qualified ? 5 : 3;
}

} // namespace

// Returns true as soon as RENAME follows the index name, even if the rest is malformed; newName is
// set only when *error stays empty.
bool parseIndexRename(const std::string &sql, const std::string &currentSchema, IndexRename *rename,
                      OraError *error)
{
    const std::vector<std::string> w = statementWords(sql);
    const size_t at = alteredIndex(w, currentSchema, &rename->schema, &rename->name);
    if (at == 0 || at >= w.size() || w[at] != "RENAME")
        return false; // the other options are not kept by the stand-in
    *error = {};
    // For ALTER INDEX IX RENAME TO IY, at is 3 and there are 6 words: at + 2 = 5 is the new name
    // and at + 3 = 6 is the end. A missing TO or name gives 905, while anything after the name,
    // such as a schema's dot, gives 922.
    if (at + 2 >= w.size() || w[at + 1] != "TO")
        *error = oraError(905);
    else if (at + 3 != w.size() || !nameWord(w[at + 2]))
        *error = oraError(922);
    else
        rename->newName = w[at + 2];
    return true;
}

// SQLite has no statement to rename an index, so the old one is dropped and created again from its
// stored text under the new name. The entries are rebuilt from the table, so no data depends on
// the dropped index.
OraError renameIndex(sqlite3 *db, const std::string &alias, const IndexRename &rename)
{
    std::string text;
    if (!lookUp(db, alias, rename.name, &text) || text.empty())
        return oraError(1418);
    // Tables, views and indexes of one database share sqlite_master, so a new name used by any of
    // them is refused. The old index is still there at this point, so renaming it to its own name
    // is refused too.
    if (lookUp(db, alias, rename.newName, nullptr))
        return oraError(955);
    // "CREATE [UNIQUE] INDEX name ON ...": everything from ON stays as stored.
    std::string upperText = text;
    // Changing case byte by byte keeps the length, so a position found in the upper-case copy is
    // valid in the original text, from which the tail is cut.
    for (char &c : upperText)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    const size_t on = upperText.find(" ON ");
    if (on == std::string::npos)
        return oraError(600, {"index text without ON"});
    const std::string head =
        upperText.rfind("CREATE UNIQUE", 0) == 0 ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    // The tail starts with the blank before ON, so no separator is added. Only the index name gets
    // the database's alias: SQLite takes the qualifier there and does not allow one on the table
    // after ON.
    const std::string create =
        head + quotedIdentifier(alias) + "." + quotedIdentifier(rename.newName) + text.substr(on);
    // A savepoint works both inside a transaction that is already open and without one, where
    // BEGIN would fail in the first case. It makes the drop and the create one step.
    if (!exec(db, "SAVEPOINT index_rename"))
        return oraError(600, {sqlite3_errmsg(db)});
    if (!exec(db, "DROP INDEX " + quotedIdentifier(alias) + "." + quotedIdentifier(rename.name)) ||
        !exec(db, create)) {
        // The message is taken before the rollback, since the next statements on the connection
        // replace it.
        const OraError failed = oraError(600, {sqlite3_errmsg(db)});
        // ROLLBACK TO brings the dropped index back but leaves the savepoint open; the RELEASE
        // after it is what removes it.
        exec(db, "ROLLBACK TO index_rename");
        exec(db, "RELEASE index_rename");
        return failed;
    }
    exec(db, "RELEASE index_rename");
    return {};
}

// The schema and name may be filled in even when the result is false, so they mean something only
// after true.
bool parseObjectMaintenance(const std::string &sql, const std::string &currentSchema,
                            ObjectMaintenance *object)
{
    const std::vector<std::string> w = statementWords(sql);
    const size_t at = alteredIndex(w, currentSchema, &object->schema, &object->name);
    if (at == 0)
        return false;
    // alteredIndex returns 3 only for three or more words and 5 only for five or more, so the
    // start never lies past the end.
    const std::vector<std::string> rest(w.begin() + static_cast<std::ptrdiff_t>(at), w.end());
    using Words = std::vector<std::string>;
    // The whole remainder has to match. COALESCE followed by another word is not accepted here.
    return rest == Words{"COALESCE"} || rest == Words{"COMPUTE", "STATISTICS"};
}

// Changes nothing: the accepted statements only need the index to exist. Unlike renameIndex this
// also accepts an index SQLite made for a key, because it asks for the type and not for a stored
// text.
OraError checkMaintainedObject(sqlite3 *db, const std::string &alias, const ObjectMaintenance &object)
{
    sqlite3_stmt *st = nullptr;
    const std::string query =
        "SELECT 1 FROM " + quotedIdentifier(alias) + ".sqlite_master WHERE name = ?1 AND type = 'index'";
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return oraError(600, {sqlite3_errmsg(db)});
    sqlite3_bind_text(st, 1, object.name.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    if (found)
        return {};
    return oraError(1418);
}

} // namespace standin

namespace standin {

namespace {

using Settings = std::map<std::string, std::string>;

// [schema.]name at solid position k: the names and the position after them.
size_t readName(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k,
                const std::string &current, std::string *schema, std::string *name)
{
    // As a return value 0 means that no name starts here; a name that was read gives at least k +
    // 1, so the two cannot be confused.
    if (k >= s.size() || !isName(t[s[k]]))
        return 0;
    // The qualified form needs both the dot and a name after it. With HR.IX at k = 2 the result is
    // 5; if no name follows the dot, HR itself is the name and the result points at the dot.
    if (k + 2 < s.size() && t[s[k + 1]].text == "." && isName(t[s[k + 2]])) {
        *schema = identifierName(t[s[k]]);
        *name = identifierName(t[s[k + 2]]);
        return k + 3;
    }
    *schema = current;
    *name = identifierName(t[s[k]]);
    return k + 1;
}

// Writes one row per setting, so a setting absent from the map leaves its stored row alone, and an
// empty map succeeds without writing.
bool recordSettings(sqlite3 *sys, const std::string &owner, const std::string &index,
                    const Settings &settings)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(
            sys,
            "INSERT OR REPLACE INTO STORED_INDEX_CLAUSES (OWNER, INDEX_NAME, COLUMN_NAME, VALUE) "
            "VALUES (?1, ?2, ?3, ?4)",
            -1, &st, nullptr) != SQLITE_OK)
        return false;
    bool ok = true;
    for (const auto &[column, value] : settings) {
        // A statement that has been stepped must be reset before it takes new bindings; on the
        // first pass the reset does nothing.
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, owner.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, index.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, column.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, value.c_str(), -1, SQLITE_TRANSIENT);
        // After the first failure no further row is stepped, and the failure stays in ok until the
        // end.
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    return ok;
}

// Code 0 stands for success, and the text is then cleared so that none is left from an earlier use
// of the result.
void setResult(CatalogStatementResult *result, const OraError &error)
{
    result->code = error.code;
    result->text = error.code ? error.text : std::string();
}

// Joins the tokens of t, not just those listed in s, so a token dropped from s alone, such as a
// closing semicolon, is still in the text.
std::string joined(const std::vector<Token> &t)
{
    std::string text;
    for (const Token &token : t)
        text += token.text;
    return text;
}

// A column named in a bitmap join index: [[schema.]table.]column.
struct JoinColumn
{
    std::string schema, table, column;
    std::string text() const { return schema + "." + table + "." + column; }
};

// The dotted names of the solid tokens from k to end (names and dots only).
bool dottedNames(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from, size_t end,
                 std::vector<std::string> *names)
{
    // Even offsets have to be names and odd ones dots. The odd count required at the end rejects a
    // trailing dot: A.B is three tokens and passes, A. is two and fails. An empty range fails as
    // well, so after true names.back() may be used.
    for (size_t k = from; k < end; ++k) {
        const bool name = (k - from) % 2 == 0;
        if (name ? !isName(t[s[k]]) : t[s[k]].text != ".")
            return false;
        if (name)
            names->push_back(identifierName(t[s[k]]));
    }
    return !names->empty() && (end - from) % 2 == 1;
}

} // namespace

// False leaves the statement to other handlers and the result untouched; true means the result
// holds the answer, success or error. Settings are collected first and recorded last, so a refused
// option stores nothing of the statement.
bool runIndexAlteration(sqlite3 *sys, const std::string &schema, const std::string &sql,
                        const std::function<bool(const std::string &owner, const std::string &index)> &exists,
                        CatalogStatementResult *result)
{
    const std::vector<Token> t = tokenize(sql);
    std::vector<size_t> s = solid(t);
    if (!s.empty() && t[s.back()].text == ";")
        s.pop_back();
    if (s.size() < 4 || !isWord(t[s[0]], "ALTER") || !isWord(t[s[1]], "INDEX"))
        return false;
    std::string owner, index;
    const size_t at = readName(t, s, 2, schema, &owner, &index);
    if (at == 0 || at >= s.size())
        return false;
    const std::string first = t[s[at]].kind == Token::Word ? upperCase(t[s[at]].text) : "";
    // Renames and the maintenance that changes nothing the stand-in keeps are answered elsewhere.
    if (first == "RENAME" || first == "COALESCE" || (first == "COMPUTE" && at + 2 == s.size()))
        return false;
    // Existence is settled before the options are read, so an unknown index gives 1418 even if its
    // options are wrong too.
    if (!exists(owner, index)) {
        setResult(result, oraError(1418));
        return true;
    }
    Settings settings;
    // REBUILD takes out the words it handles itself and passes the others on in their order.
    // COMPRESS alone clears the prefix length, but in COMPRESS 2 both the word and the number go
    // to rest, so that readIndexClauses sees them together.
    if (first == "REBUILD") {
        settings["STATUS"] = "VALID";
        std::vector<size_t> rest;
        for (size_t k = at + 1; k < s.size(); ++k) {
            const std::string w = t[s[k]].kind == Token::Word ? upperCase(t[s[k]].text) : "";
            if (w == "NOREVERSE")
                settings["INDEX_TYPE"] = "NORMAL";
            else if (w == "NOCOMPRESS")
                settings["COMPRESSION"] = "DISABLED", settings["PREFIX_LENGTH"] = "";
            else if (w == "COMPRESS" && !(k + 1 < s.size() && t[s[k + 1]].kind == Token::Number))
                settings["COMPRESSION"] = "ENABLED", settings["PREFIX_LENGTH"] = "";
            else
                rest.push_back(s[k]);
        }
        // rest holds indexes into t just as s does, so it can stand in for s with its own range
        // from 0.
        if (const OraError e = readIndexClauses(t, rest, 0, rest.size(), &settings); e.code) {
            setResult(result, oraError(2243));
            return true;
        }
    } else {
        // Without a rebuild only the options that change no segment's layout.
        for (size_t k = at; k < s.size(); ++k) {
            const std::string w = t[s[k]].kind == Token::Word ? upperCase(t[s[k]].text) : "";
            if (w == "PCTFREE" || w == "TABLESPACE" || w == "COMPRESS" || w == "NOCOMPRESS" ||
                w == "REVERSE" || w == "NOREVERSE" || w == "ONLINE" || w == "REBUILD" || w == "NOSORT") {
                setResult(result, oraError(2243));
                return true;
            }
        }
        if (const OraError e = readIndexClauses(t, s, at, s.size(), &settings); e.code) {
            setResult(result, oraError(2243));
            return true;
        }
    }
    if (!recordSettings(sys, owner, index, settings))
        setResult(result, oraError(600, {sqlite3_errmsg(sys)}));
    else
        setResult(result, {});
    return true;
}

// Returns false only if the statement does not start as CREATE [BITMAP or UNIQUE] INDEX. After
// true either *error is set or create->sql holds the text to run, with what SQLite cannot express
// in create->settings.
bool prepareIndexCreate(const std::string &sql, const std::string &currentSchema, IndexCreate *create,
                        OraError *error)
{
    std::vector<Token> t = tokenize(sql);
    std::vector<size_t> s = solid(t);
    if (!s.empty() && t[s.back()].text == ";")
        s.pop_back();
    if (s.size() < 3 || !isWord(t[s[0]], "CREATE"))
        return false;
    size_t k = 1;
    const bool bitmap = isWord(t[s[k]], "BITMAP");
    if (bitmap || isWord(t[s[k]], "UNIQUE"))
        ++k;
    if (k >= s.size() || !isWord(t[s[k]], "INDEX"))
        return false;
    *error = {};
    create->settings.clear();
    if (bitmap) {
        // SQLite has no bitmap indexes, so the word is blanked and kept as a setting. The token is
        // emptied and not erased, because erasing it would shift the indexes held in s.
        t[s[1]] = {Token::Space, ""};
        create->settings["INDEX_TYPE"] = "BITMAP";
    }
    std::string owner, name, tableOwner, table;
    k = readName(t, s, k + 1, currentSchema, &owner, &name);
    if (k == 0 || k >= s.size() || !isWord(t[s[k]], "ON")) {
        *error = oraError(969);
        return true;
    }
    if (k + 1 < s.size() && isWord(t[s[k + 1]], "CLUSTER")) {
        *error = oraError(943);
        return true;
    }
    const size_t open = readName(t, s, k + 1, currentSchema, &tableOwner, &table);
    if (open == 0 || open >= s.size() || t[s[open]].text != "(") {
        create->sql = joined(t);
        return true; // SQLite answers the malformed statement
    }
    const size_t close = closingParenthesis(t, s, open);
    if (close >= s.size()) {
        *error = oraError(907);
        return true;
    }
    size_t clauses = close + 1;
    // INDEXTYPE is looked for anywhere behind the column list, before the other clauses are
    // judged, so its own error wins over the general 2158.
    for (size_t c = clauses; c < s.size(); ++c)
        if (isWord(t[s[c]], "INDEXTYPE")) {
            *error = oraError(29833);
            return true;
        }
    // A FROM directly behind the column list marks a join index, which is accepted for bitmap
    // indexes only.
    if (clauses < s.size() && isWord(t[s[clauses]], "FROM")) {
        if (!bitmap) {
            *error = oraError(2158);
            return true;
        }
        // The join columns of the list, then FROM's tables, then WHERE's equalities.
        std::vector<JoinColumn> columns;
        // c runs up to and including the closing parenthesis, which ends the last column as a
        // comma ends the others. An expression or a DESC makes dottedNames fail and the statement
        // is refused.
        for (size_t from = open + 1, c = open + 1; c <= close; ++c) {
            if (c < close && t[s[c]].text != ",")
                continue;
            std::vector<std::string> names;
            if (!dottedNames(t, s, from, c, &names) || names.size() > 3) {
                *error = oraError(2158);
                return true;
            }
            // Missing parts default to the indexed table: CITY alone becomes a column of that
            // table, and in CUSTOMERS.CITY only the schema is filled in. With two or three names
            // the table is the last but one.
            JoinColumn column{names.size() == 3 ? names[0] : tableOwner,
                              names.size() >= 2 ? names[names.size() - 2] : table, names.back()};
            columns.push_back(column);
            from = c + 1;
        }
        // The tables listed after FROM are skipped unread; the conditions are matched by the table
        // names written in them.
        size_t where = clauses + 1;
        while (where < s.size() && !isWord(t[s[where]], "WHERE"))
            ++where;
        if (where >= s.size()) {
            *error = oraError(905);
            return true;
        }
        std::string conditions, baseColumns;
        size_t c = where + 1;
        while (c < s.size()) {
            // side = side, each [[schema.]table.]column
            size_t eq = c;
            while (eq < s.size() && t[s[eq]].text != "=")
                ++eq;
            // Names and dots have to alternate, so the right side ends at the first token that
            // breaks the pattern. In C.ID LOCAL the word LOCAL stands where a dot would be needed
            // and is left for the clauses.
            size_t end = eq + 1;
            while (end < s.size() && ((end - eq - 1) % 2 == 0 ? isName(t[s[end]]) && !isWord(t[s[end]], "AND")
                                                              : t[s[end]].text == "."))
                ++end;
            std::vector<std::string> left, right;
            // The test of eq comes first: without an "=" there is no right side to read. Both
            // sides need at least table.column, since a bare column would not tell which table it
            // belongs to.
            if (eq >= s.size() || !dottedNames(t, s, c, eq, &left) ||
                !dottedNames(t, s, eq + 1, end, &right) || left.size() < 2 || right.size() < 2) {
                *error = oraError(2158);
                return true;
            }
            const auto side = [&](const std::vector<std::string> &n) {
                return JoinColumn{n.size() == 3 ? n[0] : tableOwner, n[n.size() - 2], n.back()};
            };
            // With an index on SALES, SALES.CUST_ID = CUSTOMERS.ID is swapped, so CUSTOMERS.ID is
            // stored first and CUST_ID becomes the column SQLite indexes. A condition in which
            // neither side is the indexed table is refused below.
            JoinColumn a = side(left), b = side(right);
            // The inner side is the other table's, the outer side the indexed table's.
            if (a.table == table && a.schema == tableOwner)
                std::swap(a, b);
            if (b.table != table || b.schema != tableOwner) {
                *error = oraError(2158);
                return true;
            }
            conditions += (conditions.empty() ? "" : ";") + a.text() + "=" + b.text();
            baseColumns += (baseColumns.empty() ? "" : ", ") + quotedIdentifier(b.column);
            // Without an AND the loop ends with c on the first token after the conditions, or at
            // s.size(); the rewriting below takes the remaining clauses from there.
            c = end;
            if (c < s.size() && isWord(t[s[c]], "AND"))
                ++c;
            else
                break;
        }
        std::string list;
        for (const JoinColumn &column : columns)
            list += (list.empty() ? "" : ";") + column.text();
        create->settings["JOIN_INDEX"] = "YES";
        create->settings["JOIN.COLUMNS"] = list;
        create->settings["JOIN.CONDITIONS"] = conditions;
        // SQLite indexes the indexed table's join columns; the clauses after the conditions stay.
        std::string text;
        // This counts tokens of t, hence s[open] and not open: it copies everything before the
        // parenthesis, with BITMAP already blanked. If nothing follows the conditions, the second
        // loop starts at t.size() and copies nothing.
        for (size_t i = 0; i < s[open]; ++i)
            text += t[i].text;
        text += "(" + baseColumns + ") ";
        for (size_t i = c < s.size() ? s[c] : t.size(); i < t.size(); ++i)
            text += t[i].text;
        create->sql = text;
        return true;
    }
    // The clauses are read only to find out whether they are valid; what probe collects is
    // dropped, and the clauses stay in create->sql.
    TableSettings probe;
    if (readIndexClauses(t, s, clauses, s.size(), &probe).code) {
        *error = oraError(2158);
        return true;
    }
    create->sql = joined(t);
    return true;
}

// Has to run before the index is created, because afterwards the new index itself would be found.
// Returns 955 for a name in use, 1408 for a column list already indexed, and no error if the
// statement has no readable list.
OraError checkColumnListNotIndexed(sqlite3 *db, const std::string &alias, const std::string &sql)
{
    // The list as written, names as stored and orders made explicit, compared as text.
    const auto listOf = [](const std::string &text, std::string *table) {
        const std::vector<Token> t = tokenize(text);
        const std::vector<size_t> s = solid(t);
        size_t on = 0;
        while (on < s.size() && !isWord(t[s[on]], "ON"))
            ++on;
        std::string schema;
        const size_t open = readName(t, s, on + 1, "", &schema, table);
        std::string list;
        if (open == 0 || open >= s.size() || t[s[open]].text != "(")
            return list;
        const size_t close = closingParenthesis(t, s, open);
        for (size_t k = open + 1; k < close && k < s.size(); ++k) {
            const Token &token = t[s[k]];
            // ASC is the default and is left out, so (A ASC, B DESC) and (A, B DESC) both give
            // "A,B DESC". Blanks are not in s and make no difference.
            list += (token.kind == Token::Word || token.kind == Token::Quoted) && !isWord(token, "ASC")
                        ? (isWord(token, "DESC") ? " DESC" : identifierName(token))
                        : token.text;
        }
        return list;
    };
    // The name is resolved before the columns: a name in use is refused whatever it indexes.
    {
        const std::vector<Token> t = tokenize(sql);
        const std::vector<size_t> s = solid(t);
        size_t at = 0;
        while (at < s.size() && !isWord(t[s[at]], "INDEX"))
            ++at;
        std::string schema, name;
        // lookUp runs only if a name was read; it searches the database of alias, whatever schema
        // the statement writes.
        if (readName(t, s, at + 1, "", &schema, &name) != 0 && lookUp(db, alias, name, nullptr))
            return oraError(955);
    }
    std::string table;
    const std::string wanted = listOf(sql, &table);
    if (wanted.empty())
        return {};
    sqlite3_stmt *st = nullptr;
    // Leaving out rows without a text keeps a null pointer out of listOf; the indexes skipped this
    // way are compared further down.
    const std::string query = "SELECT sql FROM " + quotedIdentifier(alias) +
                              ".sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name = ?1";
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return {};
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    bool found = false;
    while (!found && sqlite3_step(st) == SQLITE_ROW) {
        std::string other;
        found = listOf(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), &other) == wanted;
    }
    sqlite3_finalize(st);
    // If a match was found, the next prepare is skipped and the finalize after it still runs; on a
    // null pointer that does nothing, while the old pointer would be finalized twice.
    st = nullptr;
    // A primary or unique key's index, which SQLite makes without a text, indexes its columns too.
    const auto columnText = [](sqlite3_stmt *q, int i) {
        const unsigned char *text = sqlite3_column_text(q, i);
        return text ? std::string(reinterpret_cast<const char *>(text)) : std::string();
    };
    std::vector<std::string> keyIndexes;
    const std::string keys =
        "PRAGMA " + quotedIdentifier(alias) + ".index_list(" + quotedIdentifier(table) + ")";
    if (!found && sqlite3_prepare_v2(db, keys.c_str(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            if (const std::string origin = columnText(st, 3); origin == "pk" || origin == "u")
                keyIndexes.push_back(columnText(st, 1));
    sqlite3_finalize(st);
    st = nullptr;
    for (const std::string &index : keyIndexes) {
        std::string list;
        const std::string info =
            "PRAGMA " + quotedIdentifier(alias) + ".index_info(" + quotedIdentifier(index) + ")";
        if (sqlite3_prepare_v2(db, info.c_str(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                list += (list.empty() ? "" : ",") + columnText(st, 2);
        sqlite3_finalize(st);
        st = nullptr;
        // index_info gives the column names in key order without a direction, so a key on (A, B)
        // matches the list "A,B" but neither "B,A" nor "A,B DESC".
        found = found || upperCase(list) == upperCase(wanted);
    }
    return found ? oraError(1408) : OraError{};
}

} // namespace standin
