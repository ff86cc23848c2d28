#include "standins/server/JavaObjects.h"

#include "Common/JavaClassFile.h"
#include "standins/server/CatalogStatements.h"
#include "standins/server/Dictionary.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/RewriterTokens.h"
#include "standins/wire/OraErrors.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace standin {

namespace {

// The parts of an ALTER JAVA or DROP JAVA. `owner` is empty when the statement names none, and
// `action` holds the words after the name in upper case with one space between them, so that it
// can be compared with fixed strings.
struct JavaStatement
{
    bool drop = false;
    std::string type, owner, name, action;
    bool hasResolver = false;
    std::string resolver;
};

// ALTER JAVA SOURCE|CLASS name ... / DROP JAVA SOURCE|CLASS|RESOURCE name; false for others.
bool parseJavaStatement(const std::string &sql, JavaStatement *out)
{
    // `s` holds the positions in `t` of the tokens that count, so the parser steps through `s` and
    // reads the text through `t[s[...]]`.
    const std::vector<Token> t = tokenize(sql);
    std::vector<size_t> s = solid(t);
    // A trailing semicolon would otherwise end up in `action` and make a valid statement look like
    // one with an unknown option.
    while (!s.empty() && t[s.back()].text == ";")
        s.pop_back();
    if (s.size() < 4 || !isWord(t[s[1]], "JAVA") || !(isWord(t[s[0]], "ALTER") || isWord(t[s[0]], "DROP")))
        return false;
    out->drop = isWord(t[s[0]], "DROP");
    // The type is taken as written and not checked here: DROP JAVA FOO X still parses as a Java
    // statement, and runJavaStatement answers it with ORA-00900.
    out->type = "JAVA " + upperCase(t[s[2]].text);
    size_t at = 3;
    // A dot after the first name makes that name the owner: in DROP JAVA CLASS SCOTT.A, `at` moves
    // from 3 to 5, where A stands.
    if (at + 2 < s.size() && t[s[at + 1]].text == ".") {
        out->owner = identifierName(t[s[at]]);
        at += 2;
    }
    out->name = identifierName(t[s[at++]]);
    // RESOLVER ((match schema) ...): kept as written, before the action.
    if (!out->drop && at + 1 < s.size() && isWord(t[s[at]], "RESOLVER") && t[s[at + 1]].text == "(") {
        int depth = 0;
        size_t k = at + 1;
        for (; k < s.size(); ++k) {
            depth += t[s[k]].text == "(" ? 1 : t[s[k]].text == ")" ? -1 : 0;
            // A space goes between tokens except after "(" and before ")", so ((* SCOTT)(*
            // PUBLIC)) is kept as ((* SCOTT) (* PUBLIC)). parseJavaCreate spaces its resolver the
            // same way, and both texts go to the same column.
            out->resolver +=
                (out->resolver.empty() || t[s[k]].text == ")" || t[s[k - 1]].text == "(" ? "" : " ") +
                t[s[k]].text;
            if (depth == 0)
                break;
        }
        out->hasResolver = true;
        // If the parentheses never close, `k` ends at s.size() and no action is read;
        // runJavaStatement then refuses the ALTER with ORA-00922 before it stores the resolver.
        at = k + 1;
    }
    for (; at < s.size(); ++at)
        out->action += (out->action.empty() ? "" : " ") + upperCase(t[s[at]].text);
    return true;
}

std::string quotedText(const std::string &text)
{
    return stringLiteral(text);
}

// The text of the call's arguments split at the commas outside parentheses; false when the call
// does not close.
bool callArguments(const std::vector<Token> &t, size_t open, std::vector<std::string> *args, size_t *close)
{
    // `depth` is 1 directly inside the call. The outer parentheses are left out of the arguments
    // and inner ones are kept: (SUBSTR(n, 1), 'x') gives two arguments, since the comma inside
    // SUBSTR is met at depth 2. Empty parentheses give one empty argument, not none.
    int depth = 0;
    std::string current;
    for (size_t k = open; k < t.size(); ++k) {
        const std::string &text = t[k].text;
        if (t[k].kind == Token::Punct && text == "(" && depth++ == 0)
            continue;
        if (t[k].kind == Token::Punct && text == ")" && --depth == 0) {
            args->push_back(current);
            *close = k;
            return true;
        }
        if (depth == 1 && t[k].kind == Token::Punct && text == ",") {
            args->push_back(current);
            current.clear();
            continue;
        }
        current += text;
    }
    return false;
}

} // namespace

