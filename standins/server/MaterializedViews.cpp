/*
 * Parses the statements on materialized views, stores their definitions in STORED_MVIEWS and gives
 * them back as dictionary rows or as DDL text. Parsing checks a statement and fills a
 * MaterializedViewStatement without touching that table; the caller then records or forgets the
 * view in a separate call. Kind Done means nothing is left to do, whether by an error or because a
 * comment was already stored. The clause readers share one cursor and write into one map keyed by
 * column name, and recordMaterializedView copies that map into the view's row.
 */
#include "standins/server/MaterializedViews.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/Dictionary.h"

#include <cctype>

namespace standin {

namespace {

// One row per view. LAST_REFRESH_DATE and START_WITH hold dates, while NEXT holds the expression
// as it was written.
const char *const kStore =
    "CREATE TABLE IF NOT EXISTS STORED_MVIEWS (OWNER VARCHAR2(128) NOT NULL, NAME VARCHAR2(128) NOT NULL,"
    " QUERY LONG, BUILD_MODE VARCHAR2(9), REFRESH_METHOD VARCHAR2(8), REFRESH_MODE VARCHAR2(8),"
    " REFRESH_TYPE VARCHAR2(11), START_WITH DATE, NEXT VARCHAR2(200), REWRITE_ENABLED VARCHAR2(1),"
    " USE_NO_INDEX VARCHAR2(1), UPDATABLE VARCHAR2(1), MASTER_ROLLBACK_SEG VARCHAR2(128),"
    " LOCAL_ROLLBACK_SEG VARCHAR2(128), REFRESH_GROUP NUMBER, LAST_REFRESH_DATE DATE,"
    " LAST_REFRESH_TYPE VARCHAR2(8), STALENESS VARCHAR2(19), PRIMARY KEY (OWNER, NAME))";

std::string quoted(const std::string &name)
{
    return quotedIdentifier(name);
}

std::string qualified(const std::string &owner, const std::string &name)
{
    return quoted(owner) + "." + quoted(name);
}

// The text of solid tokens [from, end) as written, blanks between them included.
std::string written(const Cursor &c, size_t from, size_t end)
{
    std::string text;
    // The loop below takes the last token at end - 1, so an empty range has to leave here.
    if (from >= end)
        return text;
    for (size_t i = c.s[from]; i <= c.s[end - 1]; ++i)
        text += c.tokens[i].text;
    return text;
}

// The statement's own text from solid token `from` on, its blanks and line breaks as written (the
// tokens keep one blank for each run), without a final semicolon.
std::string writtenFrom(const std::string &sql, const Cursor &c, size_t from)
{
    // Looks for the solid tokens one after another in the raw text, each search starting behind
    // the token before it. A word that also occurs earlier in the statement is thus not mistaken
    // for the query's start.
    size_t offset = 0;
    for (size_t i = 0; i <= c.s[from]; ++i) {
        const Token &tok = c.tokens[i];
        if (tok.kind == Token::Space)
            continue;
        offset = sql.find(tok.text, offset);
        // A token whose text does not occur as such in the statement cannot be placed; the query
        // is then put together from the tokens.
        if (offset == std::string::npos)
            return written(c, from, c.s.size());
        // The token at from does not move the offset, which therefore ends up on its first
        // character.
        if (i < c.s[from])
            offset += tok.text.size();
    }
    std::string text = sql.substr(offset);
    while (!text.empty() && (isspace(static_cast<unsigned char>(text.back())) || text.back() == ';'))
        text.pop_back();
    return text;
}

// Looks ahead without taking the word, and is false past the end, so callers may ask for k + 1
// freely.
bool at(const Cursor &c, size_t k, const char *w)
{
    return k < c.s.size() && isWord(c.tokens[c.s[k]], w);
}

// Where a run of container clauses, a date expression or an index's clauses ends: the next keyword
// of the statement's own at depth 0.
size_t clauseEnd(const Cursor &c, size_t from, bool expression)
{
    // Words inside parentheses belong to the clause and never end it. In NEXT SYSDATE + 1 WITH
    // PRIMARY KEY the expression stops before WITH and is kept as SYSDATE + 1. A result equal to
    // from means there was nothing to read, which the callers of REFRESH dates and container
    // clauses turn into an error.
    int depth = 0;
    size_t k = from;
    for (; k < c.s.size(); ++k) {
        const Token &tok = c.tokens[c.s[k]];
        if (tok.text == "(")
            ++depth;
        else if (tok.text == ")")
            --depth;
        if (depth > 0)
            continue;
        if (tok.text == ";" && k + 1 == c.s.size())
            break;
        // ENABLE, DISABLE and ON end a container clause only together with the word after them,
        // since ENABLE ROW MOVEMENT is a clause of the container itself.
        if (isWord(tok, "AS") || isWord(tok, "BUILD") || isWord(tok, "USING") || isWord(tok, "REFRESH") ||
            isWord(tok, "NEVER") || isWord(tok, "FOR") || isWord(tok, "COMPILE") || isWord(tok, "CONSIDER") ||
            ((isWord(tok, "ENABLE") || isWord(tok, "DISABLE")) && at(c, k + 1, "QUERY")) ||
            (isWord(tok, "ON") && at(c, k + 1, "PREBUILT")))
            break;
        // A date expression ends at REFRESH's other options too, which may follow it in any order.
        if (expression && (isWord(tok, "NEXT") || isWord(tok, "WITH") || isWord(tok, "START") ||
                           isWord(tok, "ON") || isWord(tok, "FAST") || isWord(tok, "COMPLETE") ||
                           isWord(tok, "FORCE") || isWord(tok, "ENABLE") || isWord(tok, "DISABLE")))
            break;
    }
    return k;
}

// REFRESH's options, after the word REFRESH.
OraError readRefresh(Cursor &c, MaterializedViewStatement *st)
{
    TableSettings &v = st->values;
    bool any = false;
    while (!c.atEnd()) {
        if (c.take("FAST") || c.take("COMPLETE") || c.take("FORCE")) {
            // take has moved past the word, so the one that matched is at c.k - 1. The same
            // reading is used for the other choices below.
            v["REFRESH_METHOD"] = upperCase(c.tokens[c.s[c.k - 1]].text);
        } else if (c.take("ON")) {
            if (!c.take("DEMAND") && !c.take("COMMIT"))
                return oraError(905);
            v["REFRESH_MODE"] = upperCase(c.tokens[c.s[c.k - 1]].text);
        } else if (c.take("START") || c.take("NEXT")) {
            const bool start = isWord(c.tokens[c.s[c.k - 1]], "START");
            if (start && !c.take("WITH"))
                return oraError(905);
            const size_t end = clauseEnd(c, c.k, true);
            if (end == c.k)
                return oraError(936);
            (start ? st->startWith : st->next) = written(c, c.k, end);
            c.k = end;
            // A date makes the view periodic. The mode is DEMAND by default for CREATE and empty
            // for ALTER, whose map starts with nothing in it; an ON COMMIT read before the date
            // stays.
            if (v["REFRESH_MODE"].empty() || v["REFRESH_MODE"] == "DEMAND")
                v["REFRESH_MODE"] = "PERIODIC";
        } else if (c.take("WITH")) {
            if (c.take("PRIMARY")) {
                if (!c.take("KEY"))
                    return oraError(905);
                v["REFRESH_TYPE"] = "PRIMARY KEY";
            } else if (c.take("ROWID")) {
                v["REFRESH_TYPE"] = "ROWID";
            } else {
                return oraError(905);
            }
        } else if (at(c, c.k, "USING") && (at(c, c.k + 1, "INDEX") || at(c, c.k + 1, "NO"))) {
            break; // the index clause of CREATE
        } else if (c.take("USING")) {
            // The choice of constraints is checked for its form only; nothing is stored for it.
            if (c.take("ENFORCED") || c.take("TRUSTED")) {
                if (!c.take("CONSTRAINTS"))
                    return oraError(905);
            } else {
                const bool byDefault = c.take("DEFAULT");
                const bool master = c.take("MASTER");
                const bool local = !master && c.take("LOCAL");
                if (!c.take("ROLLBACK") || !c.take("SEGMENT"))
                    return oraError(905);
                std::string segment;
                // DEFAULT names no segment: the empty name is stored as NULL and so clears one
                // that was set before.
                if (!byDefault) {
                    std::string owner;
                    if (!c.name(&owner, &segment))
                        return oraError(905);
                }
                if (master)
                    v["MASTER_ROLLBACK_SEG"] = segment;
                // Without MASTER or LOCAL the segment is the local one: USING ROLLBACK SEGMENT RB1
                // sets LOCAL_ROLLBACK_SEG.
                if (local || !master)
                    v["LOCAL_ROLLBACK_SEG"] = segment;
            }
        } else {
            break;
        }
        any = true;
    }
    // REFRESH with no option after it is an error.
    return any ? OraError{} : oraError(905);
}

// The clauses of CREATE (up to AS) or of ALTER (to the end).
OraError readClauses(Cursor &c, bool alter, int version, MaterializedViewStatement *st)
{
    TableSettings &v = st->values;
    // Clauses come in any order, and a repeated one overwrites the value before it. Each pass must
    // take at least one token or return, or the loop would not end.
    while (!c.atEnd() && !(!alter && at(c, c.k, "AS"))) {
        if (!alter && c.take("ON")) {
            if (!c.take("PREBUILT") || !c.take("TABLE"))
                return oraError(905);
            // The precision words are checked and then dropped, as nothing is stored for them.
            if ((c.take("WITH") || c.take("WITHOUT")) && !(c.take("REDUCED") && c.take("PRECISION")))
                return oraError(905);
            st->prebuilt = true;
            v["BUILD_MODE"] = "PREBUILT";
        } else if (!alter && c.take("BUILD")) {
            if (!c.take("IMMEDIATE") && !c.take("DEFERRED"))
                return oraError(905);
            // The flag is kept beside BUILD_MODE because recordMaterializedView uses it to choose
            // the first refresh date, type and staleness.
            st->deferred = isWord(c.tokens[c.s[c.k - 1]], "DEFERRED");
            v["BUILD_MODE"] = st->deferred ? "DEFERRED" : "IMMEDIATE";
        } else if (!alter && c.take("USING")) {
            const bool none = c.take("NO");
            if (!c.take("INDEX"))
                return oraError(905);
            v["USE_NO_INDEX"] = none ? "Y" : "N";
            if (!none) {
                // The index's own storage: the stand-in makes no index for the container.
                TableSettings index;
                const size_t end = clauseEnd(c, c.k, false);
                if (const OraError e = readIndexClauses(c.tokens, c.s, c.k, end, &index); e.code)
                    return e;
                c.k = end;
            }
        } else if (c.take("REFRESH")) {
            if (const OraError e = readRefresh(c, st); e.code)
                return e;
        } else if (c.take("NEVER")) {
            if (!c.take("REFRESH"))
                return oraError(905);
            // Both columns say NEVER; materializedViewDDL goes by the mode and leaves out every
            // other refresh option.
            v["REFRESH_METHOD"] = "NEVER";
            v["REFRESH_MODE"] = "NEVER";
        } else if (!alter && c.take("FOR")) {
            if (!c.take("UPDATE"))
                return oraError(905);
            v["UPDATABLE"] = "Y";
        } else if ((at(c, c.k, "ENABLE") || at(c, c.k, "DISABLE")) && (!alter || at(c, c.k + 1, "QUERY"))) {
            // ALTER's ENABLE | DISABLE ROW MOVEMENT is the container's, read with its clauses below
            c.take("ENABLE") || c.take("DISABLE");
            if (version < 81500) // query rewrite came with 8.1.5
                return oraError(alter ? 922 : 905);
            const bool enable = isWord(c.tokens[c.s[c.k - 1]], "ENABLE");
            if (!c.take("QUERY") || !c.take("REWRITE"))
                return oraError(905);
            v["REWRITE_ENABLED"] = enable ? "Y" : "N";
        } else if (alter && (c.take("COMPILE") || (c.take("CONSIDER") && c.take("FRESH")))) {
            // nothing to keep: the view stays valid and fresh
        } else {
            const size_t end = clauseEnd(c, c.k, false);
            // An empty range means the next word starts no clause allowed here. Returning also
            // keeps the loop from standing still on it.
            if (end == c.k)
                return oraError(alter ? 922 : 905);
            // The container's own clauses go to st->settings, apart from the view's values, which
            // go to STORED_MVIEWS.
            if (const OraError e = readTableClauses(c.tokens, c.s, c.k, end, alter, &st->settings); e.code)
                return e;
            c.k = end;
        }
    }
    return {};
}

// The columns that recordMaterializedView copies from the values. A key the clause readers set is
// stored only when it is listed here.
const char *const kColumns[] = {"BUILD_MODE",   "REFRESH_METHOD",      "REFRESH_MODE",
                                "REFRESH_TYPE", "REWRITE_ENABLED",     "USE_NO_INDEX",
                                "UPDATABLE",    "MASTER_ROLLBACK_SEG", "LOCAL_ROLLBACK_SEG"};

} // namespace

bool createMaterializedViewStore(sqlite3 *sys, std::string *err)
{
    return runSql(sys, kStore, err);
}

bool isMaterializedView(sqlite3 *sys, const std::string &owner, const std::string &name)
{
    return exists(sys, "SELECT 1 FROM STORED_MVIEWS WHERE OWNER = ? AND NAME = ?", {owner, name});
}

bool parseMaterializedViewStatement(
    sqlite3 *sys, const std::string &schema, const std::string &sql, int version,
    const std::function<std::string(const std::string &owner, const std::string &table)> &storedTable,
    MaterializedViewStatement *st)
{
    Cursor c = cursorOf(sql);
    // Answers true because the statement was recognised, and sets the kind back to Done even if
    // Create or Alter was already chosen, so that a refused statement is not recorded.
    const auto refused = [&](const OraError &error) {
        st->kind = MaterializedViewStatement::Done;
        st->error = error;
        return true;
    };
    st->owner = schema;
    if (c.take("COMMENT")) {
        if (!c.take("ON") || !c.take("MATERIALIZED") || !c.take("VIEW"))
            return false;
        // Versions are numbers such as 81000 for 8.1; this form of COMMENT is read from 10.0 on.
        if (version < 100000)
            return refused(oraError(905));
        if (!c.name(&st->owner, &st->name) || !c.take("IS") || c.atEnd() || c.at().kind != Token::String)
            return refused(oraError(905));
        if (!isMaterializedView(sys, st->owner, st->name))
            return refused(oraError(12003, {qualified(st->owner, st->name)}));
        // The comment is kept as one on the container table, which bears the view's name. It is
        // stored right here, and refused only passes on the code, 0 when it went well.
        CatalogStatementResult result;
        runCatalogStatement(sys, schema, schema,
                            "COMMENT ON TABLE " + qualified(st->owner, st->name) + " IS " + c.at().text, "",
                            &result);
        return refused({result.code, result.text});
    }
    const bool create = c.take("CREATE");
    const bool alter = !create && c.take("ALTER");
    if (!create && !alter && !c.take("DROP"))
        return false;
    if (!create && !alter && c.take("TABLE")) {
        // A container goes only with its view.
        if (!c.name(&st->owner, &st->name) || !isMaterializedView(sys, st->owner, st->name))
            return false;
        return refused(oraError(12083, {qualified(st->owner, st->name)}));
    }
    const bool snapshot = c.take("SNAPSHOT");
    if (!snapshot && !(c.take("MATERIALIZED") && c.take("VIEW")))
        return false;
    // The statements on logs have a reader of their own.
    if (at(c, c.k, "LOG"))
        return false;
    if (!snapshot && version < 81000)
        return refused(oraError(900));
    if (!c.name(&st->owner, &st->name))
        return refused(oraError(903));
    const bool known = isMaterializedView(sys, st->owner, st->name);
    if (create) {
        st->kind = MaterializedViewStatement::Create;
        if (known)
            return refused(oraError(12006));
        // The defaults of CREATE, which its clauses then overwrite. ALTER gets none, so that only
        // what it names is changed.
        st->values = {{"BUILD_MODE", "IMMEDIATE"}, {"REFRESH_METHOD", "FORCE"},
                      {"REFRESH_MODE", "DEMAND"},  {"REFRESH_TYPE", "PRIMARY KEY"},
                      {"REWRITE_ENABLED", "N"},    {"USE_NO_INDEX", "N"},
                      {"UPDATABLE", "N"}};
        if (const OraError e = readClauses(c, false, version, st); e.code)
            return refused(e);
        if (!c.take("AS") || c.atEnd())
            return refused(oraError(905));
        st->query = writtenFrom(sql, c, c.k);
        // The container is a table of the same name. ON PREBUILT TABLE needs it to exist already,
        // while any other CREATE is refused when the name is taken.
        const bool container = !storedTable(st->owner, st->name).empty();
        if (st->prebuilt && !container)
            return refused(oraError(12059, {qualified(st->owner, st->name)}));
        if (!st->prebuilt && container)
            return refused(oraError(955));
        return true;
    }
    if (!known)
        return refused(oraError(12003, {qualified(st->owner, st->name)}));
    if (alter) {
        st->kind = MaterializedViewStatement::Alter;
        if (c.atEnd())
            return refused(oraError(922));
        if (const OraError e = readClauses(c, true, version, st); e.code)
            return refused(e);
        return true;
    }
    if (!c.atEnd())
        return refused(oraError(933));
    st->kind = MaterializedViewStatement::Drop;
    // Read while the view's row still exists, so the caller can tell a container that was there
    // before the view from one built for it.
    st->prebuilt = query(sys, "SELECT BUILD_MODE FROM STORED_MVIEWS WHERE OWNER = ? AND NAME = ?",
                         {st->owner, st->name}) == std::vector<std::string>{"PREBUILT"};
    return true;
}

// Serves CREATE and ALTER: CREATE adds the row, and the updates after it work the same for both.
// Once a step fails, the later ones are skipped. A view that already has a refresh group keeps it;
// a new group gets the highest number plus one, so the first is 1.
bool recordMaterializedView(sqlite3 *sys, const MaterializedViewStatement &st, const std::string &startDate,
                            const std::string &now)
{
    bool ok = true;
    // A deferred view holds no data yet: its refresh date is NULL, its type NA and its staleness
    // UNUSABLE. Otherwise it counts as completely refreshed at now.
    if (st.kind == MaterializedViewStatement::Create) {
        query(
            sys,
            "INSERT INTO STORED_MVIEWS (OWNER, NAME, QUERY, LAST_REFRESH_DATE, LAST_REFRESH_TYPE, STALENESS)"
            " VALUES (?, ?, ?, NULLIF(?, ''), ?, ?)",
            {st.owner, st.name, st.query, st.deferred ? "" : now, st.deferred ? "NA" : "COMPLETE",
             st.deferred ? "UNUSABLE" : "FRESH"},
            &ok);
    }
    for (const char *column : kColumns) {
        const auto value = st.values.find(column);
        // A value the statement did not give leaves the column as it was.
        if (!ok || value == st.values.end())
            continue;
        // A column name cannot be bound as a parameter, so it is put into the text; it comes from
        // the fixed list, and the value is still bound.
        const std::string sql = std::string("UPDATE STORED_MVIEWS SET ") + column +
                                " = NULLIF(?, '') WHERE OWNER = ? AND NAME = ?";
        query(sys, sql.c_str(), {value->second, st.owner, st.name}, &ok);
    }
    if (ok && !st.next.empty())
        query(sys, "UPDATE STORED_MVIEWS SET NEXT = ? WHERE OWNER = ? AND NAME = ?",
              {st.next, st.owner, st.name}, &ok);
    if (ok && !startDate.empty())
        query(sys, "UPDATE STORED_MVIEWS SET START_WITH = ? WHERE OWNER = ? AND NAME = ?",
              {startDate, st.owner, st.name}, &ok);
    // A change to ON DEMAND, ON COMMIT or NEVER without a date ends the old schedule. An ALTER
    // that says only REFRESH COMPLETE sets no mode and leaves the schedule alone.
    if (ok && st.values.count("REFRESH_MODE") && st.values.at("REFRESH_MODE") != "PERIODIC" &&
        st.startWith.empty() && st.next.empty())
        query(sys, "UPDATE STORED_MVIEWS SET START_WITH = NULL, NEXT = NULL WHERE OWNER = ? AND NAME = ?",
              {st.owner, st.name}, &ok);
    // A schedule or a local rollback segment puts the view in a refresh group of its own.
    if (ok)
        query(
            sys,
            "UPDATE STORED_MVIEWS SET REFRESH_GROUP = (SELECT COALESCE(MAX(REFRESH_GROUP), 0) + 1 FROM"
            " STORED_MVIEWS) WHERE OWNER = ? AND NAME = ? AND REFRESH_GROUP IS NULL AND (NEXT IS NOT NULL OR"
            " START_WITH IS NOT NULL OR LOCAL_ROLLBACK_SEG IS NOT NULL)",
            {st.owner, st.name}, &ok);
    return ok;
}

// The comment goes too, as it was stored under the view's owner and name; otherwise a later object
// of that name would find it.
bool forgetMaterializedView(sqlite3 *sys, const std::string &owner, const std::string &name)
{
    bool ok = false;
    query(sys, "DELETE FROM STORED_MVIEWS WHERE OWNER = ? AND NAME = ?", {owner, name}, &ok);
    if (ok)
        query(sys, "DELETE FROM STORED_COMMENTS WHERE OWNER = ? AND TABLE_NAME = ?", {owner, name}, &ok);
    return ok;
}

std::string materializedViewQuery(sqlite3 *sys, const std::string &owner, const std::string &name)
{
    const std::vector<std::string> found =
        query(sys, "SELECT QUERY FROM STORED_MVIEWS WHERE OWNER = ? AND NAME = ?", {owner, name});
    // An unknown view gives an empty text.
    return found.empty() ? std::string() : found[0];
}

bool markMaterializedViewRefreshed(sqlite3 *sys, const std::string &owner, const std::string &name,
                                   const std::string &now)
{
    bool ok = false;
    query(
        sys,
        "UPDATE STORED_MVIEWS SET LAST_REFRESH_DATE = ?, LAST_REFRESH_TYPE = 'COMPLETE', STALENESS = 'FRESH'"
        " WHERE OWNER = ? AND NAME = ?",
        {now, owner, name}, &ok);
    return ok;
}

// Reads the rows as maps from column name to text. A NULL column is left out, so looking it up
// with [] gives an empty string, which the callers take as not set.
static std::vector<DictionaryRow> storedViews(sqlite3 *sys)
{
    std::vector<DictionaryRow> rows;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(sys, "SELECT * FROM STORED_MVIEWS ORDER BY OWNER, NAME", -1, &st, nullptr) !=
        SQLITE_OK)
        return rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        DictionaryRow row;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            if (const unsigned char *v = sqlite3_column_text(st, i))
                row[sqlite3_column_name(st, i)] = reinterpret_cast<const char *>(v);
        rows.push_back(row);
    }
    sqlite3_finalize(st);
    return rows;
}

