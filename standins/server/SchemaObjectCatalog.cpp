/*
 * Keeps sequences, synonyms and database links as rows of the sys database, answers the statements
 * that create, alter, drop or rename them, and writes stored objects back as DDL.
 * runSchemaObjectStatement reads the leading words and hands the same cursor to the runner for
 * that kind, which reads on from there. A runner checks rights, syntax and existing rows first and
 * changes the stores only after its last check, so a refused statement leaves them as they were. A
 * false return leaves the statement to another handler; refusals go into the result as ORA codes.
 * createSchemaObjectCatalog has to run first, since the runners need its tables.
 */
#include "standins/server/SchemaObjectCatalog.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/Dictionary.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/RemoteLinks.h"
#include "standins/server/RewriterTokens.h"
#include "standins/wire/OraErrors.h"

#include <cmath>
#include <optional>
#include <vector>

namespace standin {

namespace {

// The numbers are texts: NUMBER affinity would turn 28 digits into a rounded real.
const char *const kStores =
    "CREATE TABLE IF NOT EXISTS STORED_SEQUENCES (OWNER VARCHAR2(128) NOT NULL, NAME VARCHAR2(128) NOT NULL,"
    " MIN_VALUE VARCHAR2(40), MAX_VALUE VARCHAR2(40), INCREMENT_BY VARCHAR2(40), CYCLE_FLAG VARCHAR2(1),"
    " ORDER_FLAG VARCHAR2(1), CACHE_SIZE VARCHAR2(40), LAST_NUMBER VARCHAR2(40), PRIMARY KEY (OWNER, NAME));"
    "CREATE VIEW IF NOT EXISTS ALL_SEQUENCES AS SELECT OWNER AS SEQUENCE_OWNER, NAME AS SEQUENCE_NAME,"
    " MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE, LAST_NUMBER FROM STORED_SEQUENCES;"
    "CREATE VIEW IF NOT EXISTS USER_SEQUENCES AS SELECT NAME AS SEQUENCE_NAME, MIN_VALUE, MAX_VALUE, INCREMENT_BY,"
    " CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE, LAST_NUMBER FROM STORED_SEQUENCES WHERE OWNER = korvane_schema();"
    "CREATE TABLE IF NOT EXISTS STORED_SYNONYMS (OWNER VARCHAR2(128) NOT NULL, SYNONYM_NAME VARCHAR2(128) NOT NULL,"
    " TABLE_OWNER VARCHAR2(128), TABLE_NAME VARCHAR2(128) NOT NULL, DB_LINK VARCHAR2(128),"
    " PRIMARY KEY (OWNER, SYNONYM_NAME));"
    "CREATE VIEW IF NOT EXISTS ALL_SYNONYMS AS SELECT OWNER, SYNONYM_NAME, TABLE_OWNER, TABLE_NAME, DB_LINK"
    " FROM STORED_SYNONYMS;"
    "CREATE VIEW IF NOT EXISTS DBA_SYNONYMS AS SELECT OWNER, SYNONYM_NAME, TABLE_OWNER, TABLE_NAME, DB_LINK"
    " FROM STORED_SYNONYMS;"
    "CREATE VIEW IF NOT EXISTS USER_SYNONYMS AS SELECT SYNONYM_NAME, TABLE_OWNER, TABLE_NAME, DB_LINK"
    " FROM STORED_SYNONYMS WHERE OWNER = korvane_schema();"
    "CREATE TABLE IF NOT EXISTS STORED_DB_LINKS (OWNER VARCHAR2(128) NOT NULL, DB_LINK VARCHAR2(128) NOT NULL,"
    " USERNAME VARCHAR2(128), HOST VARCHAR2(2000), CREATED DATE NOT NULL, PRIMARY KEY (OWNER, DB_LINK));"
    "CREATE VIEW IF NOT EXISTS ALL_DB_LINKS AS SELECT OWNER, DB_LINK, USERNAME, HOST, CREATED FROM STORED_DB_LINKS;"
    // The digest of the password a link connects with, never shown by a view.
    "CREATE TABLE IF NOT EXISTS STORED_DB_LINK_LOGINS (OWNER VARCHAR2(128) NOT NULL, DB_LINK VARCHAR2(128) NOT NULL,"
    " PASSWORD_DIGEST TEXT NOT NULL, PRIMARY KEY (OWNER, DB_LINK));";

// Default limits: an ascending sequence runs from 1 up to the first, a descending one from -1 down
// to the second. Both lie far outside a 64-bit integer, which is why limits stay texts and go
// through compareNumbers.
const char *const kMaxAscending = "9999999999999999999999999999";
const char *const kMinDescending = "-999999999999999999999999999";

// Integer texts compared as numbers.
int compareNumbers(const std::string &a, const std::string &b)
{
    // Differing signs settle the order at once: -5 against 3 gives -1 without a look at the
    // digits.
    const bool na = !a.empty() && a[0] == '-', nb = !b.empty() && b[0] == '-';
    if (na != nb)
        return na ? -1 : 1;
    const std::string da = na ? a.substr(1) : a, db = nb ? b.substr(1) : b;
    // With equal signs the longer run of digits is the larger number, and equal lengths compare
    // digit by digit. This holds only for integers without leading zeros or a plus sign. For -12
    // against -7, "12" is longer than "7", so the magnitude is 1 and the negated answer is -1.
    int magnitude = da.size() != db.size() ? (da.size() < db.size() ? -1 : 1) : da.compare(db);
    magnitude = magnitude < 0 ? -1 : magnitude > 0 ? 1 : 0;
    return na ? -magnitude : magnitude;
}

// One row of STORED_SEQUENCES, with the defaults a CREATE starts from. The limits and last have
// none, because theirs depend on the direction of the increment. A cache of "0" stands for
// NOCACHE.
struct Sequence
{
    std::string minValue, maxValue, increment = "1", cycle = "N", order = "N", cache = "20", last;
};

// A cycling sequence caches fewer values than one cycle holds, CEIL(MAXVALUE - MINVALUE) /
// ABS(INCREMENT); the limits are far too wide for an exact count to matter, so floating point does.
bool cacheExceedsOneCycle(const Sequence &q)
{
    // MINVALUE 1, MAXVALUE 10 and INCREMENT BY 1 give a span of 9: CACHE 8 passes, CACHE 9 is too
    // large. The default cache of 20 is measured too, so a CREATE with these limits and CYCLE
    // needs a smaller CACHE or NOCACHE to be accepted.
    const long double span = std::ceil(std::stold(q.maxValue) - std::stold(q.minValue));
    const long double step = std::fabs(std::stold(q.increment));
    return std::stold(q.cache) >= span / step;
}

// The options of CREATE or ALTER SEQUENCE applied to a sequence; an error code, or 0.
int applySequenceOptions(Cursor &c, bool create, Sequence *q, bool *anyOption)
{
    // The start and the limits are held back until the loop ends, because options come in any
    // order and the default limits depend on the sign of the increment. Other options go straight
    // into q, so after an error code q may be half changed and must not be stored.
    std::optional<std::string> start, minValue, maxValue;
    bool noMin = false, noMax = false;
    *anyOption = false;
    while (!c.atEnd()) {
        *anyOption = true;
        std::string n;
        if (c.take("INCREMENT")) {
            if (!c.take("BY") || !c.number(&n))
                return 922;
            if (n == "0")
                return 4002;
            q->increment = n;
        } else if (c.take("START")) {
            if (!create)
                return 2283;
            if (!c.take("WITH") || !c.number(&n))
                return 922;
            start = n;
        } else if (c.take("MAXVALUE")) {
            if (!c.number(&n))
                return 922;
            maxValue = n;
        } else if (c.take("MINVALUE")) {
            if (!c.number(&n))
                return 922;
            minValue = n;
        } else if (c.take("NOMAXVALUE")) {
            noMax = true;
        } else if (c.take("NOMINVALUE")) {
            noMin = true;
        } else if (c.take("CYCLE") || c.take("NOCYCLE")) {
            // take has moved the cursor past the word, so the token at k - 1 tells which of the
            // two it was.
            q->cycle = isWord(c.tokens[c.s[c.k - 1]], "CYCLE") ? "Y" : "N";
        } else if (c.take("ORDER") || c.take("NOORDER")) {
            q->order = isWord(c.tokens[c.s[c.k - 1]], "ORDER") ? "Y" : "N";
        } else if (c.take("NOCACHE")) {
            q->cache = "0";
        } else if (c.take("CACHE")) {
            if (!c.number(&n))
                return 922;
            // CACHE 0 and CACHE 1 are refused; NOCACHE is the way to the stored "0".
            if (compareNumbers(n, "2") < 0)
                return 4010;
            q->cache = n;
        } else {
            return 933;
        }
    }
    // The increment as it stands after all options: for ALTER, the stored one unless the statement
    // gave another.
    const bool ascending = q->increment[0] != '-';
    // A given limit wins over NOMINVALUE or NOMAXVALUE. Without either, CREATE takes the default
    // and ALTER keeps the stored limit. CREATE with INCREMENT BY -1 alone thus gets kMinDescending
    // and -1.
    if (minValue)
        q->minValue = *minValue;
    else if (noMin || create)
        q->minValue = ascending ? "1" : kMinDescending;
    if (maxValue)
        q->maxValue = *maxValue;
    else if (noMax || create)
        q->maxValue = ascending ? kMaxAscending : "-1";
    // Equal limits are refused as well: MINVALUE 5 MAXVALUE 5 gives 4004.
    if (compareNumbers(q->minValue, q->maxValue) >= 0)
        return 4004;
    // An altered limit may not pass the number the sequence has reached.
    if (!create && minValue && compareNumbers(*minValue, q->last) > 0)
        return 4007;
    if (!create && maxValue && compareNumbers(*maxValue, q->last) < 0)
        return 4009;
    // Comes after the limits are filled in, since std::stold throws on an empty text.
    if (q->cycle == "Y" && q->cache != "0" && cacheExceedsOneCycle(*q))
        return 4013;
    if (create) {
        // Without START WITH an ascending sequence begins at its lower limit and a descending one
        // at its upper, so INCREMENT BY -1 alone starts at -1. The two range checks can therefore
        // fail only for a start the statement gave.
        q->last = start ? *start : ascending ? q->minValue : q->maxValue;
        if (compareNumbers(q->last, q->minValue) < 0)
            return 4006;
        if (compareNumbers(q->last, q->maxValue) > 0)
            return 4008;
    }
    return 0;
}

bool ownerAllowed(const std::string &owner, const std::string &user, const std::string &schema)
{
    return owner == user || owner == schema;
}

// The cursor stands just after SEQUENCE; with neither create nor drop set, the statement is an
// ALTER. CREATE and ALTER share one path: fill a Sequence from defaults or from the row, apply the
// options, write it back with one upsert.
bool runSequenceStatement(sqlite3 *sys, const std::string &user, const std::string &schema, Cursor &c,
                          bool create, bool drop, CatalogStatementResult *result)
{
    std::string owner = schema, name;
    if (!c.name(&owner, &name))
        return refuse(result, oraError(900));
    // Another schema's sequence takes the system privilege of the action on any sequence.
    const char *any = create ? "CREATE ANY SEQUENCE" : drop ? "DROP ANY SEQUENCE" : "ALTER ANY SEQUENCE";
    if (!ownerAllowed(owner, user, schema) && !hasPrivilege(sys, user, any))
        return refuse(result, oraError(1031));
    // Looked up only after the check of rights, so a user without the privilege gets 1031 whether
    // or not the sequence exists.
    const bool known =
        exists(sys, "SELECT 1 FROM STORED_SEQUENCES WHERE OWNER = ? AND NAME = ?", {owner, name});
    if (drop) {
        if (!c.atEnd())
            return refuse(result, oraError(933));
        if (!known)
            return refuse(result, oraError(2289));
        query(sys, "DELETE FROM STORED_SEQUENCES WHERE OWNER = ? AND NAME = ?", {owner, name});
        return true;
    }
    if (create && known)
        return refuse(result, oraError(955));
    if (!create && !known)
        return refuse(result, oraError(2289));
    Sequence q;
    if (!create) {
        const char *columns[] = {"MIN_VALUE",  "MAX_VALUE",  "INCREMENT_BY", "CYCLE_FLAG",
                                 "ORDER_FLAG", "CACHE_SIZE", "LAST_NUMBER"};
        std::string *fields[] = {&q.minValue, &q.maxValue, &q.increment, &q.cycle,
                                 &q.order,    &q.cache,    &q.last};
        // columns and fields pair by position, so a new column goes into both at the same place.
        // front() needs a row and relies on the 2289 refusal above for it.
        for (size_t i = 0; i < std::size(columns); ++i)
            *fields[i] = query(sys,
                               (std::string("SELECT ") + columns[i] +
                                " FROM STORED_SEQUENCES WHERE OWNER = ? AND NAME = ?")
                                   .c_str(),
                               {owner, name})
                             .front();
    }
    bool anyOption = false;
    if (const int code = applySequenceOptions(c, create, &q, &anyOption))
        return refuse(result, oraError(code));
    // An ALTER that ends after the name has nothing to change. A CREATE that ends there is
    // complete: it counts from 1 by 1 with a cache of 20.
    if (!create && !anyOption)
        return refuse(result, oraError(2286));
    // Only ALTER can meet the conflict, because CREATE of a known name was refused above.
    // LAST_NUMBER is left out of the update, so an ALTER keeps the number the sequence has
    // reached.
    query(
        sys,
        "INSERT INTO STORED_SEQUENCES VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (OWNER, NAME) DO UPDATE SET"
        " MIN_VALUE = excluded.MIN_VALUE, MAX_VALUE = excluded.MAX_VALUE, INCREMENT_BY = excluded.INCREMENT_BY,"
        " CYCLE_FLAG = excluded.CYCLE_FLAG, ORDER_FLAG = excluded.ORDER_FLAG, CACHE_SIZE = excluded.CACHE_SIZE",
        {owner, name, q.minValue, q.maxValue, q.increment, q.cycle, q.order, q.cache, q.last});
    return true;
}

bool runSynonymStatement(sqlite3 *sys, const std::string &user, const std::string &schema, Cursor &c,
                         bool create, bool replace, bool isPublic, CatalogStatementResult *result)
{
    if (isPublic && !hasPrivilege(sys, user, create ? "CREATE PUBLIC SYNONYM" : "DROP PUBLIC SYNONYM"))
        return refuse(result, oraError(1031));
    // Public synonyms are rows whose owner is the text PUBLIC, so the same queries serve both
    // sorts. A public synonym qualified with any other owner is refused.
    std::string owner = isPublic ? "PUBLIC" : schema, name;
    if (!c.name(&owner, &name) || (isPublic && owner != "PUBLIC"))
        return refuse(result, oraError(900));
    // Unlike a sequence, a private synonym outside the user's own and current schemas is refused
    // outright: no ANY privilege is looked up.
    if (!isPublic && !ownerAllowed(owner, user, schema))
        return refuse(result, oraError(1031));
    const bool known =
        exists(sys, "SELECT 1 FROM STORED_SYNONYMS WHERE OWNER = ? AND SYNONYM_NAME = ?", {owner, name});
    if (!create) {
        if (!c.atEnd())
            return refuse(result, oraError(933));
        if (!known)
            return refuse(result, oraError(isPublic ? 1432 : 1434));
        query(sys, "DELETE FROM STORED_SYNONYMS WHERE OWNER = ? AND SYNONYM_NAME = ?", {owner, name});
        return true;
    }
    if (known && !replace)
        return refuse(result, oraError(955));
    // A target without an owner takes the current schema. The target is not looked up, so a
    // synonym can be made for an object that does not exist.
    std::string targetOwner = schema, target, link;
    if (!c.take("FOR") || !c.name(&targetOwner, &target))
        return refuse(result, oraError(905));
    if (!c.atEnd() && c.at().text == "@") {
        ++c.k;
        std::string ignored;
        if (!c.name(&ignored, &link))
            return refuse(result, oraError(900));
        if (!ignored.empty())
            link = ignored + "." + link;
    }
    if (!c.atEnd())
        return refuse(result, oraError(933));
    // With OR REPLACE an existing row gets the new target in place. A missing link is stored as
    // NULL, not as an empty text: schemaObjectDDL counts on that to leave out the @ part.
    query(sys,
          "INSERT INTO STORED_SYNONYMS VALUES (?, ?, ?, ?, NULLIF(?, '')) ON CONFLICT (OWNER, SYNONYM_NAME)"
          " DO UPDATE SET TABLE_OWNER = excluded.TABLE_OWNER, TABLE_NAME = excluded.TABLE_NAME,"
          " DB_LINK = excluded.DB_LINK",
          {owner, name, targetOwner, target, link});
    return true;
}

// A link name: its words joined by points ("REMOTE.EXAMPLE.COM").
bool linkName(Cursor &c, std::string *name)
{
    name->clear();
    // CONNECT and USING are barred so that a clause is not taken for a missing name: in CREATE
    // DATABASE LINK CONNECT TO ... the name stays empty and the result is false. After a word the
    // loop goes on only past a point.
    while (!c.atEnd() && (c.at().kind == Token::Word || c.at().kind == Token::Quoted) &&
           !isWord(c.at(), "CONNECT") && !isWord(c.at(), "USING")) {
        *name += (name->empty() ? "" : ".") + identifierName(c.at());
        ++c.k;
        if (c.atEnd() || c.at().text != ".")
            break;
        ++c.k;
    }
    return !name->empty();
}

// A name a link clause gives: a plain or quoted name; a quoted empty one is refused as the server
// refuses it.
int linkIdentity(Cursor &c, std::string *name)
{
    if (!c.atEnd() && c.at().kind == Token::Quoted && c.at().text == "\"\"")
        return 1741;
    std::string ignored;
    // A qualified name leaves its first part in ignored and gives 922, since these clauses take a
    // single name.
    return c.name(&ignored, name) && ignored.empty() ? 0 : 922;
}

// IDENTIFIED BY password: checked for its presence; only its digest is kept.
int linkPassword(Cursor &c, std::string *password = nullptr)
{
    if (!c.take("IDENTIFIED") || !c.take("BY"))
        return 922;
    if (!c.atEnd() && c.at().kind == Token::Quoted && c.at().text == "\"\"")
        return 1741;
    if (c.atEnd() || (c.at().kind != Token::Word && c.at().kind != Token::Quoted))
        return 922;
    // A quoted password loses its quotes through identifierName; a plain one is the token's own
    // text, not put through the rules for names. A caller that passes no place for it has only its
    // presence checked.
    if (password)
        *password = c.at().kind == Token::Quoted ? identifierName(c.at()) : c.at().text;
    ++c.k;
    return 0;
}

// user IDENTIFIED BY password
int linkCredentials(Cursor &c, std::string *user, std::string *password = nullptr)
{
    const int code = linkIdentity(c, user);
    return code ? code : linkPassword(c, password);
}

bool runLinkStatement(sqlite3 *sys, const std::string &user, Cursor &c, bool create, bool shared,
                      bool isPublic, const std::string &now, CatalogStatementResult *result)
{
    if (isPublic &&
        !hasPrivilege(sys, user, create ? "CREATE PUBLIC DATABASE LINK" : "DROP PUBLIC DATABASE LINK"))
        return refuse(result, oraError(1031));
    // A private link belongs to the login user whatever the session's current schema: it can be neither made
    // nor dropped in another schema.
    const std::string owner = isPublic ? "PUBLIC" : user;
    std::string name;
    if (!linkName(c, &name))
        return refuse(result, oraError(900));
    const bool known =
        exists(sys, "SELECT 1 FROM STORED_DB_LINKS WHERE OWNER = ? AND DB_LINK = ?", {owner, name});
    if (!create) {
        if (!c.atEnd())
            return refuse(result, oraError(933));
        if (!known)
            return refuse(result, oraError(2024));
        query(sys, "DELETE FROM STORED_DB_LINKS WHERE OWNER = ? AND DB_LINK = ?", {owner, name});
        // The login row is tied to the link by its key alone, so it has to be deleted here as
        // well. A leftover would make the plain INSERT of a new digest fail when a link of the
        // same name is created again.
        query(sys, "DELETE FROM STORED_DB_LINK_LOGINS WHERE OWNER = ? AND DB_LINK = ?", {owner, name});
        return true;
    }
    // The clauses are read in one fixed order, CONNECT, AUTHENTICATED, USING, and each may be
    // absent. A clause out of this order is still unread at the end and gives 933.
    std::string userName, password, host;
    if (c.take("CONNECT")) {
        if (!c.take("TO"))
            return refuse(result, oraError(922));
        if (c.take("CURRENT_USER")) {
            // No password comes with CURRENT_USER, so password stays empty and no login row is
            // written.
            userName = "CURRENT_USER";
        } else if (const int code = linkCredentials(c, &userName, &password)) {
            return refuse(result, oraError(code));
        }
    }
    // The authentication of a shared link, only there.
    if (c.take("AUTHENTICATED")) {
        std::string authentication;
        if (!shared || !c.take("BY"))
            return refuse(result, oraError(922));
        // Read for its form only: neither this name nor its password is stored.
        if (const int code = linkCredentials(c, &authentication))
            return refuse(result, oraError(code));
    }
    if (c.take("USING")) {
        if (c.atEnd() || c.at().kind != Token::String)
            return refuse(result, oraError(922));
        host = literalValue(c.at());
        ++c.k;
    }
    if (!c.atEnd())
        return refuse(result, oraError(933));
    // Tested once the whole statement has been read, so a syntax error is reported ahead of a
    // duplicate name.
    if (known)
        return refuse(result, oraError(2011));
    query(sys, "INSERT INTO STORED_DB_LINKS VALUES (?, ?, NULLIF(?, ''), NULLIF(?, ''), ?)",
          {owner, name, userName, host, now});
    // The digest is made from the remote user's name as well as the password, and goes to a table
    // apart from the one ALL_DB_LINKS reads.
    if (!password.empty())
        query(sys, "INSERT INTO STORED_DB_LINK_LOGINS VALUES (?, ?, ?)",
              {owner, name, accountPasswordDigest(userName, password)});
    return true;
}

bool runRename(sqlite3 *sys, const std::string &schema, Cursor &c, CatalogStatementResult *result)
{
    std::string ignored, from, to;
    // A qualified old name, or a statement of another shape, is not refused here but left to the
    // other RENAME.
    if (!c.name(&ignored, &from) || !ignored.empty() || !c.take("TO") || !c.name(&ignored, &to))
        return false;
    // One store's test for a name and the update that changes it. Their parameters differ: rename
    // takes the new name first, then the owner and the old name.
    struct Store
    {
        const char *exists, *rename;
    };
    const Store stores[] = {
        {"SELECT 1 FROM STORED_SEQUENCES WHERE OWNER = ? AND NAME = ?",
         "UPDATE STORED_SEQUENCES SET NAME = ? WHERE OWNER = ? AND NAME = ?"},
        {"SELECT 1 FROM STORED_SYNONYMS WHERE OWNER = ? AND SYNONYM_NAME = ?",
         "UPDATE STORED_SYNONYMS SET SYNONYM_NAME = ? WHERE OWNER = ? AND SYNONYM_NAME = ?"},
    };
    for (const Store &store : stores) {
        if (!exists(sys, store.exists, {schema, from}))
            continue;
        // The new name has to be free in both stores, because sequences and synonyms share a
        // namespace. Renaming a sequence to the name it already has gives 955 too.
        for (const Store &other : stores)
            if (exists(sys, other.exists, {schema, to}))
                return refuse(result, oraError(955));
        query(sys, store.rename, {to, schema, from});
        return true;
    }
    return false; // a table or a view: the rewriter's RENAME
}

} // namespace

// Can be run again on a database that already has these stores, as each statement says IF NOT
// EXISTS. The USER_ views call korvane_schema(), which must be registered on the connection that
// reads them.
bool createSchemaObjectCatalog(sqlite3 *sys, std::string *err)
{
    return runSql(sys, kStores, err);
}

bool runSchemaObjectStatement(sqlite3 *sys, const std::string &user, const std::string &schema,
                              const std::string &sql, const std::string &now, CatalogStatementResult *result)
{
    Cursor c = cursorOf(sql);
    // The test for ALTER below reads c.s[0], so there must be a first token; nothing handled here
    // is shorter than two.
    if (c.s.size() < 2)
        return false;
    if (c.take("RENAME"))
        return runRename(sys, schema, c, result);
    const bool create = c.take("CREATE");
    if (!create && !c.take("DROP") && !c.take("ALTER"))
        return false;
    // The condition above accepts DROP and ALTER alike, so the first token is read again to tell
    // them apart. With create and alter both false the statement is a DROP.
    const bool alter = !create && isWord(c.tokens[c.s[0]], "ALTER");
    bool replace = false;
    if (create && c.take("OR")) {
        if (!c.take("REPLACE"))
            return false;
        replace = true;
    }
    if (c.take("SEQUENCE")) {
        if (replace)
            return refuse(result, oraError(922));
        return runSequenceStatement(sys, user, schema, c, create, !create && !alter, result);
    }
    if (alter)
        return false;
    // SHARED counts only after a CREATE without OR REPLACE, and PUBLIC may follow it, as in CREATE
    // SHARED PUBLIC DATABASE LINK.
    const bool shared = create && !replace && c.take("SHARED");
    const bool isPublic = c.take("PUBLIC");
    if (shared && !(c.take("DATABASE") && c.take("LINK")))
        return refuse(result, oraError(901));
    // The test above has already consumed DATABASE LINK, so the cursor stands at the link's name,
    // where runLinkStatement expects it.
    if (shared)
        return runLinkStatement(sys, user, c, true, true, isPublic, now, result);
    if (c.take("SYNONYM"))
        return runSynonymStatement(sys, user, schema, c, create, replace, isPublic, result);
    // Links take no OR REPLACE: such a statement passes this branch by and ends below, with 900 if
    // it said PUBLIC and with false if not.
    if (!replace && c.take("DATABASE")) {
        if (!c.take("LINK"))
            return refuse(result, oraError(900));
        return runLinkStatement(sys, user, c, create, false, isPublic, now, result);
    }
    // CREATE TABLE and the like arrive here and go on to another handler; the words taken so far
    // do not matter, as the cursor is local. After PUBLIC only a synonym or a link is accepted.
    return isPublic ? refuse(result, oraError(900)) : false;
}

namespace {
std::string quoted(const std::string &name)
{
    return quotedIdentifier(name);
}
} // namespace

// Kinds are given in lower case. An unknown kind or an object without a row gives an empty text,
// and the DDL carries no closing semicolon.
std::string schemaObjectDDL(sqlite3 *sys, const std::string &kind, const std::string &owner,
                            const std::string &name)
{
    if (kind == "sequence") {
        // START WITH takes LAST_NUMBER, so a sequence made from this text goes on from the stored
        // number. A new one from 1 to 100 reads MINVALUE 1 MAXVALUE 100 INCREMENT BY 1 START WITH
        // 1 CACHE 20 NOORDER NOCYCLE.
        const std::vector<std::string> v = query(
            sys,
            "SELECT 'MINVALUE ' || MIN_VALUE || ' MAXVALUE ' || MAX_VALUE || ' INCREMENT BY ' || INCREMENT_BY ||"
            " ' START WITH ' || LAST_NUMBER || (CASE CACHE_SIZE WHEN '0' THEN ' NOCACHE' ELSE ' CACHE ' ||"
            " CACHE_SIZE END) || (CASE ORDER_FLAG WHEN 'Y' THEN ' ORDER' ELSE ' NOORDER' END) ||"
            " (CASE CYCLE_FLAG WHEN 'Y' THEN ' CYCLE' ELSE ' NOCYCLE' END) FROM STORED_SEQUENCES"
            " WHERE OWNER = ? AND NAME = ?",
            {owner, name});
        return v.empty() ? std::string()
                         : "CREATE SEQUENCE " + quoted(owner) + "." + quoted(name) + " " + v[0];
    }
    if (kind == "synonym") {
        // Joining a text with NULL gives NULL in SQLite, so without a link the whole @ part is
        // NULL and COALESCE turns it into nothing.
        const std::vector<std::string> v = query(
            sys,
            "SELECT '\"' || TABLE_OWNER || '\".\"' || TABLE_NAME || '\"' || COALESCE('@\"' || DB_LINK ||"
            " '\"', '') FROM STORED_SYNONYMS WHERE OWNER = ? AND SYNONYM_NAME = ?",
            {owner, name});
        if (v.empty())
            return {};
        return owner == "PUBLIC"
                   ? "CREATE OR REPLACE PUBLIC SYNONYM " + quoted(name) + " FOR " + v[0]
                   : "CREATE OR REPLACE SYNONYM " + quoted(owner) + "." + quoted(name) + " FOR " + v[0];
    }
    if (kind == "tablespace") {
        // Tablespaces belong to the database, whatever owner was named.
        const std::vector<std::string> contents =
            query(sys, "SELECT CONTENTS FROM STORED_TABLESPACES WHERE TABLESPACE_NAME = ?", {name});
        if (contents.empty())
            return {};
        // Quotes in a file name are doubled to fit the literal, and the CAST keeps a size held as
        // a real from being printed with a decimal point.
        const std::vector<std::string> files =
            query(sys,
                  "SELECT '''' || REPLACE(FILE_NAME, '''', '''''') || ''' SIZE ' ||"
                  " CAST(BYTES AS INTEGER) FROM STORED_DATA_FILES"
                  " WHERE TABLESPACE_NAME = ? ORDER BY FILE_ID",
                  {name});
        const bool temporary = contents[0] == "TEMPORARY";
        std::string text = std::string("CREATE ") +
                           (temporary               ? "TEMPORARY "
                            : contents[0] == "UNDO" ? "UNDO "
                                                    : "") +
                           "TABLESPACE " + quoted(name);
        // Only the first file carries the keyword: two files give DATAFILE 'a' SIZE 100, 'b' SIZE
        // 200. Without files the clause is left out.
        for (size_t i = 0; i < files.size(); ++i)
            text += (i == 0 ? (temporary ? " TEMPFILE " : " DATAFILE ") : ", ") + files[i];
        return text;
    }
    if (kind == "directory") {
        // Directories belong to the database, whatever owner was named.
        const std::vector<std::string> path =
            query(sys, "SELECT PATH FROM DIRECTORIES WHERE NAME = ?", {name});
        return path.empty() ? std::string()
                            : "CREATE OR REPLACE DIRECTORY " + quoted(name) + " AS " + stringLiteral(path[0]);
    }
    if (kind == "db_link") {
        // The stored digest is not read: the DDL shows the fixed text ':1' in its place. A NULL
        // user or host makes its clause NULL, and COALESCE drops it.
        const std::vector<std::string> v =
            query(sys,
                  "SELECT COALESCE(' CONNECT TO \"' || USERNAME || '\" IDENTIFIED BY VALUES '':1''', '') ||"
                  " COALESCE(' USING ''' || REPLACE(HOST, '''', '''''') || '''', '') FROM STORED_DB_LINKS"
                  " WHERE OWNER = ? AND DB_LINK = ?",
                  {owner, name});
        if (v.empty())
            return {};
        return std::string("CREATE ") + (owner == "PUBLIC" ? "PUBLIC " : "") + "DATABASE LINK " +
               quoted(name) + v[0];
    }
    return {};
}

// Goes through tokens instead of searching the text, so DBA_ inside a string literal does not
// count. Any identifier that begins with it does, be it a view, a column or an alias.
bool namesAnyDbaView(const std::string &sql)
{
    for (const Token &token : tokenize(sql))
        if ((token.kind == Token::Word || token.kind == Token::Quoted) &&
            identifierName(token).rfind("DBA_", 0) == 0)
            return true;
    return false;
}

} // namespace standin