// The long names and resolvers of an earlier run stay, while JAVA_DROPPED is made anew and so
// starts empty each time. The primary keys matter to the callers, whose INSERT OR REPLACE relies
// on them to overwrite the old row.
bool createJavaCatalog(sqlite3 *sys, std::string *err)
{
    return runSql(
        sys,
        "CREATE TABLE IF NOT EXISTS JAVA_LONGNAMES (SHORT_NAME VARCHAR2(128) PRIMARY KEY, LONG_NAME "
        "VARCHAR2(4000));"
        " CREATE TABLE IF NOT EXISTS JAVA_RESOLVERS (OWNER VARCHAR2(128), NAME VARCHAR2(128), TYPE "
        "VARCHAR2(23), RESOLVER VARCHAR2(4000), PRIMARY KEY (OWNER, NAME, TYPE));"
        " DROP TABLE IF EXISTS JAVA_DROPPED;"
        " CREATE TABLE JAVA_DROPPED (OWNER VARCHAR2(128), NAME VARCHAR2(128), TYPE VARCHAR2(23));",
        err);
}

// Text without DBMS_JAVA is returned untouched before any tokenizing. Otherwise the statement is
// rebuilt token by token, and only a known function with the expected number of arguments is
// replaced; other calls are copied as they stand.
std::string rewriteJavaCalls(const std::string &sql)
{
    if (upperCase(sql).find("DBMS_JAVA") == std::string::npos)
        return sql;
    const std::vector<Token> t = tokenize(sql);
    std::string out;
    for (size_t k = 0; k < t.size(); ++k) {
        std::vector<std::string> args;
        size_t close = 0;
        // callArguments comes last in the condition because it may be called only once the token
        // at k + 3 is known to be the opening parenthesis.
        const bool call = isWord(t[k], "DBMS_JAVA") && k + 3 < t.size() && t[k + 1].text == "." &&
                          t[k + 3].text == "(" && callArguments(t, k + 3, &args, &close);
        if (call && isWord(t[k + 2], "LONGNAME") && args.size() == 1) {
            // COALESCE gives the argument back when no name is recorded for it. The argument's
            // text therefore appears twice in the new SQL.
            out += "(SELECT COALESCE((SELECT LONG_NAME FROM \"SYS\".JAVA_LONGNAMES WHERE SHORT_NAME = (" +
                   args[0] + ")), (" + args[0] + ")))";
            // The loop's own ++k then steps past the closing parenthesis, so the arguments are not
            // copied a second time.
            k = close;
        } else if (call && isWord(t[k + 2], "SHORTNAME") && args.size() == 1) {
            out += "(SELECT COALESCE((SELECT SHORT_NAME FROM \"SYS\".JAVA_LONGNAMES WHERE LONG_NAME = (" +
                   args[0] + ")), (" + args[0] + ")))";
            k = close;
        } else if (call && isWord(t[k + 2], "RESOLVER") && args.size() == 3) {
            // Unlike the name lookups this has no fallback: the subquery is NULL when the object
            // has no resolver.
            out += "(SELECT RESOLVER FROM \"SYS\".JAVA_RESOLVERS WHERE NAME = (" + args[0] +
                   ") AND OWNER = (" + args[1] + ") AND TYPE = (" + args[2] + "))";
            k = close;
        } else {
            out += t[k].text;
        }
    }
    return out;
}

// True also for statements that runJavaStatement will refuse, as only the general shape is tested.
bool isJavaStatement(const std::string &sql)
{
    JavaStatement statement;
    return parseJavaStatement(sql, &statement);
}

