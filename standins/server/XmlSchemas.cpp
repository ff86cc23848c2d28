#include "standins/server/XmlSchemas.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/Dictionary.h"
#include "standins/server/DictionaryViews.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/RewriterTokens.h"
#include "standins/wire/OraErrors.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <functional>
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
        if (name == "ALL_XML_SCHEMAS" || name == "DBA_XML_SCHEMAS" || name == "USER_XML_SCHEMAS" ||
            name == "DBMS_XMLSCHEMA")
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

namespace {

// The option constants of the package by the names the block gives them.
const struct
{
    const char *name;
    int value;
} kRegisterOptions[] = {
    {"REGISTER_NODOCID", 1}, {"REGISTER_BINARYXML", 2}, {"REGISTER_NT_AS_IOT", 4}, {"REGISTER_AUTO_OOL", 8}};

const char *const kBitorDeclaration[] = {"FUNCTION", "BITOR", "(",      "A",      "NUMBER", ",",     "B",
                                         "NUMBER",   ")",     "RETURN", "NUMBER", "IS",     "BEGIN", "RETURN",
                                         "A",        "+",     "B",      "-",      "BITAND", "(",     "A",
                                         ",",        "B",     ")",      ";",      "END",    ";"};

const char *const kRegisterPositions[] = {"SCHEMAURL", "SCHEMADOC", "LOCAL", "GENTYPES",        "GENBEAN",
                                          "GENTABLES", "FORCE",     "OWNER", "ENABLEHIERARCHY", "OPTIONS"};

OraError plsqlCallError(const std::string &message)
{
    return oraError(6550, {"1", "7", message});
}

// An options expression: a constant of the package, or BITOR of two when the block declares it.
bool registerOptionsValue(const std::vector<Token> &t, const std::vector<size_t> &s, size_t &k, size_t end,
                          bool declaresBitor, int *value, OraError *error)
{
    if (k + 2 < end && isWord(t[s[k]], "XDB") && t[s[k + 1]].text == "." &&
        isWord(t[s[k + 2]], "DBMS_XMLSCHEMA") && k + 4 < end + 1 && t[s[k + 3]].text == ".") {
        const std::string name = upperCase(t[s[k + 4]].text);
        for (const auto &option : kRegisterOptions)
            if (name == option.name) {
                *value = option.value;
                k += 5;
                return true;
            }
        *error = plsqlCallError("PLS-00302: component '" + name + "' must be declared");
        return false;
    }
    if (k < end && isWord(t[s[k]], "BITOR")) {
        if (!declaresBitor) {
            *error = plsqlCallError("PLS-00201: identifier 'BITOR' must be declared");
            return false;
        }
        int a = 0, b = 0;
        if (k + 1 >= end || t[s[k + 1]].text != "(")
            return false;
        k += 2;
        if (!registerOptionsValue(t, s, k, end, declaresBitor, &a, error) || k >= end || t[s[k]].text != ",")
            return false;
        ++k;
        if (!registerOptionsValue(t, s, k, end, declaresBitor, &b, error) || k >= end || t[s[k]].text != ")")
            return false;
        ++k;
        *value = a | b;
        return true;
    }
    return false;
}

} // namespace

