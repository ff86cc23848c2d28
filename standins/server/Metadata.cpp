#include "standins/server/Metadata.h"

#include "standins/server/RewriterTokens.h"
#include "standins/wire/OraErrors.h"

namespace standin {

bool rewriteMetadataCall(const std::string &oracleSql, const std::string &currentSchema,
                         const CreateTextLookup &lookup, Rewritten *r)
{
    const std::vector<Token> t = tokenize(oracleSql);
    const std::vector<size_t> s = solid(t);
    auto at = [&](size_t k) -> const Token & { return t[s[k]]; };
    // SELECT DBMS_METADATA . GET_DDL ( 'T' , 'N' [, 'O'] ) [AS] DDL FROM DUAL
    if (s.size() < 12 || upperCase(at(0).text) != "SELECT" || upperCase(at(1).text) != "DBMS_METADATA" ||
        at(2).text != "." ||
        (upperCase(at(3).text) != "GET_DDL" && upperCase(at(3).text) != "GET_DEPENDENT_DDL") ||
        at(4).text != "(")
        return false;
    const bool dependent = upperCase(at(3).text) == "GET_DEPENDENT_DDL";
    std::vector<std::string> arguments;
    size_t k = 5;
    for (; k < s.size() && at(k).text != ")"; ++k) {
        if (at(k).text == ",")
            continue;
        if (at(k).kind != Token::String)
            return false;
        arguments.push_back(literalValue(at(k)));
    }
    // The column alias with or without AS.
    const size_t alias = k + 1 < s.size() && upperCase(at(k + 1).text) == "AS" ? k + 2 : k + 1;
    if (arguments.size() < 2 || arguments.size() > 3 || alias + 3 > s.size() ||
        upperCase(at(alias + 1).text) != "FROM" || upperCase(at(alias + 2).text) != "DUAL")
        return false;
    const std::string &type = arguments[0], &name = arguments[1];
    const std::string owner = arguments.size() == 3 ? arguments[2] : currentSchema;
    // Of the dependent objects the stand-in keeps only materialized view logs (on their master).
    const std::string kind = dependent              ? (type == "MATERIALIZED_VIEW_LOG" ? "mview_log" : "")
                             : type == "TABLE"      ? "table"
                             : type == "INDEX"      ? "index"
                             : type == "SEQUENCE"   ? "sequence"
                             : type == "SYNONYM"    ? "synonym"
                             : type == "DB_LINK"    ? "db_link"
                             : type == "TABLESPACE" ? "tablespace"
                             : type == "DIRECTORY"  ? "directory"
                             : type == "VIEW"       ? "view_ddl"
                             : type == "MATERIALIZED_VIEW" ? "mview"
                             : type == "PROCEDURE"         ? "procedure"
                             : type == "FUNCTION"          ? "function"
                             : type == "PACKAGE"           ? "package"
                             : type == "TYPE"              ? "type"
                             : type == "TRIGGER"           ? "trigger"
                             : type == "JAVA_SOURCE"       ? "java_source"
                             : type == "XMLSCHEMA"         ? "xmlschema"
                                                           : "";
    const std::string text = kind.empty() ? std::string() : lookup(owner, kind, name);
    if (text.empty()) {
        r->kind = Rewritten::Error;
        const standin::OraError error =
            dependent ? standin::oraError(31608, {type}) : standin::oraError(31603, {name, type, owner});
        r->errorCode = error.code;
        r->errorText = error.text;
        return true;
    }
    r->kind = Rewritten::Sql;
    r->query = true;
    r->sql = "SELECT " + stringLiteral(text) + " AS " + at(alias).text;
    return true;
}

} // namespace standin
