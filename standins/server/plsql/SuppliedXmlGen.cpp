#include "standins/server/plsql/SuppliedXmlGen.h"

#include "standins/server/plsql/Lexer.h"
#include "standins/server/plsql/Runtime.h"
#include "standins/server/plsql/XmlValues.h"

#include <set>

namespace plsql {

namespace {

std::string escaped(const std::string &text)
{
    std::string s;
    for (char c : text)
        s += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return s;
}

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

Failure XmlContexts::document(Context &context, const RunSql &runSql, Value *out)
{
    std::vector<std::string> columns = context.columns;
    std::vector<std::vector<Value>> rows;
    if (!context.query.empty()) {
        // The binds in their order of appearance, each by its name.
        std::vector<Value> binds;
        for (const Token &t : tokenize(context.query))
            if (t.kind == Token::Bind) {
                auto it = context.binds.find(upper(t.text));
                if (it == context.binds.end())
                    return {1008, "ORA-01008: not all variables bound"};
                binds.push_back(it->second);
            }
        SqlResult r = runSql(context.query, binds);
        if (r.error)
            return r.error;
        columns = r.columns;
        rows = std::move(r.rows);
    } else {
        rows = std::move(context.rows);
        context.rows.clear();
    }
    std::string xml;
    size_t written = 0;
    for (size_t i = static_cast<size_t>(context.skipRows); i < rows.size(); ++i) {
        if (context.maxRows >= 0 && written >= static_cast<size_t>(context.maxRows))
            break;
        xml += " <ROW>\n";
        for (size_t c = 0; c < columns.size() && c < rows[i].size(); ++c) {
            const Value &v = rows[i][c];
            if (!v.isNull())
                xml += "  <" + columns[c] + ">" + escaped(asText(v)) + "</" + columns[c] + ">\n";
            else if (context.nulls == 1)
                xml += "  <" + columns[c] + " xsi:nil = \"true\"/>\n";
            else if (context.nulls == 2)
                xml += "  <" + columns[c] + "/>\n";
        }
        xml += " </ROW>\n";
        ++written;
    }
    context.processed = written;
    if (!written) {
        *out = {};
        return {};
    }
    const std::string rowset = context.nulls == 1
                                   ? "<ROWSET xmlns:xsi = \"http://www.w3.org/2001/XMLSchema-instance\">"
                                   : "<ROWSET>";
    *out = Value::str("<?xml version=\"1.0\"?>\n" + rowset + "\n" + xml + "</ROWSET>\n");
    return {};
}

bool XmlContexts::call(const std::string &member, std::vector<Value> &args, Value *result,
                       const RunSql &runSql, Failure *error)
{
    static const std::set<std::string> members = {"NEWCONTEXT",  "SETBINDVALUE",        "SETMAXROWS",
                                                  "SETSKIPROWS", "SETNULLHANDLING",     "GETXML",
                                                  "GETXMLTYPE",  "GETNUMROWSPROCESSED", "CLOSECONTEXT"};
    if (!members.count(member))
        return false;
    if (member == "NEWCONTEXT") {
        Context context;
        const Value query = args.empty() ? Value{} : args[0];
        if (query.kind == Value::Composite && query.composite->refCursor) {
            const std::shared_ptr<Cursor> &cursor = query.composite->cursor;
            if (!cursor || !cursor->open) {
                *error = {1001, "ORA-01001: invalid cursor"};
                return true;
            }
            context.columns = cursor->columns;
            context.rows.assign(cursor->rows.begin() + static_cast<long>(cursor->next), cursor->rows.end());
            cursor->next = cursor->rows.size();
        } else if (query.isNull()) {
            *error = {19202, "ORA-19202: Error occurred in XML processing"};
            return true;
        } else {
            context.query = asText(query);
        }
        m_contexts[m_next] = std::move(context);
        *result = Value::num(m_next++);
        return true;
    }
    double id = 0;
    auto it =
        args.empty() || toNumber(args[0], &id) ? m_contexts.end() : m_contexts.find(static_cast<int>(id));
    if (it == m_contexts.end()) {
        *error = {19202, "ORA-19202: Error occurred in XML processing"};
        return true;
    }
    Context &context = it->second;
    double n = 0;
    const bool numberGiven = args.size() > 1 && !toNumber(args[1], &n);
    if (member == "SETBINDVALUE" && args.size() > 2) {
        std::string name = asText(args[1]);
        if (!name.empty() && name[0] == ':')
            name.erase(0, 1);
        context.binds[upper(name)] = args[2];
    } else if (member == "SETMAXROWS" && numberGiven) {
        context.maxRows = n;
    } else if (member == "SETSKIPROWS" && numberGiven) {
        context.skipRows = n;
    } else if (member == "SETNULLHANDLING" && numberGiven) {
        context.nulls = static_cast<int>(n);
    } else if (member == "GETNUMROWSPROCESSED") {
        *result = Value::num(static_cast<double>(context.processed));
    } else if (member == "CLOSECONTEXT") {
        m_contexts.erase(it);
    } else if (member == "GETXML" || member == "GETXMLTYPE") {
        Value text;
        *error = document(context, runSql, &text);
        if (!*error)
            // An XMLTYPE holds the document without its XML declaration.
            *result = member == "GETXML" || text.isNull()
                          ? text
                          : xml::typeOf(text.text.substr(text.text.find('\n') + 1));
    } else {
        *error = {6550, "PLS-00306: wrong number or types of arguments in call to '" + member + "'"};
    }
    return true;
}

} // namespace plsql
