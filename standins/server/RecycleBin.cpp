/*
 * Keeps dropped tables restorable by renaming them instead of dropping them. parseBinStatement
 * sorts out the statement, and runBinStatement checks the rights and carries it out; it does not
 * look at errorCode, so the caller has to report that first. The objects stay in their schema's
 * database under BIN$ names, while RECYCLEBIN_ALL in the SYS database has a row for each. A
 * table's row carries its own id as BASE_OBJECT, and the rows of its indexes and triggers carry
 * the table's id there, which is how flashback and purge find what belongs together.
 */
#include "standins/server/RecycleBin.h"

#include "standins/server/IndexStatements.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/TableMaintenance.h"
#include "standins/server/TriggerStatements.h"
#include "standins/wire/OraErrors.h"

#include <vector>

namespace standin {

namespace {

bool inBin(const std::string &name)
{
    return name.rfind("BIN$", 0) == 0;
}

// [owner.]name at s[at]; answers the index after it, or 0 when there is no name.
size_t readName(const std::vector<Token> &t, const std::vector<size_t> &s, size_t at, BinStatement *out)
{
    // 0 can stand for no name because the callers start at index 2, so a name read never ends
    // there. Without a dot, the owner is left as it was.
    if (at >= s.size() || !isName(t[s[at]]))
        return 0;
    if (at + 2 < s.size() && t[s[at + 1]].text == "." && isName(t[s[at + 2]])) {
        out->owner = identifierName(t[s[at]]);
        out->name = identifierName(t[s[at + 2]]);
        return at + 3;
    }
    out->name = identifierName(t[s[at]]);
    return at + 1;
}

// A prepared statement finalized with its scope. When the prepare fails, st stays null and row()
// answers false, so a failed query looks like one without rows. It must not be copied, as both
// copies would finalize the same st.
struct Statement
{
    sqlite3_stmt *st = nullptr;
    Statement(sqlite3 *db, const std::string &sql, const std::vector<std::string> &texts)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return;
        // The texts fill ?1, ?2 and so on in order. SQLite is told to copy them, because callers
        // pass temporaries that are gone before the first step.
        for (size_t i = 0; i < texts.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i + 1), texts[i].c_str(), -1, SQLITE_TRANSIENT);
    }
    ~Statement() { sqlite3_finalize(st); }
    bool row() { return st && sqlite3_step(st) == SQLITE_ROW; }
    std::string text(int i) const
    {
        const unsigned char *v = sqlite3_column_text(st, i);
        return v ? reinterpret_cast<const char *>(v) : "";
    }
};

std::vector<std::string> firstColumn(sqlite3 *db, const std::string &sql,
                                     const std::vector<std::string> &texts)
{
    // All rows are read and the statement is finalized before the return, so the caller can change
    // the same tables afterwards.
    std::vector<std::string> values;
    Statement rows(db, sql, texts);
    while (rows.row())
        values.push_back(rows.text(0));
    return values;
}

// ORA-00600 with the database's last error.
bool failInternally(sqlite3 *db, CatalogStatementResult *result)
{
    *result = {600, oraError(600, {sqlite3_errmsg(db)}).text};
    return false;
}

bool run(sqlite3 *db, const std::string &sql, const std::vector<std::string> &texts,
         CatalogStatementResult *result)
{
    Statement statement(db, sql, texts);
    // One step runs a whole changing statement. A failed prepare counts as an error here, unlike
    // in firstColumn.
    const int rc = statement.st ? sqlite3_step(statement.st) : SQLITE_ERROR;
    return rc == SQLITE_DONE || rc == SQLITE_ROW || failInternally(db, result);
}

// A table moved under another name: views and trigger bodies keep naming the old one, as the
// server's do, and read whatever bears that name at their next use.
bool renameKeepingViews(sqlite3 *db, const std::string &sql, CatalogStatementResult *result)
{
    sqlite3_exec(db, "PRAGMA legacy_alter_table = ON", nullptr, nullptr, nullptr);
    const bool renamed = run(db, sql, {}, result);
    sqlite3_exec(db, "PRAGMA legacy_alter_table = OFF", nullptr, nullptr, nullptr);
    return renamed;
}

void fail(CatalogStatementResult *result, int code)
{
    const OraError e = oraError(code);
    *result = {e.code, e.text};
}