// Builds up to three dictionary rows from each stored one: the materialized view, the older
// snapshot form of it, and its refresh group.
std::vector<MaterializedViewRows> materializedViewRows(sqlite3 *sys)
{
    std::vector<MaterializedViewRows> views;
    for (DictionaryRow &stored : storedViews(sys)) {
        MaterializedViewRows view;
        const std::string &name = stored["NAME"], &mode = stored["REFRESH_MODE"];
        const bool updatable = stored["UPDATABLE"] == "Y";
        DictionaryRow &m = view.mview;
        for (const char *column :
             {"OWNER", "QUERY", "UPDATABLE", "MASTER_ROLLBACK_SEG", "REWRITE_ENABLED", "REFRESH_METHOD",
              "BUILD_MODE", "LAST_REFRESH_TYPE", "LAST_REFRESH_DATE", "STALENESS", "USE_NO_INDEX"})
            m[column] = stored[column];
        m["MVIEW_NAME"] = m["CONTAINER_NAME"] = name;
        // The length is in bytes of UTF-8, so a letter such as é counts as 2.
        m["QUERY_LEN"] = std::to_string(stored["QUERY"].size());
        m["UPDATE_LOG"] = updatable ? "USLOG$_" + name : "";
        m["REWRITE_CAPABILITY"] = stored["REWRITE_ENABLED"] == "Y" ? "GENERAL" : "NONE";
        // A periodic view is one refreshed on demand between its dates.
        m["REFRESH_MODE"] = mode == "PERIODIC" ? "DEMAND" : mode;
        m["FAST_REFRESHABLE"] = "NO";
        m["AFTER_FAST_REFRESH"] = "NA";
        m["COMPILE_STATE"] = "VALID";
        for (const char *unknown : {"UNKNOWN_PREBUILT", "UNKNOWN_PLSQL_FUNC", "UNKNOWN_EXTERNAL_TABLE",
                                    "UNKNOWN_CONSIDER_FRESH", "UNKNOWN_IMPORT", "UNKNOWN_TRUSTED_FD"})
            m[unknown] = "N";
        for (const char *count : {"NUM_PCT_TABLES", "NUM_FRESH_PCT_REGIONS", "NUM_STALE_PCT_REGIONS"})
            m[count] = "0";
        // ALL_SNAPSHOTS: TYPE is the method, REFRESH_METHOD what rows are known by.
        DictionaryRow &s = view.snapshot;
        for (const char *column :
             {"OWNER", "NAME", "QUERY", "NEXT", "START_WITH", "REFRESH_GROUP", "MASTER_ROLLBACK_SEG"})
            s[column] = stored[column];
        s["TABLE_NAME"] = name;
        s["CAN_USE_LOG"] = "NO";
        s["UPDATABLE"] = updatable ? "YES" : "NO";
        s["UPDATE_LOG"] = m["UPDATE_LOG"];
        s["TYPE"] = stored["REFRESH_METHOD"];
        s["REFRESH_METHOD"] = stored["REFRESH_TYPE"];
        s["LAST_REFRESH"] = stored["LAST_REFRESH_DATE"];
        s["STATUS"] = "VALID";
        // Here the mode is shown as stored, so a scheduled view reads PERIODIC where its other row
        // says DEMAND.
        s["REFRESH_MODE"] = mode;
        s["PREBUILT"] = stored["BUILD_MODE"] == "PREBUILT" ? "YES" : "NO";
        // A view without a group leaves the refresh row empty. For one with a group but no NEXT,
        // the interval is the word null.
        if (!stored["REFRESH_GROUP"].empty())
            view.refresh = {{"ROWNER", stored["OWNER"]},
                            {"RNAME", name},
                            {"REFGROUP", stored["REFRESH_GROUP"]},
                            {"IMPLICIT_DESTROY", "Y"},
                            {"PUSH_DEFERRED_RPC", "Y"},
                            {"REFRESH_AFTER_ERRORS", "N"},
                            {"ROLLBACK_SEG", stored["LOCAL_ROLLBACK_SEG"]},
                            {"NEXT_DATE", stored["START_WITH"]},
                            {"INTERVAL", stored["NEXT"].empty() ? "null" : stored["NEXT"]},
                            {"BROKEN", "N"}};
        views.push_back(view);
    }
    return views;
}

