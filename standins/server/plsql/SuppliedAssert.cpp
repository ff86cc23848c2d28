#include "standins/server/plsql/SuppliedAssert.h"

#include <cctype>

namespace plsql::assertion {

namespace {

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// One part of a name, as the dictionary spells it: a quoted part as written, an unquoted one in
// capitals; false when it is no simple SQL name (an unquoted part starts with a letter and holds
// letters, digits, _, $ and #; a quoted one holds no quote but a doubled one).
bool simpleName(const std::string &part, std::string *spelled)
{
    if (part.size() >= 2 && part.front() == '"' && part.back() == '"') {
        std::string inner;
        for (size_t i = 1; i + 1 < part.size(); ++i) {
            if (part[i] == '"') {
                if (i + 2 >= part.size() || part[i + 1] != '"')
                    return false;
                ++i;
            }
            inner += part[i];
        }
        *spelled = inner;
        return !inner.empty() && inner.size() <= 128;
    }
    if (part.empty() || part.size() > 128 || !isalpha(static_cast<unsigned char>(part[0])))
        return false;
    for (char c : part)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '#')
            return false;
    *spelled = upper(part);
    return true;
}

// The parts of a dotted name, each spelled as the dictionary does; false when one is no simple name.
bool qualifiedName(const std::string &name, std::vector<std::string> *parts)
{
    std::string part;
    bool quoted = false;
    const auto take = [&] {
        std::string spelled;
        std::string trimmed = part;
        trimmed.erase(0, trimmed.find_first_not_of(' '));
        trimmed.erase(trimmed.find_last_not_of(' ') + 1);
        if (!simpleName(trimmed, &spelled))
            return false;
        parts->push_back(spelled);
        part.clear();
        return true;
    };
    for (char c : name) {
        if (c == '"')
            quoted = !quoted;
        if (c == '.' && !quoted) {
            if (!take())
                return false;
        } else {
            part += c;
        }
    }
    return take();
}

bool found(const RunSql &runSql, const std::string &sql, const std::vector<Value> &binds)
{
    SqlResult r = runSql(sql, binds);
    return !r.error && !r.rows.empty() && !r.rows[0].empty() && asText(r.rows[0][0]) != "0";
}

} // namespace

Failure call(const std::string &member, std::vector<Value> &args, Value *result, const RunSql &runSql,
             const ObjectExists &objectExists)
{
    const Value given = args.empty() ? Value{} : args[0];
    const std::string text = asText(given);
    std::vector<std::string> parts;
    if (member == "NOOP") {
        *result = given;
    } else if (member == "ENQUOTE_LITERAL") {
        *result = Value::str("'" + text + "'");
    } else if (member == "ENQUOTE_NAME") {
        const bool capitals = args.size() < 2 || args[1].kind != Value::Bool || args[1].boolean;
        const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
        *result = Value::str(quoted ? text : "\"" + (capitals ? upper(text) : text) + "\"");
    } else if (member == "SIMPLE_SQL_NAME") {
        std::string spelled;
        std::string trimmed = text;
        trimmed.erase(0, trimmed.find_first_not_of(' '));
        trimmed.erase(trimmed.find_last_not_of(' ') + 1);
        if (!simpleName(trimmed, &spelled))
            return {44003, "ORA-44003: invalid SQL name"};
        *result = given;
    } else if (member == "QUALIFIED_SQL_NAME") {
        if (!qualifiedName(text, &parts))
            return {44004, "ORA-44004: invalid qualified SQL name"};
        *result = given;
    } else if (member == "SCHEMA_NAME") {
        if (text.empty() || !found(runSql, "SELECT COUNT(*) FROM ALL_USERS WHERE USERNAME = :1", {given}))
            return {44001, "ORA-44001: invalid schema"};
        *result = given;
    } else if (member == "SQL_OBJECT_NAME") {
        // SCHEMA.OBJECT or OBJECT, the latter as the session names it (its own, or a public synonym's).
        const bool named = qualifiedName(text, &parts) && parts.size() <= 2;
        if (!named || !objectExists(parts.size() == 2 ? parts[0] : "", parts.back()))
            return {44002, "ORA-44002: invalid object name"};
        *result = given;
    } else {
        return {6550, "PLS-00302: component '" + member + "' must be declared"};
    }
    return {};
}

} // namespace plsql::assertion