// The name the server gives a dropped object: BIN$, 24 characters of base64, $0.
std::string binName()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    unsigned char bytes[16];
    sqlite3_randomness(sizeof bytes, bytes);
    std::string name = "BIN$";
    for (size_t i = 0; i < sizeof bytes; i += 3) {
        // Three bytes make four characters. The 16 bytes give five full groups and one byte over,
        // which becomes two characters and ==, 24 in all; with BIN$ and $0 the name has 30.
        const unsigned v = bytes[i] << 16 | (i + 1 < sizeof bytes ? bytes[i + 1] << 8 : 0) |
                           (i + 2 < sizeof bytes ? bytes[i + 2] : 0);
        name += alphabet[v >> 18 & 63];
        name += alphabet[v >> 12 & 63];
        name += i + 1 < sizeof bytes ? alphabet[v >> 6 & 63] : '=';
        name += i + 2 < sizeof bytes ? alphabet[v & 63] : '=';
    }
    return name + "$0";
}

bool objectExists(sqlite3 *db, const std::string &alias, const std::string &name)
{
    // sqlite_master lists tables, views, indexes and triggers alike, so a name taken by one of
    // them counts, in either case of letters.
    Statement found(
        db, "SELECT 1 FROM " + quotedIdentifier(alias) + ".sqlite_master WHERE name = ?1 COLLATE NOCASE",
        {name});
    return found.row();
}

struct Entry
{
    // id is the row's PURGE_OBJECT, kept as text because it is only bound to further queries.
    std::string owner, binName, originalName, type, id;
};

std::vector<Entry> entries(sqlite3 *sys, const std::string &where, const std::vector<std::string> &texts)
{
    // The where text may also carry the ORDER BY and LIMIT, or be empty for all rows. The list is
    // complete before it is returned, so callers may delete rows while they go through it.
    std::vector<Entry> list;
    Statement rows(
        sys, "SELECT OWNER, OBJECT_NAME, ORIGINAL_NAME, TYPE, PURGE_OBJECT FROM RECYCLEBIN_ALL " + where,
        texts);
    while (rows.row())
        list.push_back({rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4)});
    return list;
}

// Drops what an entry keeps (a table takes its indexes along) and forgets its rows.
bool purge(sqlite3 *db, sqlite3 *sys, const Entry &entry, const SchemaAlias &aliasOf,
           CatalogStatementResult *result)
{
    // An empty alias ends the work; no error is set here, so the result is what aliasOf left in
    // it. dropToBin and flashback do the same.
    const std::string alias = aliasOf(entry.owner, result);
    if (alias.empty())
        return false;
    const bool table = entry.type == "TABLE";
    // A trigger is kept in the SYS store only; a table's triggers and settings go with it.
    if (entry.type == "TRIGGER")
        return dropTrigger(sys, entry.owner, entry.binName)
                   ? run(sys, "DELETE FROM RECYCLEBIN_ALL WHERE PURGE_OBJECT = ?1", {entry.id}, result)
                   : failInternally(sys, result);
    if (table && (!dropTableTriggers(sys, entry.owner, entry.binName) ||
                  !recordTableSettings(sys, entry.owner, entry.binName, {}, true)))
        return failInternally(sys, result);
    // IF EXISTS lets the purge of an object that is already gone succeed, so that its row can
    // still be deleted.
    const std::string drop = std::string(table ? "DROP TABLE IF EXISTS " : "DROP INDEX IF EXISTS ") +
                             quotedIdentifier(alias) + "." + quotedIdentifier(entry.binName);
    // The rows go only after the drop has worked. ?2 is 1 for a table, whose index and trigger
    // rows go with it by BASE_OBJECT, and 0 for an index, which removes its own row only.
    return run(db, drop, {}, result) &&
           run(sys, "DELETE FROM RECYCLEBIN_ALL WHERE PURGE_OBJECT = ?1 OR (?2 AND BASE_OBJECT = ?1)",
               {entry.id, table ? "1" : "0"}, result);
}

