#include "standins/server/plsql/SuppliedXmlStore.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace plsql {

namespace {

// A simple SQL name in capitals, as the dictionary spells an unquoted one; empty when the text is none,
// so that nothing but a name reaches the statement.
std::string quotedName(const std::string &text)
{
    if (text.empty() || text.size() > 128 || !isalpha(static_cast<unsigned char>(text[0])))
        return {};
    std::string name;
    for (char c : text) {
        if (!isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '#')
            return {};
        name += static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

Failure invalidName()
{
    return {44003, "ORA-44003: invalid SQL name"};
}

// The document's text: an XMLTYPE's or a CLOB's.
std::string documentText(const Value &v)
{
    return v.kind == Value::Object && v.object->type == "XMLTYPE" && !v.object->attributes.empty()
               ? asText(v.object->attributes[0])
               : asText(v);
}

struct Column
{
    std::string name; // checked as a SQL name
    Value value;
};

std::string textOf(const xmlChar *s)
{
    return s ? reinterpret_cast<const char *>(s) : "";
}

} // namespace

VarPtr XmlStores::makeType(const std::string &name)
{
    if (name != "DBMS_XMLSTORE.CTXTYPE")
        return nullptr;
    auto handle = std::make_shared<Var>();
    handle->type.base = "NUMBER";
    return handle;
}

bool XmlStores::call(const std::string &member, std::vector<Value> &args, Value *result, const RunSql &runSql,
                     Failure *error)
{
    static const std::vector<std::string> members = {
        "NEWCONTEXT", "SETKEYCOLUMN", "CLEARKEYCOLUMNLIST", "SETUPDATECOLUMN", "CLEARUPDATECOLUMNLIST",
        "SETROWTAG",  "INSERTXML",    "UPDATEXML",          "DELETEXML",       "CLOSECONTEXT"};
    if (std::find(members.begin(), members.end(), member) == members.end())
        return false;
    const auto argument = [&](size_t i) { return i < args.size() ? args[i] : Value{}; };
    if (member == "NEWCONTEXT") {
        // SCHEMA.TABLE or TABLE.
        const std::string text = asText(argument(0));
        const size_t dot = text.find('.');
        const std::string table = quotedName(text.substr(0, dot));
        const std::string owner = dot == std::string::npos ? "" : table;
        const std::string name = dot == std::string::npos ? table : quotedName(text.substr(dot + 1));
        if (table.empty() || name.empty()) {
            *error = invalidName();
            return true;
        }
        const int id = m_next++;
        m_contexts[id].table = owner.empty() ? name : owner + "." + name;
        *result = Value::num(id);
        return true;
    }
    double id = 0;
    auto it = argument(0).isNull() || toNumber(argument(0), &id)
                  ? m_contexts.end()
                  : m_contexts.find(static_cast<int>(std::lround(id)));
    if (it == m_contexts.end()) {
        *error = {19303, "ORA-19303: Failure to find the context for the given handle"};
        return true;
    }
    Context &context = it->second;
    if (member == "CLOSECONTEXT") {
        m_contexts.erase(it);
    } else if (member == "CLEARKEYCOLUMNLIST") {
        context.keys.clear();
    } else if (member == "CLEARUPDATECOLUMNLIST") {
        context.updates.clear();
    } else if (member == "SETROWTAG") {
        context.rowTag = asText(argument(1));
    } else if (member == "SETKEYCOLUMN" || member == "SETUPDATECOLUMN") {
        const std::string column = quotedName(asText(argument(1)));
        if (column.empty())
            *error = invalidName();
        else
            (member == "SETKEYCOLUMN" ? context.keys : context.updates).push_back(column);
    } else {
        *error = write(context, member, argument(1), runSql, result);
    }
    return true;
}

Failure XmlStores::write(Context &context, const std::string &member, const Value &document,
                         const RunSql &runSql, Value *result)
{
    const std::string text = documentText(document);
    xmlDoc *doc =
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS);
    if (!doc)
        return {31011, "ORA-31011: XML parsing failed"};
    // The rows: the root's ROW children, or the root itself when it is the one row.
    std::vector<std::vector<Column>> rows;
    std::vector<xmlNode *> rowNodes;
    xmlNode *root = xmlDocGetRootElement(doc);
    if (root && textOf(root->name) == context.rowTag)
        rowNodes.push_back(root);
    else if (root)
        for (xmlNode *n = root->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE && textOf(n->name) == context.rowTag)
                rowNodes.push_back(n);
    Failure failure;
    for (xmlNode *row : rowNodes) {
        std::vector<Column> columns;
        for (xmlNode *n = row->children; n && !failure; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            const std::string name = quotedName(textOf(n->name));
            if (name.empty())
                failure = {904, "ORA-00904: \"" + textOf(n->name) + "\": invalid identifier"};
            xmlChar *content = xmlNodeGetContent(n);
            columns.push_back({name, Value::str(textOf(content))});
            xmlFree(content);
        }
        rows.push_back(std::move(columns));
    }
    xmlFreeDoc(doc);
    if (failure)
        return failure;
    const auto listed = [](const std::vector<std::string> &names, const std::string &name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    double touched = 0;
    for (const std::vector<Column> &row : rows) {
        // INSERTXML writes the row's columns (the update columns when set); UPDATEXML sets the
        // non-key ones (the same) where the key columns match; DELETEXML removes where they match, all
        // of the row's columns when no key is set.
        std::vector<const Column *> keys, values;
        for (const Column &c : row) {
            const bool written = context.updates.empty() || listed(context.updates, c.name);
            if (member == "INSERTXML") {
                if (written)
                    values.push_back(&c);
            } else if (context.keys.empty() ? member == "DELETEXML" : listed(context.keys, c.name)) {
                keys.push_back(&c);
            } else if (member == "UPDATEXML" && written) {
                values.push_back(&c);
            }
        }
        if (member == "UPDATEXML" && context.keys.empty())
            return {19362, "ORA-19362: Key columns are not specified for the update"};
        std::vector<Value> binds;
        const auto bound = [&](const Column *c) {
            binds.push_back(c->value);
            return ":" + std::to_string(binds.size());
        };
        const auto joined = [&](const std::vector<const Column *> &columns, const char *between, bool named) {
            std::string out;
            for (const Column *c : columns)
                out += (out.empty() ? "" : between) + (named ? c->name + " = " : "") + bound(c);
            return out;
        };
        std::string sql;
        if (member == "INSERTXML") {
            if (values.empty())
                continue;
            std::string names;
            for (const Column *c : values)
                names += (names.empty() ? "" : ", ") + c->name;
            sql = "INSERT INTO " + context.table + " (" + names + ") VALUES (" + joined(values, ", ", false) +
                  ")";
        } else if (keys.empty() || (member == "UPDATEXML" && values.empty())) {
            continue;
        } else if (member == "UPDATEXML") {
            const std::string assignments = joined(values, ", ", true);
            sql = "UPDATE " + context.table + " SET " + assignments + " WHERE " + joined(keys, " AND ", true);
        } else {
            sql = "DELETE FROM " + context.table + " WHERE " + joined(keys, " AND ", true);
        }
        SqlResult r = runSql(sql, binds);
        if (r.error)
            return r.error;
        touched += static_cast<double>(r.changed);
    }
    *result = Value::num(touched);
    return {};
}

} // namespace plsql