// False means that the statement is not ALTER or DROP JAVA and *result is untouched. Every other
// outcome returns true, with any error in *result. The action of an ALTER is only checked; what an
// ALTER can change is the stored resolver.
bool runJavaStatement(sqlite3 *sys, const std::string &schema, const std::string &sql,
                      CatalogStatementResult *result)
{
    JavaStatement s;
    if (!parseJavaStatement(sql, &s))
        return false;
    *result = {};
    const std::string owner = s.owner.empty() ? schema : s.owner;
    // A resource can be dropped but not altered, so ALTER JAVA RESOURCE counts as an unknown type.
    const bool known =
        s.type == "JAVA SOURCE" || s.type == "JAVA CLASS" || (s.drop && s.type == "JAVA RESOURCE");
    // A DROP must end after the name. An ALTER needs one of these actions even when it has a
    // RESOLVER clause.
    const bool actionKnown = s.drop ? s.action.empty()
                                    : s.action == "COMPILE" || s.action == "RESOLVE" ||
                                          s.action == "AUTHID CURRENT_USER" || s.action == "AUTHID DEFINER";
    if (!known || !actionKnown) {
        // An unknown type is reported ahead of an unknown action: ORA-00900 for the first,
        // ORA-00922 for the second.
        const OraError e = oraError(known ? 922 : 900);
        *result = {e.code, e.text};
        return true;
    }
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(sys,
                       "SELECT 1 FROM ALL_OBJECTS WHERE OWNER = ?1 AND OBJECT_NAME = ?2 AND OBJECT_TYPE = ?3",
                       -1, &st, nullptr);
    const std::string *values[] = {&owner, &s.name, &s.type};
    // SQLite numbers parameters from 1, hence the increment before use.
    for (int i = 0; const std::string *v : values)
        sqlite3_bind_text(st, ++i, v->c_str(), -1, SQLITE_TRANSIENT);
    // `st` stays null when the prepare fails; the object then counts as not found and ORA-04043 is
    // returned.
    const bool found = st && sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    if (!found) {
        const OraError e = oraError(4043, {s.name});
        *result = {e.code, e.text};
        return true;
    }
    std::string err;
    if (s.hasResolver)
        query(sys, "INSERT OR REPLACE INTO JAVA_RESOLVERS VALUES (?, ?, ?, ?)",
              {owner, s.name, s.type, s.resolver});
    if (s.drop)
        query(sys, "DELETE FROM STORED_UNITS WHERE OWNER = ? AND NAME = ? AND TYPE = ?",
              {owner, s.name, s.type});
    // The drop is recorded before forgetDroppedJava runs, because that function finds the rows to
    // delete only through JAVA_DROPPED. runSql takes plain text without bound values, so the names
    // go in as quoted literals.
    if (s.drop && (!runSql(sys,
                           "INSERT INTO JAVA_DROPPED VALUES (" + quotedText(owner) + ", " +
                               quotedText(s.name) + ", " + quotedText(s.type) + ")",
                           &err) ||
                   !forgetDroppedJava(sys, &err))) {
        const OraError e = oraError(600, {err});
        *result = {e.code, e.text};
    }
    return true;
}

// Deletes the dictionary rows of each object listed in JAVA_DROPPED and leaves the list itself
// alone, so it can be run again if those rows come back.
bool forgetDroppedJava(sqlite3 *sys, std::string *err)
{
    return runSql(
        sys,
        "DELETE FROM ALL_OBJECTS WHERE EXISTS (SELECT 1 FROM JAVA_DROPPED D WHERE D.OWNER = "
        "ALL_OBJECTS.OWNER AND D.NAME = ALL_OBJECTS.OBJECT_NAME AND D.TYPE = ALL_OBJECTS.OBJECT_TYPE);"
        " DELETE FROM DBA_SOURCE WHERE EXISTS (SELECT 1 FROM JAVA_DROPPED D WHERE D.OWNER = "
        "DBA_SOURCE.OWNER AND D.NAME = DBA_SOURCE.NAME AND D.TYPE = DBA_SOURCE.TYPE)",
        err);
}