void dropToBin(sqlite3 *db, sqlite3 *sys, const std::string &owner, const std::string &table,
               const std::string &now, const SchemaAlias &aliasOf, CatalogStatementResult *result)
{
    const std::string alias = aliasOf(owner, result);
    if (alias.empty())
        return;
    // Read whole before anything changes: an open statement would lock the schema's catalog.
    const std::vector<std::string> names =
        firstColumn(db,
                    "SELECT name FROM " + quotedIdentifier(alias) +
                        ".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                    {table});
    if (names.empty()) {
        fail(result, 942);
        return;
    }
    // The name as the catalog spells it, which can differ in case from the one asked for; the
    // exact comparisons below rely on it.
    const std::string stored = names.front();
    // SQLite's automatic indexes for UNIQUE and PRIMARY KEY have no sql text. They are left out,
    // as they cannot be handled by name and simply follow their table.
    const std::vector<std::string> indexes = firstColumn(
        db,
        "SELECT name FROM " + quotedIdentifier(alias) +
            ".sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL ORDER BY name",
        {stored});
    // Ids go on from the highest in the bin. With an empty bin, a table with two indexes gets
    // 90001 and its indexes 90002 and 90003. The aggregate always gives one row, so front() has a
    // value.
    long long id = std::stoll(
        firstColumn(sys, "SELECT COALESCE(MAX(PURGE_OBJECT), 90000) FROM RECYCLEBIN_ALL", {}).front());
    // All rows of one drop share this number, and it is above those still in the bin. Flashback
    // relies on that to find the latest drop, and purge to find the earliest.
    const long long scn =
        std::stoll(
            firstColumn(sys, "SELECT COALESCE(MAX(DROPSCN), 1000000) FROM RECYCLEBIN_ALL", {}).front()) +
        1;
    std::string time = now;
    // With a ten-character date in front, this puts a colon between date and time in place of the
    // character there.
    if (time.size() > 10)
        time[10] = ':';
    const std::string tableBinName = binName();
    // The table is renamed before any row is written, so a failed rename leaves nothing recorded.
    if (!renameKeepingViews(db,
                            "ALTER TABLE " + quotedIdentifier(alias) + "." + quotedIdentifier(stored) +
                                " RENAME TO " + quotedIdentifier(tableBinName),
                            result))
        return;
    const std::string tableId = std::to_string(++id);
    // ?5 fills both CREATETIME and DROPTIME, and ?8 both RELATED and BASE_OBJECT. ?7 is
    // CAN_UNDROP, which is YES for the table alone: its indexes and triggers come back only with
    // it.
    const char *insert =
        "INSERT INTO RECYCLEBIN_ALL (OWNER, OBJECT_NAME, ORIGINAL_NAME, OPERATION, TYPE, TS_NAME, "
        "CREATETIME, DROPTIME, DROPSCN, CAN_UNDROP, CAN_PURGE, RELATED, BASE_OBJECT, PURGE_OBJECT, "
        "SPACE) VALUES (?1, ?2, ?3, 'DROP', ?4, 'USERS', ?5, ?5, ?6, ?7, 'YES', ?8, ?8, ?9, 8)";
    // The indexes go to the bin under names of their own, which they keep when the table comes back.
    for (const std::string &index : indexes) {
        const std::string indexBinName = binName();
        // The index is renamed first, then its settings, then its row is written, so the row names
        // an index that already bears the bin name.
        if (const OraError e = renameIndex(db, alias, {owner, index, indexBinName}); e.code) {
            *result = {e.code, e.text};
            return;
        }
        renameIndexSettings(sys, owner, index, indexBinName);
        if (!run(sys, insert,
                 {owner, indexBinName, index, "INDEX", time, std::to_string(scn), "NO", tableId,
                  std::to_string(++id)},
                 result))
            return;
    }
    // Its triggers go to the bin with names of their own too, its settings and comments under its bin name.
    for (const auto &[triggerBinName, trigger] : moveTableTriggers(sys, owner, stored, tableBinName, binName))
        if (!run(sys, insert,
                 {owner, triggerBinName, trigger, "TRIGGER", time, std::to_string(scn), "NO", tableId,
                  std::to_string(++id)},
                 result))
            return;
    // Needs the same tableBinName as the rename above, since flashback and purge look the settings
    // up by it.
    if (!renameTableSettings(sys, owner, stored, tableBinName)) {
        failInternally(sys, result);
        return;
    }
    // The table's row comes last, with its own id as both BASE_OBJECT and PURGE_OBJECT. Flashback
    // searches for TABLE rows, so it finds the drop only once the other rows are there.
    run(sys, insert,
        {owner, tableBinName, stored, "TABLE", time, std::to_string(scn), "YES", tableId, tableId}, result);
}

void flashback(sqlite3 *db, sqlite3 *sys, const BinStatement &s, const std::string &owner,
               const SchemaAlias &aliasOf, CatalogStatementResult *result)
{
    // An exact bin name comes before an original name, and then the latest drop wins: if T was
    // dropped twice, its second version comes back.
    const std::vector<Entry> found =
        entries(sys,
                "WHERE OWNER = ?1 AND TYPE = 'TABLE' AND (OBJECT_NAME = ?2 OR ORIGINAL_NAME = ?2) ORDER BY "
                "OBJECT_NAME = ?2 DESC, DROPSCN DESC LIMIT 1",
                {owner, s.name});
    if (found.empty()) {
        fail(result, 38305);
        return;
    }
    const Entry &entry = found.front();
    const std::string alias = aliasOf(owner, result);
    if (alias.empty())
        return;
    const std::string target = s.newName.empty() ? entry.originalName : s.newName;
    // Checked before anything is renamed. The code tells which name is taken: 38312 for the
    // original one, 955 for the one given with RENAME TO.
    if (objectExists(db, alias, target)) {
        fail(result, s.newName.empty() ? 38312 : 955);
        return;
    }
    if (!renameKeepingViews(db,
                            "ALTER TABLE " + quotedIdentifier(alias) + "." + quotedIdentifier(entry.binName) +
                                " RENAME TO " + quotedIdentifier(target),
                            result))
        return;
    // Its triggers come back on it under their bin names, as its indexes do; its settings under its name.
    moveTableTriggers(sys, owner, entry.binName, target, nullptr);
    if (!renameTableSettings(sys, owner, entry.binName, target)) {
        failInternally(sys, result);
        return;
    }
    // The rows of the indexes and triggers go too. These keep their BIN$ names but are in use
    // again, so a later purge must not find them.
    run(sys, "DELETE FROM RECYCLEBIN_ALL WHERE PURGE_OBJECT = ?1 OR BASE_OBJECT = ?1", {entry.id}, result);
}

} // namespace

