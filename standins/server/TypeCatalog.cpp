#include "standins/server/TypeCatalog.h"
#include "access/oracle/OracleClientAPI.h"

#include "standins/wire/ObjectTypes.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <cctype>
#include <map>
#include <mutex>
#include <vector>

namespace standin {

namespace {

std::mutex g_lock;
// schema -> type name -> type
std::map<std::string, std::map<std::string, std::shared_ptr<TypeInfo>>> g_types;

std::shared_ptr<TypeInfo> xmlType()
{
    static const auto type = [] {
        auto t = std::make_shared<TypeInfo>();
        t->code = OCI_TYPECODE_OPAQUE;
        t->schema = "SYS";
        t->name = "XMLTYPE";
        return t;
    }();
    return type;
}

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// Words, quoted names and single punctuation characters; names unquoted are upper-cased.
std::vector<std::string> words(const std::string &sql)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '"') {
            size_t end = sql.find('"', i + 1);
            if (end == std::string::npos)
                end = sql.size();
            out.push_back(sql.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#') {
            size_t j = i;
            while (j < sql.size() && (isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_' ||
                                      sql[j] == '$' || sql[j] == '#'))
                ++j;
            out.push_back(upper(sql.substr(i, j - i)));
            i = j;
        } else {
            out.push_back(std::string(1, c));
            ++i;
        }
    }
    while (!out.empty() && (out.back() == ";" || out.back() == "/"))
        out.pop_back();
    return out;
}

// One attribute or element type from `at`: a scalar, or a type of the schema. Sizes are skipped.
bool readMemberType(const std::vector<std::string> &w, size_t &at,
                    const std::map<std::string, std::shared_ptr<TypeInfo>> &known, TypeInfo::Attr &attr)
{
    if (at >= w.size())
        return false;
    std::string name = w[at++];
    if ((name == "LONG" || name == "DOUBLE") && at < w.size())
        name += " " + w[at++];
    static const std::map<std::string, uint16_t> scalars = {{"NUMBER", OCI_TYPECODE_NUMBER},
                                                            {"INTEGER", OCI_TYPECODE_NUMBER},
                                                            {"INT", OCI_TYPECODE_NUMBER},
                                                            {"FLOAT", OCI_TYPECODE_NUMBER},
                                                            {"VARCHAR2", OCI_TYPECODE_VARCHAR2},
                                                            {"VARCHAR", OCI_TYPECODE_VARCHAR2},
                                                            {"NVARCHAR2", OCI_TYPECODE_VARCHAR2},
                                                            {"CHAR", OCI_TYPECODE_CHAR},
                                                            {"NCHAR", OCI_TYPECODE_CHAR},
                                                            {"DATE", OCI_TYPECODE_DATE},
                                                            {"RAW", OCI_TYPECODE_RAW}};
    if (auto s = scalars.find(name); s != scalars.end()) {
        attr.code = s->second;
    } else if (name == "XMLTYPE") {
        attr.code = OCI_TYPECODE_OPAQUE;
        attr.type = xmlType();
    } else if (auto t = known.find(name); t != known.end()) {
        attr.code = t->second->code;
        attr.type = t->second;
    } else {
        return false;
    }
    if (at < w.size() && w[at] == "(") {
        while (at < w.size() && w[at] != ")")
            ++at;
        ++at;
    }
    return true;
}

bool refuse(int &code, std::string &text, const OraError &e)
{
    code = e.code;
    text = e.text;
    return true;
}

void fnConstruct(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const TypeInfo *type = static_cast<std::shared_ptr<TypeInfo> *>(sqlite3_user_data(ctx))->get();
    if (type->code == OCI_TYPECODE_OBJECT && static_cast<size_t>(argc) != type->attrs.size()) {
        sqlite3_result_error(ctx, oraError(2315).text.c_str(), -1);
        return;
    }
    if (type->code == OCI_TYPECODE_OPAQUE && argc != 1) {
        sqlite3_result_error(ctx, oraError(909).text.c_str(), -1);
        return;
    }
    std::vector<Value> members;
    for (int i = 0; i < argc; ++i) {
        sqlite3_value *v = argv[i];
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            members.push_back(Value::integer(sqlite3_value_int64(v)));
            break;
        case SQLITE_FLOAT:
            members.push_back(Value::real(sqlite3_value_double(v)));
            break;
        case SQLITE_TEXT:
            members.push_back(Value::text(std::string(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                                      static_cast<size_t>(sqlite3_value_bytes(v)))));
            break;
        case SQLITE_BLOB: {
            const char *p = static_cast<const char *>(sqlite3_value_blob(v));
            members.push_back(
                Value::blob(std::string(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)))));
            break;
        }
        default:
            members.push_back(Value{});
        }
    }
    const Value out = objectValue(members);
    sqlite3_result_blob(ctx, out.s.data(), static_cast<int>(out.s.size()), SQLITE_TRANSIENT);
}