namespace {

// Where the source text of AS begins: after the first AS outside quotes and parentheses.
size_t javaTextStart(const std::string &sql)
{
    // Works on the raw text, not on tokens, so that the source is kept exactly as typed. An AS
    // counts only with white space on both sides: in "NAMED X AS class A" the A of NAMED is passed
    // over, the AS at 8 matches and 11 is returned, where "class" begins.
    int depth = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const size_t end = sql.find(c, i + 1);
            if (end == std::string::npos)
                return std::string::npos;
            // Jumps to the closing quote, so an AS within a quoted name is not taken for the
            // keyword. A doubled quote reads as two quoted pieces in a row, which skips the same
            // text.
            i = end;
        } else if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
        } else if (depth == 0 && (c == 'A' || c == 'a') && i + 2 < sql.size() &&
                   (sql[i + 1] == 'S' || sql[i + 1] == 's') &&
                   isspace(static_cast<unsigned char>(sql[i + 2])) && i > 0 &&
                   isspace(static_cast<unsigned char>(sql[i - 1]))) {
            return i + 3;
        }
    }
    return std::string::npos;
}

// The first class a source declares, as the server names a source given without NAMED.
std::string javaSourceClassName(const std::string &text)
{
    const std::vector<Token> t = tokenize(text);
    const std::vector<size_t> s = solid(t);
    // The comparison is case-sensitive, as Java's keywords are. "public class Hello" gives Hello,
    // without any package; a text that declares neither kind gives an empty name, which
    // storeJavaObject refuses.
    for (size_t k = 0; k + 1 < s.size(); ++k)
        if ((t[s[k]].text == "class" || t[s[k]].text == "interface") && t[s[k + 1]].kind == Token::Word)
            return t[s[k + 1]].text;
    return {};
}

} // namespace

