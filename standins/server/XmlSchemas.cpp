#include "standins/server/XmlSchemas.h"

#include "standins/server/Dictionary.h"
#include "standins/server/DictionaryViews.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/RewriterTokens.h"
#include "standins/wire/OraErrors.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace standin {

namespace {

constexpr int kFirstRelease = 92000;

const ViewColumn kXmlSchemaColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},         {"SCHEMA_URL", "VARCHAR2(700)", 0},
    {"LOCAL", "VARCHAR2(3)", 0},           {"SCHEMA", "CLOB", 0},
    {"INT_OBJNAME", "VARCHAR2(4000)", 0},  {"QUAL_SCHEMA_URL", "VARCHAR2(767)", 0},
    {"HIER_TYPE", "VARCHAR2(11)", 102000}, {"BINARY", "VARCHAR2(3)", 110000},
    {"SCHEMA_ID", "RAW(16)", 110000},      {"HIDDEN", "VARCHAR2(3)", 110000},
};
const DictionaryView kXmlSchemas = {"XML_SCHEMAS", kXmlSchemaColumns, std::size(kXmlSchemaColumns), false,
                                    kFirstRelease};

void fail(CatalogStatementResult *result, int code, const std::string &detail)
{
    const OraError e = oraError(code, {detail});
    *result = {e.code, e.text};
}

// Runs a statement with text parameters; answers the number of changed rows, -1 on a failure.
int change(sqlite3 *sys, const char *sql, const std::vector<std::string> &texts)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(sys, sql, -1, &st, nullptr) != SQLITE_OK)
        return -1;
    for (size_t i = 0; i < texts.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), texts[i].c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? sqlite3_changes(sys) : -1;
}

} // namespace

bool createXmlSchemaCatalog(sqlite3 *sys, int version, std::string *err)
{
    if (!createDictionaryView(sys, kXmlSchemas, version, err) ||
        !runSql(sys, "DROP TABLE IF EXISTS XML_SCHEMAS_DELETED", err))
        return false;
    if (!viewExists(kXmlSchemas, version))
        return true;
    return runSql(sys,
                  "CREATE UNIQUE INDEX ALL_XML_SCHEMAS_KEY ON ALL_XML_SCHEMAS (OWNER, SCHEMA_URL, LOCAL);"
                  " CREATE TABLE XML_SCHEMAS_DELETED (OWNER VARCHAR2(128), SCHEMA_URL VARCHAR2(700), LOCAL "
                  "VARCHAR2(3))",
                  err);
}

bool namesXmlSchemas(const std::string &sql)
{
    for (const Token &token : tokenize(sql)) {
        if (token.kind != Token::Word && token.kind != Token::Quoted)
            continue;
        const std::string name = identifierName(token);
        if (name == "ALL_XML_SCHEMAS" || name == "DBA_XML_SCHEMAS" || name == "DBMS_XMLSCHEMA")
            return true;
    }
    return false;
}

std::string rewriteXmlTypeCalls(const std::string &sql)
{
    if (upperCase(sql).find("GETCLOBVAL") == std::string::npos)
        return sql;
    const std::vector<Token> t = tokenize(sql);
    std::string out;
    for (size_t k = 0; k < t.size(); ++k) {
        if (t[k].text == "." && k + 3 < t.size() && isWord(t[k + 1], "GETCLOBVAL") && t[k + 2].text == "(" &&
            t[k + 3].text == ")") {
            k += 3;
            continue;
        }
        out += t[k].text;
    }
    return out;
}

bool runXmlSchemaStatement(sqlite3 *sys, const std::string &schema, const std::string &sql, int version,
                           CatalogStatementResult *result)
{
    if (version < kFirstRelease)
        return false;
    const std::vector<Token> t = tokenize(sql);
    std::vector<size_t> s = solid(t);
    while (!s.empty() && t[s.back()].text == ";")
        s.pop_back();
    // BEGIN XDB . DBMS_XMLSCHEMA . PROC ( ... ) ; END
    if (s.size() < 10 || !isWord(t[s[0]], "BEGIN") || !isWord(t[s[1]], "XDB") || t[s[2]].text != "." ||
        !isWord(t[s[3]], "DBMS_XMLSCHEMA") || t[s[4]].text != "." || t[s[6]].text != "(" ||
        !isWord(t[s.back()], "END") || t[s[s.size() - 2]].text != ";" || t[s[s.size() - 3]].text != ")")
        return false;
    const std::string procedure = upperCase(t[s[5]].text);
    // One text argument, by position or as name => value.
    std::string argument;
    size_t strings = 0;
    for (size_t k = 7; k + 3 < s.size(); ++k)
        if (t[s[k]].kind == Token::String) {
            argument = literalValue(t[s[k]]);
            ++strings;
        }
    if (strings != 1)
        return false;
    *result = {};
    // Deleting and purging put the row on the deleted list; compiling only needs it.
    const struct
    {
        const char *procedure, *sql;
    } actions[] = {
        {"PURGESCHEMA",
         "INSERT INTO XML_SCHEMAS_DELETED SELECT OWNER, SCHEMA_URL, LOCAL FROM ALL_XML_SCHEMAS "
         "WHERE OWNER = ?1 AND upper(hex(SCHEMA_ID)) = upper(?2)"},
        {"DELETESCHEMA",
         "INSERT INTO XML_SCHEMAS_DELETED SELECT OWNER, SCHEMA_URL, LOCAL FROM ALL_XML_SCHEMAS "
         "WHERE OWNER = ?1 AND SCHEMA_URL = ?2"},
        {"COMPILESCHEMA", "UPDATE ALL_XML_SCHEMAS SET OWNER = OWNER WHERE OWNER = ?1 AND SCHEMA_URL = ?2"},
    };
    const auto action = std::find_if(std::begin(actions), std::end(actions),
                                     [&](const auto &a) { return procedure == a.procedure; });
    if (action == std::end(actions))
        return false;
    if (change(sys, action->sql, {schema, argument}) < 1)
        fail(result, 31000, argument);
    std::string err;
    if (!result->code && !forgetDeletedXmlSchemas(sys, version, &err))
        fail(result, 600, err);
    return true;
}

bool forgetDeletedXmlSchemas(sqlite3 *sys, int version, std::string *err)
{
    return !viewExists(kXmlSchemas, version) ||
           runSql(
               sys,
               "DELETE FROM ALL_XML_SCHEMAS WHERE EXISTS (SELECT 1 FROM XML_SCHEMAS_DELETED D WHERE D.OWNER = "
               "ALL_XML_SCHEMAS.OWNER AND D.SCHEMA_URL = ALL_XML_SCHEMAS.SCHEMA_URL AND D.LOCAL = "
               "ALL_XML_SCHEMAS.LOCAL)",
               err);
}

} // namespace standin