BinStatement parseBinStatement(const std::string &sql, int version)
{
    BinStatement out;
    // Below this version there is no bin: the statement comes back with nothing filled in.
    if (version < 100000)
        return out;
    const std::vector<Token> t = tokenize(sql);
    std::vector<size_t> s = solid(t);
    // Trailing semicolons are cut off, because the checks below compare positions with s.size() to
    // see that nothing follows.
    while (!s.empty() && t[s.back()].text == ";")
        s.pop_back();
    if (s.empty())
        return out;
    const std::string first = upperCase(t[s[0]].text);
    if (first == "INSERT" || first == "UPDATE" || first == "DELETE" || first == "MERGE" || first == "ALTER" ||
        first == "TRUNCATE" || first == "DROP" || first == "RENAME" || first == "COMMENT") {
        // A changing statement that has a BIN$ name anywhere in it, not just as its target, is
        // refused with 38301. Queries, PURGE and FLASHBACK are not in the list above and may name
        // such objects.
        for (size_t k : s)
            if (isName(t[k]) && inBin(identifierName(t[k]))) {
                out.errorCode = 38301;
                return out;
            }
    }
    if (first == "DROP" && s.size() >= 3 && isWord(t[s[1]], "TABLE")) {
        // Without a readable name at is 0, which never equals s.size(), so kind stays unset.
        // CASCADE CONSTRAINTS is allowed and skipped.
        size_t at = readName(t, s, 2, &out);
        if (at && at + 1 < s.size() && isWord(t[s[at]], "CASCADE") && isWord(t[s[at + 1]], "CONSTRAINTS"))
            at += 2;
        // With PURGE, or anything else after the name, the statement is no move to the bin.
        if (at == s.size())
            out.kind = BinStatement::DropTable;
        return out;
    }
    if (first == "PURGE" && s.size() >= 2) {
        const std::string what = upperCase(t[s[1]].text);
        if (s.size() == 2 && (what == "RECYCLEBIN" || what == "DBA_RECYCLEBIN")) {
            out.kind = what == "RECYCLEBIN" ? BinStatement::PurgeUserBin : BinStatement::PurgeDbaBin;
            return out;
        }
        // The name has to end the statement. PURGE TABLE a.b has five tokens and readName answers
        // 5, so it passes; one more word leads to error 900.
        if ((what == "TABLE" || what == "INDEX") && readName(t, s, 2, &out) == s.size()) {
            out.kind = BinStatement::Purge;
            out.objectType = what;
            return out;
        }
        out.errorCode = 900;
        return out;
    }
    if (first == "FLASHBACK" && s.size() >= 2 && isWord(t[s[1]], "TABLE")) {
        size_t at = readName(t, s, 2, &out);
        // TO BEFORE DROP must follow the name in full: for FLASHBACK TABLE t TO BEFORE DROP, at is
        // 3 and exactly three of the six tokens are left.
        if (!at || at + 3 > s.size() || !isWord(t[s[at]], "TO") || !isWord(t[s[at + 1]], "BEFORE") ||
            !isWord(t[s[at + 2]], "DROP")) {
            out.errorCode = 905;
            return out;
        }
        at += 3;
        // RENAME TO and one unqualified name may follow, and nothing after them; other text gives
        // 933.
        if (at + 3 == s.size() && isWord(t[s[at]], "RENAME") && isWord(t[s[at + 1]], "TO") &&
            isName(t[s[at + 2]]))
            out.newName = identifierName(t[s[at + 2]]);
        else if (at != s.size()) {
            out.errorCode = 933;
            return out;
        }
        out.kind = BinStatement::Flashback;
    }
    return out;
}