// Reads the clauses in their fixed order. `matched` stays false until the word JAVA is reached,
// which marks the text as another kind of statement; after that, mistakes are reported in `error`.
// Nothing is stored or looked up here.
JavaCreate parseJavaCreate(const std::string &sql, const std::string &schema, int version)
{
    JavaCreate out;
    Cursor c = cursorOf(sql);
    if (!c.take("CREATE"))
        return out;
    out.orReplace = c.take("OR") && c.take("REPLACE");
    if (c.take("AND") && !c.take("RESOLVE") && !c.take("COMPILE"))
        return out;
    c.take("NOFORCE");
    if (!c.take("JAVA"))
        return out;
    out.matched = true;
    if (c.take("SOURCE"))
        out.type = "JAVA SOURCE";
    else if (c.take("CLASS"))
        out.type = "JAVA CLASS";
    else if (c.take("RESOURCE"))
        out.type = "JAVA RESOURCE";
    else {
        out.error = oraError(901);
        return out;
    }
    // The current schema is the default owner. SCHEMA is read after NAMED and writes the same
    // field, so it wins over an owner given in the name.
    out.owner = schema;
    const auto refuse = [&out](int code) {
        out.error = oraError(code);
        return out;
    };
    // NAMED is not accepted for a class, whose name comes from its bytes in storeJavaObject.
    if (out.type != "JAVA CLASS" && c.take("NAMED") && !c.name(&out.owner, &out.name))
        return refuse(903);
    if (c.take("SCHEMA")) {
        std::string ignored;
        if (!c.name(&ignored, &out.owner))
            return refuse(987);
    }
    // The AUTHID choice is checked for its spelling but not kept in the result.
    if (c.take("AUTHID") && !c.take("CURRENT_USER") && !c.take("DEFINER"))
        return refuse(922);
    if (c.take("RESOLVER")) {
        if (c.atEnd() || c.at().text != "(")
            return refuse(906);
        int depth = 0;
        for (; !c.atEnd(); ++c.k) {
            const std::string &text = c.at().text;
            depth += text == "(" ? 1 : text == ")" ? -1 : 0;
            out.resolver +=
                (out.resolver.empty() || text == ")" || c.tokens[c.s[c.k - 1]].text == "(" ? "" : " ") + text;
            if (depth == 0)
                break;
        }
        // A closed resolver leaves the cursor on its last parenthesis, so being at the end here
        // means that it never closed.
        if (c.atEnd())
            return refuse(907);
        ++c.k;
        out.hasResolver = true;
    }
    if (c.take("USING")) {
        if (c.take("BFILE") && !c.atEnd() && c.at().text == "(") {
            ++c.k;
            std::string ignored;
            if (!c.name(&ignored, &out.directory) || c.atEnd() || c.at().text != ",")
                return refuse(905);
            ++c.k;
            if (c.atEnd() || c.at().kind != Token::String)
                return refuse(905);
            out.file = literalValue(c.at());
            ++c.k;
            if (c.atEnd() || c.at().text != ")")
                return refuse(907);
            ++c.k;
            out.from = JavaCreate::Bfile;
        } else {
            if (!c.take("BLOB") && !c.take("CLOB") && !c.take("BFILE"))
                return refuse(905);
            const bool select = c.take("SELECT");
            // The 8i server read the column without SELECT; later ones want the subquery whole.
            if (!select && version >= 90000)
                return refuse(928);
            if (c.atEnd() || !isName(c.at()))
                return refuse(936);
            out.lobColumn = identifierName(c.at());
            ++c.k;
            out.lobOwner = schema;
            if (!c.take("FROM") || !c.name(&out.lobOwner, &out.lobTable))
                return refuse(923);
            out.from = JavaCreate::Lob;
        }
        // Anything left after the source clause, such as a WHERE, is refused.
        if (!c.atEnd())
            return refuse(933);
    } else if (c.take("AS")) {
        const size_t start = javaTextStart(sql);
        if (start == std::string::npos)
            return refuse(905);
        out.text = sql.substr(start);
        // The statement's closing semicolon and white space are not part of the source: "class A
        // {} ;" is kept as "class A {}".
        while (!out.text.empty() &&
               (isspace(static_cast<unsigned char>(out.text.back())) || out.text.back() == ';'))
            out.text.pop_back();
        // A class has to come as class file bytes, so it cannot be given as text.
        if (out.type == "JAVA CLASS")
            return refuse(905);
        out.from = JavaCreate::Text;
    } else {
        return refuse(905);
    }
    // A source can take its name from the class it declares and a class from its bytes, but a
    // resource has nothing to be named after.
    if (out.type == "JAVA RESOURCE" && out.name.empty())
        return refuse(905);
    return out;
}

std::string javaClassFileName(const std::string &bytes)
{
    return javaclassfile::className(bytes);
}

// Names of up to 30 characters stay as they are. A longer one becomes "/", eight hex digits, "_"
// and at most 20 characters of its last path part, which is 1 + 8 + 1 + 20 = 30 at most. The
// stored rows are keyed by the result, so a change to this scheme would no longer find objects
// stored under the old one.
std::string javaShortName(const std::string &longName)
{
    if (longName.size() <= 30)
        return longName;
    // 32-bit FNV-1a over the whole long name, so classes of the same name in different packages
    // normally get different short names. The unsigned product wraps, as the hash intends.
    uint32_t hash = 2166136261u;
    for (const unsigned char c : longName)
        hash = (hash ^ c) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", hash);
    const size_t slash = longName.rfind('/');
    const std::string last = slash == std::string::npos ? longName : longName.substr(slash + 1);
    return "/" + std::string(hex) + "_" + last.substr(0, 20);
}