void addConstructor(sqlite3 *db, const std::shared_ptr<TypeInfo> &type)
{
    // The function holds its type: a replaced or dropped type's constructor lives on with its connection.
    sqlite3_create_function_v2(db, type->name.c_str(), -1, SQLITE_UTF8, new std::shared_ptr<TypeInfo>(type),
                               fnConstruct, nullptr, nullptr,
                               [](void *p) { delete static_cast<std::shared_ptr<TypeInfo> *>(p); });
}

} // namespace

std::vector<std::string> statementWords(const std::string &sql)
{
    return words(sql);
}

bool runTypeStatement(sqlite3 *db, const std::string &schema, const std::string &sql, int &code,
                      std::string &text)
{
    const std::vector<std::string> w = words(sql);
    code = 0;
    size_t at = 0;
    if (w.size() >= 3 && w[0] == "DROP" && w[1] == "TYPE") {
        std::lock_guard<std::mutex> lock(g_lock);
        if (!g_types[schema].erase(w[2]))
            return refuse(code, text, oraError(4043));
        return true;
    }
    if (w.size() < 2 || w[0] != "CREATE")
        return false;
    at = 1;
    if (w.size() > 3 && w[1] == "OR" && w[2] == "REPLACE")
        at = 3;
    if (at >= w.size() || w[at] != "TYPE")
        return false;
    if (++at >= w.size())
        return refuse(code, text, oraError(902));
    auto type = std::make_shared<TypeInfo>();
    type->schema = schema;
    type->name = w[at++];
    if (at < w.size() && w[at] == "FORCE")
        ++at;
    if (at >= w.size() || (w[at] != "AS" && w[at] != "IS"))
        return refuse(code, text, oraError(922));
    ++at;
    std::lock_guard<std::mutex> lock(g_lock);
    auto &known = g_types[schema];
    if (known.count(type->name) && w[1] != "OR")
        return refuse(code, text, oraError(955));
    const std::string kind = at < w.size() ? w[at++] : "";
    if (kind == "OBJECT") {
        type->code = OCI_TYPECODE_OBJECT;
        if (at >= w.size() || w[at++] != "(")
            return refuse(code, text, oraError(906));
        while (at < w.size() && w[at] != ")") {
            TypeInfo::Attr attr;
            attr.name = w[at++];
            if (!readMemberType(w, at, known, attr))
                return refuse(code, text, oraError(902));
            type->attrs.push_back(attr);
            if (at < w.size() && w[at] == ",")
                ++at;
        }
        if (type->attrs.empty())
            return refuse(code, text, oraError(904, {""}));
    } else if (kind == "TABLE" || kind == "VARRAY" || kind == "VARYING") {
        type->code = OCI_TYPECODE_NAMEDCOLLECTION;
        type->collectionCode = kind == "TABLE" ? OCI_TYPECODE_TABLE : OCI_TYPECODE_VARRAY;
        while (at < w.size() && w[at] != "OF")
            ++at;
        ++at;
        TypeInfo::Attr element;
        if (!readMemberType(w, at, known, element))
            return refuse(code, text, oraError(902));
        type->attrs.push_back(element);
    } else {
        return refuse(code, text, oraError(3001));
    }
    known[type->name] = type;
    addConstructor(db, type);
    return true;
}

void installTypeCatalog(sqlite3 *db, const std::string &schema)
{
    addConstructor(db, xmlType());
    std::lock_guard<std::mutex> lock(g_lock);
    for (const auto &[name, type] : g_types[schema])
        addConstructor(db, type);
}

bool describeTypedColumn(const std::string &schema, const char *declaredType, Column &column)
{
    if (!declaredType)
        return false;
    std::string decl = upper(declaredType);
    if (decl.rfind("SYS.", 0) == 0)
        decl = decl.substr(4);
    std::shared_ptr<TypeInfo> type;
    if (decl == "XMLTYPE") {
        type = xmlType();
    } else {
        std::lock_guard<std::mutex> lock(g_lock);
        auto &known = g_types[schema];
        auto it = known.find(decl);
        if (it == known.end())
            return false;
        type = it->second;
    }
    column.type = SQLT_NTY; // objects, collections and XMLTYPE all describe as named types
    column.size = 0;
    column.objectType = encodeType(*type);
    return true;
}

std::vector<TypeSummary> schemaTypes(const std::string &schema)
{
    std::vector<TypeSummary> list;
    std::lock_guard<std::mutex> lock(g_lock);
    for (const auto &[name, type] : g_types[schema]) {
        const bool collection = type->code == OCI_TYPECODE_NAMEDCOLLECTION;
        list.push_back({name, collection, collection ? 0 : type->attrs.size()});
    }
    return list;
}

} // namespace standin