void runBinStatement(sqlite3 *db, sqlite3 *sys, const BinStatement &s, const std::string &user,
                     const std::string &schema, bool dbaRights, const std::string &now,
                     const SchemaAlias &aliasOf, CatalogStatementResult *result)
{
    *result = {};
    // A statement without an owner means the current schema, which need not be the user's own; the
    // rights check below compares the two.
    const std::string owner = s.owner.empty() ? schema : s.owner;
    // Another owner's bin needs the rights; a drop into another schema's bin passes as DROP TABLE did.
    if ((owner != user && !dbaRights && s.kind != BinStatement::PurgeUserBin &&
         s.kind != BinStatement::DropTable) ||
        (s.kind == BinStatement::PurgeDbaBin && !dbaRights)) {
        fail(result, 1031);
        return;
    }
    switch (s.kind) {
    case BinStatement::DropTable:
        dropToBin(db, sys, owner, s.name, now, aliasOf, result);
        break;
    case BinStatement::Flashback:
        flashback(db, sys, s, owner, aliasOf, result);
        break;
    case BinStatement::Purge: {
        // An original name purges the entry that has been in the bin longest.
        const std::vector<Entry> found =
            entries(sys,
                    "WHERE OWNER = ?1 AND TYPE = ?2 AND (OBJECT_NAME = ?3 OR "
                    "ORIGINAL_NAME = ?3) ORDER BY OBJECT_NAME = ?3 DESC, DROPSCN LIMIT 1",
                    {owner, s.objectType, s.name});
        // An unknown name is an error here, whereas emptying a whole bin that has no entries
        // succeeds.
        if (found.empty())
            fail(result, 38307);
        else
            purge(db, sys, found.front(), aliasOf, result);
        break;
    }
    case BinStatement::PurgeUserBin:
    case BinStatement::PurgeDbaBin: {
        // Tables first: each takes its indexes' entries along.
        const std::vector<Entry> all =
            s.kind == BinStatement::PurgeUserBin
                ? entries(sys, "WHERE OWNER = ?1 ORDER BY TYPE = 'INDEX', DROPSCN", {user})
                : entries(sys, "ORDER BY TYPE = 'INDEX', DROPSCN", {});
        // The list was read once, but purging a table also deletes its indexes' and triggers'
        // rows. Each entry is therefore looked up again and skipped when its row has gone. The
        // first failure ends the loop and its error stays in the result.
        for (const Entry &entry : all) {
            if (!entries(sys, "WHERE PURGE_OBJECT = ?1", {entry.id}).empty() &&
                !purge(db, sys, entry, aliasOf, result))
                return;
        }
        break;
    }
    case BinStatement::None:
        break;
    }
}

} // namespace standin
