#include "standins/server/JavaObjects.h"

#include "standins/server/Dictionary.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/RewriterTokens.h"
#include "standins/wire/OraErrors.h"

#include <vector>

namespace standin {

namespace {

struct JavaStatement
{
    bool drop = false;
    std::string type, owner, name, action;
};

// ALTER JAVA SOURCE|CLASS name ... / DROP JAVA SOURCE|CLASS|RESOURCE name; false for others.
bool parseJavaStatement(const std::string &sql, JavaStatement *out)
{
    const std::vector<Token> t = tokenize(sql);
    std::vector<size_t> s = solid(t);
    while (!s.empty() && t[s.back()].text == ";")
        s.pop_back();
    if (s.size() < 4 || !isWord(t[s[1]], "JAVA") || !(isWord(t[s[0]], "ALTER") || isWord(t[s[0]], "DROP")))
        return false;
    out->drop = isWord(t[s[0]], "DROP");
    out->type = "JAVA " + upperCase(t[s[2]].text);
    size_t at = 3;
    if (at + 2 < s.size() && t[s[at + 1]].text == ".") {
        out->owner = identifierName(t[s[at]]);
        at += 2;
    }
    out->name = identifierName(t[s[at++]]);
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

std::string rewriteJavaCalls(const std::string &sql)
{
    if (upperCase(sql).find("DBMS_JAVA") == std::string::npos)
        return sql;
    const std::vector<Token> t = tokenize(sql);
    std::string out;
    for (size_t k = 0; k < t.size(); ++k) {
        std::vector<std::string> args;
        size_t close = 0;
        const bool call = isWord(t[k], "DBMS_JAVA") && k + 3 < t.size() && t[k + 1].text == "." &&
                          t[k + 3].text == "(" && callArguments(t, k + 3, &args, &close);
        if (call && isWord(t[k + 2], "LONGNAME") && args.size() == 1) {
            out += "(SELECT COALESCE((SELECT LONG_NAME FROM \"SYS\".JAVA_LONGNAMES WHERE SHORT_NAME = (" +
                   args[0] + ")), (" + args[0] + ")))";
            k = close;
        } else if (call && isWord(t[k + 2], "RESOLVER") && args.size() == 3) {
            out += "(SELECT RESOLVER FROM \"SYS\".JAVA_RESOLVERS WHERE NAME = (" + args[0] +
                   ") AND OWNER = (" + args[1] + ") AND TYPE = (" + args[2] + "))";
            k = close;
        } else {
            out += t[k].text;
        }
    }
    return out;
}

bool isJavaStatement(const std::string &sql)
{
    JavaStatement statement;
    return parseJavaStatement(sql, &statement);
}

bool runJavaStatement(sqlite3 *sys, const std::string &schema, const std::string &sql,
                      CatalogStatementResult *result)
{
    JavaStatement s;
    if (!parseJavaStatement(sql, &s))
        return false;
    *result = {};
    const std::string owner = s.owner.empty() ? schema : s.owner;
    const bool known =
        s.type == "JAVA SOURCE" || s.type == "JAVA CLASS" || (s.drop && s.type == "JAVA RESOURCE");
    const bool actionKnown = s.drop ? s.action.empty()
                                    : s.action == "COMPILE" || s.action == "RESOLVE" ||
                                          s.action == "AUTHID CURRENT_USER" || s.action == "AUTHID DEFINER";
    if (!known || !actionKnown) {
        const OraError e = oraError(known ? 922 : 900);
        *result = {e.code, e.text};
        return true;
    }
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(sys,
                       "SELECT 1 FROM ALL_OBJECTS WHERE OWNER = ?1 AND OBJECT_NAME = ?2 AND OBJECT_TYPE = ?3",
                       -1, &st, nullptr);
    const std::string *values[] = {&owner, &s.name, &s.type};
    for (int i = 0; const std::string *v : values)
        sqlite3_bind_text(st, ++i, v->c_str(), -1, SQLITE_TRANSIENT);
    const bool found = st && sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    if (!found) {
        const OraError e = oraError(4043, {s.name});
        *result = {e.code, e.text};
        return true;
    }
    std::string err;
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

bool forgetDroppedJava(sqlite3 *sys, std::string *err)
{
    return runSql(
        sys,
        "DELETE FROM ALL_OBJECTS WHERE EXISTS (SELECT 1 FROM JAVA_DROPPED D WHERE D.OWNER = "
        "ALL_OBJECTS.OWNER AND D.NAME = ALL_OBJECTS.OBJECT_NAME AND D.TYPE = ALL_OBJECTS.OBJECT_TYPE);"
        " DELETE FROM ALL_SOURCE WHERE EXISTS (SELECT 1 FROM JAVA_DROPPED D WHERE D.OWNER = "
        "ALL_SOURCE.OWNER AND D.NAME = ALL_SOURCE.NAME AND D.TYPE = ALL_SOURCE.TYPE)",
        err);
}

} // namespace standin