XmlSchemaRegistration parseRegisterSchema(const std::string &sql, const std::string &schema,
                                          const std::vector<std::string> &binds, int version)
{
    XmlSchemaRegistration out;
    if (version < kFirstRelease)
        return out;
    const std::vector<Token> t = tokenize(sql);
    std::vector<size_t> s = solid(t);
    while (!s.empty() && t[s.back()].text == ";")
        s.pop_back();
    size_t k = 0;
    bool declaresBitor = false;
    if (!s.empty() && isWord(t[s[0]], "DECLARE")) {
        k = 1;
        for (const char *word : kBitorDeclaration) {
            if (k >= s.size() || upperCase(t[s[k]].text) != word)
                return out;
            ++k;
        }
        declaresBitor = true;
    }
    // BEGIN XDB . DBMS_XMLSCHEMA . REGISTERSCHEMA ( ... ) ; END
    if (k + 7 > s.size() || !isWord(t[s[k]], "BEGIN") || !isWord(t[s[k + 1]], "XDB") ||
        t[s[k + 2]].text != "." || !isWord(t[s[k + 3]], "DBMS_XMLSCHEMA") || t[s[k + 4]].text != "." ||
        !isWord(t[s[k + 5]], "REGISTERSCHEMA") || t[s[k + 6]].text != "(" || !isWord(t[s.back()], "END") ||
        t[s[s.size() - 2]].text != ";" || t[s[s.size() - 3]].text != ")")
        return out;
    out.matched = true;
    out.owner = schema;
    const size_t end = s.size() - 3;
    k += 7;
    bool urlGiven = false, documentGiven = false;
    size_t namedBinds = 0;
    for (size_t position = 0; k < end; ++position) {
        std::string name;
        if (k + 1 < end && t[s[k + 1]].text == "=" && k + 2 < end && t[s[k + 2]].text == ">") {
            name = upperCase(t[s[k]].text);
            k += 3;
        } else if (k + 1 < end && t[s[k + 1]].text == "=>") {
            name = upperCase(t[s[k]].text);
            k += 2;
        } else if (position < std::size(kRegisterPositions)) {
            name = kRegisterPositions[position];
        }
        const bool late = name == "ENABLEHIERARCHY" || name == "OPTIONS";
        if (name.empty() || (late && version < 102000)) {
            out.error =
                plsqlCallError("PLS-00306: wrong number or types of arguments in call to 'REGISTERSCHEMA'");
            return out;
        }
        const Token &value = t[s[k]];
        std::string text;
        if (value.kind == Token::String) {
            text = literalValue(value);
        } else if (value.kind == Token::Bind) {
            const std::string digits = value.text.substr(1);
            // :1, :2 ... by number; a named bind by its place among the binds.
            const bool numbered = !digits.empty() && digits.size() < 6 &&
                                  digits.find_first_not_of("0123456789") == std::string::npos;
            const size_t index = numbered ? std::stoul(digits) : ++namedBinds;
            if (index < 1 || index > binds.size()) {
                out.error = oraError(1008);
                return out;
            }
            text = binds[index - 1];
        }
        const bool truth = isWord(value, "TRUE");
        const bool boolean = truth || isWord(value, "FALSE");
        if (name == "SCHEMAURL" || name == "SCHEMADOC" || name == "OWNER") {
            if (value.kind != Token::String && value.kind != Token::Bind) {
                out.error = plsqlCallError(
                    "PLS-00306: wrong number or types of arguments in call to 'REGISTERSCHEMA'");
                return out;
            }
            (name == "SCHEMAURL" ? out.url : name == "SCHEMADOC" ? out.document : out.owner) = text;
            urlGiven = urlGiven || name == "SCHEMAURL";
            documentGiven = documentGiven || name == "SCHEMADOC";
            ++k;
        } else if (name == "LOCAL" || name == "GENTYPES" || name == "GENBEAN" || name == "GENTABLES" ||
                   name == "FORCE") {
            if (!boolean) {
                out.error = plsqlCallError(
                    "PLS-00306: wrong number or types of arguments in call to 'REGISTERSCHEMA'");
                return out;
            }
            (name == "LOCAL"       ? out.local
             : name == "GENTYPES"  ? out.genTypes
             : name == "GENBEAN"   ? out.genBean
             : name == "GENTABLES" ? out.genTables
                                   : out.force) = truth;
            ++k;
        } else if (name == "ENABLEHIERARCHY") {
            if (k + 4 >= end || !isWord(t[s[k]], "XDB") || !isWord(t[s[k + 2]], "DBMS_XMLSCHEMA")) {
                out.error = plsqlCallError(
                    "PLS-00306: wrong number or types of arguments in call to 'REGISTERSCHEMA'");
                return out;
            }
            const std::string item = upperCase(t[s[k + 4]].text);
            if (item != "ENABLE_HIERARCHY_NONE" && item != "ENABLE_HIERARCHY_CONTENTS" &&
                item != "ENABLE_HIERARCHY_RESMETADATA") {
                out.error = plsqlCallError("PLS-00302: component '" + item + "' must be declared");
                return out;
            }
            out.hierarchy = item.substr(std::string("ENABLE_HIERARCHY_").size());
            k += 5;
        } else if (name == "OPTIONS") {
            int options = 0;
            if (!registerOptionsValue(t, s, k, end, declaresBitor, &options, &out.error)) {
                if (!out.error.code)
                    out.error = plsqlCallError(
                        "PLS-00306: wrong number or types of arguments in call to 'REGISTERSCHEMA'");
                return out;
            }
            out.binary = (options & 2) != 0;
        } else {
            out.error =
                plsqlCallError("PLS-00306: wrong number or types of arguments in call to 'REGISTERSCHEMA'");
            return out;
        }
        if (k < end && t[s[k]].text != ",") {
            out.error = plsqlCallError("PLS-00103: Encountered the symbol \"" + t[s[k]].text + "\"");
            return out;
        }
        if (k < end)
            ++k;
    }
    if (!urlGiven || !documentGiven)
        out.error =
            plsqlCallError("PLS-00306: wrong number or types of arguments in call to 'REGISTERSCHEMA'");
    return out;
}