// Writes the clauses in a fixed order, whatever order the statement had. A view made with the
// defaults alone gives BUILD IMMEDIATE USING INDEX REFRESH FORCE ON DEMAND WITH PRIMARY KEY
// DISABLE QUERY REWRITE between its name and AS.
std::string materializedViewDDL(sqlite3 *sys, const std::string &owner, const std::string &name)
{
    for (DictionaryRow &row : storedViews(sys)) {
        if (row["OWNER"] != owner || row["NAME"] != name)
            continue;
        std::string text = "CREATE MATERIALIZED VIEW " + qualified(owner, name);
        text += row["BUILD_MODE"] == "PREBUILT" ? " ON PREBUILT TABLE" : " BUILD " + row["BUILD_MODE"];
        // A prebuilt container gets no index clause.
        if (row["BUILD_MODE"] != "PREBUILT")
            text += row["USE_NO_INDEX"] == "Y" ? " USING NO INDEX" : " USING INDEX";
        const std::string mode = row["REFRESH_MODE"];
        if (mode == "NEVER") {
            text += " NEVER REFRESH";
        } else {
            text += " REFRESH " + row["REFRESH_METHOD"];
            // PERIODIC is a stored value and no word of the statement; the START WITH and NEXT
            // clauses below express it.
            if (mode != "PERIODIC")
                text += " ON " + mode;
            if (!row["START_WITH"].empty())
                text += " START WITH TO_DATE('" + row["START_WITH"] + "', 'YYYY-MM-DD HH24:MI:SS')";
            if (!row["NEXT"].empty())
                text += " NEXT " + row["NEXT"];
            text += " WITH " + row["REFRESH_TYPE"];
        }
        if (row["UPDATABLE"] == "Y")
            text += " FOR UPDATE";
        text += row["REWRITE_ENABLED"] == "Y" ? " ENABLE QUERY REWRITE" : " DISABLE QUERY REWRITE";
        // The query comes last because everything after AS belongs to it, as in parsing.
        return text + " AS " + row["QUERY"];
    }
    return {};
}

} // namespace standin