// Settles the name and makes its checks before the first write, so a refused CREATE leaves the
// catalog as it was. `content` is the source text or the bytes of the class or resource; on
// success *result stays empty.
void storeJavaObject(sqlite3 *sys, const JavaCreate &create, const std::string &content,
                     const std::string &now, CatalogStatementResult *result)
{
    *result = {};
    std::string longName = create.name;
    if (create.type == "JAVA CLASS") {
        longName = javaClassFileName(content);
        if (longName.empty()) {
            const OraError e = oraError(29545, {create.lobTable.empty() ? create.file : create.lobTable});
            *result = {e.code, e.text};
            return;
        }
    } else if (longName.empty()) {
        longName = javaSourceClassName(content);
        if (longName.empty()) {
            const OraError e = oraError(905);
            *result = {e.code, e.text};
            return;
        }
    }
    const std::string shortName = javaShortName(longName);
    const bool there = exists(sys, "SELECT 1 FROM STORED_UNITS WHERE OWNER = ? AND NAME = ? AND TYPE = ?",
                              {create.owner, shortName, create.type});
    // The check uses the short name, the one that STORED_UNITS is keyed by, and includes the type:
    // a source and a class of the same name can both exist.
    if (there && !create.orReplace) {
        const OraError e = oraError(955);
        *result = {e.code, e.text};
        return;
    }
    // A source keeps its text in the dictionary; a class or resource its bytes only as the object.
    const std::string source = create.type == "JAVA SOURCE" ? content : std::string();
    // A replaced object keeps its creation time and only LAST_DDL_TIME moves to `now`. It must be
    // read before the DELETE below removes the old row.
    const std::string created =
        there ? query(sys, "SELECT CREATED FROM STORED_UNITS WHERE OWNER = ? AND NAME = ? AND TYPE = ?",
                      {create.owner, shortName, create.type})
                    .front()
              : now;
    query(sys, "DELETE FROM STORED_UNITS WHERE OWNER = ? AND NAME = ? AND TYPE = ?",
          {create.owner, shortName, create.type});
    query(
        sys,
        "INSERT INTO STORED_UNITS (OWNER, NAME, TYPE, SOURCE, CREATED, LAST_DDL_TIME) VALUES (?, ?, ?, ?, ?, ?)",
        {create.owner, shortName, create.type, source, created, now});
    // Without this, an object dropped earlier and created again would lose its dictionary rows at
    // the next forgetDroppedJava.
    query(sys, "DELETE FROM JAVA_DROPPED WHERE OWNER = ? AND NAME = ? AND TYPE = ?",
          {create.owner, shortName, create.type});
    // Recorded even when both names are equal, so a lookup in either direction finds a row for
    // each stored object.
    query(sys, "INSERT OR REPLACE INTO JAVA_LONGNAMES VALUES (?, ?)", {shortName, longName});
    if (create.hasResolver)
        query(sys, "INSERT OR REPLACE INTO JAVA_RESOLVERS VALUES (?, ?, ?, ?)",
              {create.owner, shortName, create.type, create.resolver});
    else
        query(sys, "DELETE FROM JAVA_RESOLVERS WHERE OWNER = ? AND NAME = ? AND TYPE = ?",
              {create.owner, shortName, create.type});
}

// Rebuilds the CREATE statement from the stored text. The lookup goes by short name, but the
// statement shows the long one. A name with no recorded short form is looked up as given, and the
// result is empty when the query fails or there is no such source.
std::string javaSourceDDL(sqlite3 *sys, const std::string &owner, const std::string &longName)
{
    const std::vector<std::string> shortNames =
        query(sys, "SELECT SHORT_NAME FROM JAVA_LONGNAMES WHERE LONG_NAME = ?", {longName});
    const std::string shortName = shortNames.empty() ? longName : shortNames.front();
    bool ok = false;
    const std::vector<std::string> sources =
        query(sys, "SELECT SOURCE FROM STORED_UNITS WHERE OWNER = ? AND NAME = ? AND TYPE = 'JAVA SOURCE'",
              {owner, shortName}, &ok);
    if (!ok || sources.empty())
        return {};
    return "\n  CREATE OR REPLACE AND RESOLVE NOFORCE JAVA SOURCE NAMED " + quotedIdentifier(owner) + "." +
           quotedIdentifier(longName) + " AS " + sources.front();
}

} // namespace standin