void registerXmlSchema(sqlite3 *sys, const XmlSchemaRegistration &r, int version,
                       CatalogStatementResult *result)
{
    *result = {};
    xmlDocPtr document =
        xmlReadMemory(r.document.data(), static_cast<int>(r.document.size()), r.url.c_str(), nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
    if (!document) {
        const xmlError *parse = xmlGetLastError();
        std::string detail = parse && parse->message ? parse->message : "";
        while (!detail.empty() && detail.back() == '\n')
            detail.pop_back();
        const OraError e = oraError(31011);
        *result = {e.code, e.text + "\nLPX-00210: " + detail};
        return;
    }
    const xmlNode *root = xmlDocGetRootElement(document);
    const bool schemaRoot =
        root && root->ns && root->ns->href &&
        std::string(reinterpret_cast<const char *>(root->name)) == "schema" &&
        std::string(reinterpret_cast<const char *>(root->ns->href)) == "http://www.w3.org/2001/XMLSchema";
    xmlFreeDoc(document);
    if (!schemaRoot) {
        fail(result, 31000, r.url);
        return;
    }
    const std::string local = r.local ? "YES" : "NO";
    if (exists(sys, "SELECT 1 FROM ALL_XML_SCHEMAS WHERE OWNER = ?1 AND SCHEMA_URL = ?2 AND LOCAL = ?3",
               {r.owner, r.url, local})) {
        fail(result, 31085, r.url);
        return;
    }
    change(sys, "DELETE FROM XML_SCHEMAS_DELETED WHERE OWNER = ?1 AND SCHEMA_URL = ?2 AND LOCAL = ?3",
           {r.owner, r.url, local});
    const size_t scheme = r.url.find("://");
    const std::string path = scheme == std::string::npos ? r.url : r.url.substr(scheme + 3);
    std::vector<std::string> values = {
        r.owner,
        r.url,
        local,
        r.document,
        "XD" + std::to_string(std::hash<std::string>{}(r.owner + r.url) % 100000),
        "http://xmlns.oracle.com/xdb/schemas/" + r.owner + (r.local ? "/" : "/PUBLIC/") + path};
    std::string columns = "OWNER, SCHEMA_URL, LOCAL, SCHEMA, INT_OBJNAME, QUAL_SCHEMA_URL";
    std::string places = "?1, ?2, ?3, ?4, ?5, ?6";
    if (version >= 102000) {
        columns += ", HIER_TYPE";
        values.push_back(r.hierarchy);
        places += ", ?" + std::to_string(values.size());
    }
    if (version >= 110000) {
        columns += ", BINARY, SCHEMA_ID, HIDDEN";
        values.push_back(r.binary ? "YES" : "NO");
        places += ", ?" + std::to_string(values.size()) + ", randomblob(16), 'NO'";
    }
    if (change(sys, ("INSERT INTO ALL_XML_SCHEMAS (" + columns + ") VALUES (" + places + ")").c_str(),
               values) != 1)
        fail(result, 600, sqlite3_errmsg(sys));
}

std::string xmlSchemaDDL(sqlite3 *sys, const std::string &owner, const std::string &url)
{
    bool ok = false;
    const std::vector<std::string> rows =
        query(sys,
              "SELECT LOCAL || '|' || SCHEMA FROM ALL_XML_SCHEMAS WHERE OWNER = ?1 AND SCHEMA_URL = ?2 "
              "ORDER BY LOCAL DESC",
              {owner, url}, &ok);
    if (!ok || rows.empty())
        return {};
    const size_t bar = rows.front().find('|');
    const bool local = rows.front().compare(0, bar, "YES") == 0;
    return "\n  BEGIN\n  XDB.DBMS_XMLSCHEMA.REGISTERSCHEMA(schemaurl => " + stringLiteral(url) +
           ", schemadoc => " + stringLiteral(rows.front().substr(bar + 1)) + ", local => " +
           (local ? "TRUE" : "FALSE") + ", owner => " + stringLiteral(owner) + ");\n  END;";
}

} // namespace standin
