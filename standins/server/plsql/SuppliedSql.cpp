#include "standins/server/plsql/SuppliedSql.h"

#include "standins/server/plsql/Ast.h"
#include "standins/server/plsql/Lexer.h"

#include <algorithm>
#include <cctype>

namespace plsql {

namespace {

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

VarPtr scalar(const char *base, int length = 0)
{
    auto v = std::make_shared<Var>();
    v->type.base = base;
    v->type.length = length;
    return v;
}

VarPtr tableOf(VarPtr element)
{
    auto table = std::make_shared<Var>();
    table->shape = Var::Table;
    table->element = std::move(element);
    return table;
}

// DESC_REC's fields in their declared order.
const std::vector<std::pair<const char *, const char *>> &describedFields()
{
    static const std::vector<std::pair<const char *, const char *>> fields = {
        {"COL_TYPE", "BINARY_INTEGER"},
        {"COL_MAX_LEN", "BINARY_INTEGER"},
        {"COL_NAME", "VARCHAR2"},
        {"COL_NAME_LEN", "BINARY_INTEGER"},
        {"COL_SCHEMA_NAME", "VARCHAR2"},
        {"COL_SCHEMA_NAME_LEN", "BINARY_INTEGER"},
        {"COL_PRECISION", "BINARY_INTEGER"},
        {"COL_SCALE", "BINARY_INTEGER"},
        {"COL_CHARSETID", "BINARY_INTEGER"},
        {"COL_CHARSETFORM", "BINARY_INTEGER"},
        {"COL_NULL_OK", "BOOLEAN"}};
    return fields;
}

// DESC_REC, or DESC_REC2 (wide), whose names are up to 32767 characters.
VarPtr describedRecord(bool wide = false)
{
    auto record = std::make_shared<Var>();
    record->shape = Var::Record;
    for (const auto &[name, type] : describedFields()) {
        record->fieldOrder.push_back(name);
        record->fields[name] = scalar(type, std::string(type) == "VARCHAR2" ? (wide ? 32767 : 32) : 0);
    }
    return record;
}

Value composite(const VarPtr &v)
{
    Value out;
    out.kind = Value::Composite;
    out.composite = v;
    return out;
}

} // namespace

VarPtr SqlCursors::makeType(const std::string &name)
{
    if (name == "DBMS_SQL.DESC_REC")
        return describedRecord();
    if (name == "DBMS_SQL.DESC_TAB")
        return tableOf(describedRecord());
    if (name == "DBMS_SQL.DESC_REC2")
        return describedRecord(true);
    if (name == "DBMS_SQL.DESC_TAB2")
        return tableOf(describedRecord(true));
    if (name == "DBMS_SQL.DATE_TABLE")
        return tableOf(scalar("DATE"));
    if (name == "DBMS_SQL.NUMBER_TABLE")
        return tableOf(scalar("NUMBER"));
    if (name == "DBMS_SQL.VARCHAR2_TABLE")
        return tableOf(scalar("VARCHAR2", 2000));
    return nullptr;
}

SqlCursors::Cursor *SqlCursors::cursorOf(const Value &id, Failure *error)
{
    auto it = id.kind == Value::Number ? m_cursors.find(static_cast<int>(id.number)) : m_cursors.end();
    if (it != m_cursors.end())
        return &it->second;
    *error = {1001, "ORA-01001: invalid cursor"};
    return nullptr;
}

// The statement with its binds in their order of appearance, each by its name.
Failure SqlCursors::run(Cursor &cursor, const RunSql &runSql, Value *result)
{
    std::vector<Value> binds;
    for (const Token &t : tokenize(cursor.statement))
        if (t.kind == Token::Bind) {
            auto it = cursor.binds.find(upper(t.text));
            if (it == cursor.binds.end())
                return {1008, "ORA-01008: not all variables bound"};
            binds.push_back(it->second);
        }
    SqlResult r = runSql(cursor.statement, binds);
    if (r.error)
        return r.error;
    cursor.executed = true;
    cursor.columns = r.columns;
    cursor.rows = std::move(r.rows);
    cursor.next = 0;
    cursor.positioned = false;
    *result = Value::num(cursor.query ? 0 : static_cast<double>(r.changed));
    return {};
}

bool SqlCursors::call(const std::string &member, std::vector<Value> &args, Value *result,
                      const RunSql &runSql, const RunDdl &runDdl, Failure *error)
{
    const auto arg = [&](size_t i) { return i < args.size() ? args[i] : Value{}; };
    if (member == "OPEN_CURSOR") {
        m_cursors[m_next] = {};
        *result = Value::num(m_next++);
        return true;
    }
    if (member == "IS_OPEN") {
        *result =
            Value::truth(arg(0).kind == Value::Number && m_cursors.count(static_cast<int>(arg(0).number)));
        return true;
    }
    if (member == "LAST_ROW_COUNT") {
        *result = Value::num(static_cast<double>(m_lastRowCount));
        return true;
    }
    static const std::vector<std::string> members = {
        "PARSE",       "BIND_VARIABLE", "DEFINE_COLUMN",    "EXECUTE",      "EXECUTE_AND_FETCH",
        "FETCH_ROWS",  "COLUMN_VALUE",  "DESCRIBE_COLUMNS", "CLOSE_CURSOR", "DESCRIBE_COLUMNS2",
        "DEFINE_ARRAY"};
    if (std::find(members.begin(), members.end(), member) == members.end())
        return false;
    Cursor *cursor = cursorOf(arg(0), error);
    if (!cursor)
        return true;
    if (member == "CLOSE_CURSOR") {
        m_cursors.erase(static_cast<int>(arg(0).number));
        args[0] = {};
    } else if (member == "PARSE") {
        *cursor = {};
        cursor->statement = asText(arg(1));
        while (!cursor->statement.empty() && (cursor->statement.back() == ';' ||
                                              isspace(static_cast<unsigned char>(cursor->statement.back()))))
            cursor->statement.pop_back();
        const std::vector<Token> words = tokenize(cursor->statement);
        cursor->query = !words.empty() && (words[0].is("SELECT") || words[0].is("WITH"));
        // DDL runs as it is parsed.
        if (dynamicDdl(cursor->statement))
            *error = runDdl(cursor->statement);
    } else if (member == "BIND_VARIABLE") {
        std::string name = upper(asText(arg(1)));
        if (!name.empty() && name[0] == ':')
            name.erase(0, 1);
        cursor->binds[name] = arg(2);
    } else if (member == "DEFINE_COLUMN") {
        if (!cursor->query)
            *error = {1007, "ORA-01007: variable not in select list"};
    } else if (member == "DEFINE_ARRAY") {
        // DEFINE_ARRAY(c, position, table, count, lower_bound): FETCH_ROWS takes up to count rows.
        double position = 0, count = 0, lower = 1;
        if (!cursor->query)
            *error = {1007, "ORA-01007: variable not in select list"};
        else if (toNumber(arg(1), &position) || toNumber(arg(3), &count) || count < 1)
            *error = {29253, "ORA-29253: Invalid count argument passed to procedure dbms_sql.define_array"};
        else if (args.size() > 4 && toNumber(args[4], &lower))
            *error = {29254,
                      "ORA-29254: Invalid lower_bound argument passed to procedure dbms_sql.define_array"};
        else
            cursor->arrays[static_cast<size_t>(position)] = {static_cast<size_t>(count), lower};
    } else if (member == "EXECUTE" || member == "EXECUTE_AND_FETCH") {
        *error = run(*cursor, runSql, result);
        if (!error->code && member == "EXECUTE_AND_FETCH") {
            cursor->positioned = !cursor->rows.empty();
            cursor->next = cursor->positioned ? 1 : 0;
            m_lastRowCount = cursor->next;
            *result = Value::num(static_cast<double>(cursor->next));
        }
    } else if (member == "FETCH_ROWS") {
        if (!cursor->executed) {
            *error = {1002, "ORA-01002: fetch out of sequence"};
            return true;
        }
        // One row, or with arrays defined as many as the smallest array takes.
        size_t batch = 1;
        for (const auto &[position, array] : cursor->arrays)
            batch = position == cursor->arrays.begin()->first ? array.count : std::min(batch, array.count);
        cursor->batchStart = cursor->next;
        cursor->batch = std::min(batch, cursor->rows.size() - cursor->next);
        cursor->positioned = cursor->batch > 0;
        cursor->next += cursor->batch;
        m_lastRowCount = cursor->next;
        *result = Value::num(static_cast<double>(cursor->batch));
    } else if (member == "COLUMN_VALUE") {
        const double position = arg(1).kind == Value::Number ? arg(1).number : 0;
        if (!cursor->positioned) {
            *error = {1002, "ORA-01002: fetch out of sequence"};
        } else if (position < 1 || position > static_cast<double>(cursor->columns.size())) {
            *error = {1007, "ORA-01007: variable not in select list"};
        } else if (auto array = cursor->arrays.find(static_cast<size_t>(position));
                   array != cursor->arrays.end()) {
            // The batch's values go after the table's last element (from the lower bound when empty).
            if (arg(2).kind != Value::Composite || arg(2).composite->shape != Var::Table) {
                *error = {6550, "PLS-00306: wrong number or types of arguments in call to 'COLUMN_VALUE'"};
                return true;
            }
            VarPtr table = arg(2).composite->clone();
            double key =
                table->elements.empty() ? array->second.lower : table->elements.rbegin()->first.number + 1;
            for (size_t r = cursor->batchStart; r < cursor->batchStart + cursor->batch; ++r, ++key) {
                VarPtr item = table->element->clone();
                const std::vector<Value> &row = cursor->rows[r];
                item->value = static_cast<size_t>(position) - 1 < row.size()
                                  ? row[static_cast<size_t>(position) - 1]
                                  : Value{};
                table->elements[Key{key, {}}] = item;
            }
            table->extent = std::max(table->extent, table->elements.size());
            args[2] = composite(table);
        } else {
            const std::vector<Value> &row = cursor->rows[cursor->next - 1];
            const size_t at = static_cast<size_t>(position) - 1;
            args[2] = at < row.size() ? row[at] : Value{};
        }
    } else if (member == "DESCRIBE_COLUMNS" || member == "DESCRIBE_COLUMNS2") {
        if (!cursor->query) {
            *error = {1003, "ORA-01003: no statement parsed"};
            return true;
        }
        Value ignored;
        if (!cursor->executed)
            if ((*error = run(*cursor, runSql, &ignored)))
                return true;
        const bool wide = member == "DESCRIBE_COLUMNS2";
        const VarPtr described = makeType(wide ? "DBMS_SQL.DESC_TAB2" : "DBMS_SQL.DESC_TAB");
        described->atomicNull = false;
        for (size_t i = 0; i < cursor->columns.size(); ++i) {
            VarPtr record = describedRecord(wide);
            // The type as the values read: NUMBER where the first row has a number, else VARCHAR2.
            const bool number = !cursor->rows.empty() && i < cursor->rows[0].size() &&
                                cursor->rows[0][i].kind == Value::Number;
            const std::string &name = cursor->columns[i];
            record->fields["COL_TYPE"]->value = Value::num(number ? 2 : 1);
            record->fields["COL_MAX_LEN"]->value = Value::num(number ? 22 : 4000);
            record->fields["COL_NAME"]->value = Value::str(name);
            record->fields["COL_NAME_LEN"]->value = Value::num(static_cast<double>(name.size()));
            record->fields["COL_SCHEMA_NAME_LEN"]->value = Value::num(0);
            record->fields["COL_PRECISION"]->value = Value::num(0);
            record->fields["COL_SCALE"]->value = Value::num(0);
            record->fields["COL_CHARSETID"]->value = Value::num(0);
            record->fields["COL_CHARSETFORM"]->value = Value::num(number ? 0 : 1);
            record->fields["COL_NULL_OK"]->value = Value::truth(true);
            described->elements[Key{static_cast<double>(i + 1), {}}] = record;
            described->extent = i + 1;
        }
        args[1] = Value::num(static_cast<double>(cursor->columns.size()));
        args[2] = composite(described);
    }
    return true;
}

} // namespace plsql
