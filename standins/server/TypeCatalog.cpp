/*
 * Keeps each schema's object and collection types in process-wide maps and makes them usable in
 * SQLite. runTypeStatement parses CREATE TYPE into a TypeInfo, stores it and registers a function
 * of the type's name that builds its values; installTypeCatalog registers the stored ones on
 * another connection. An object table passes through parseObjectTableStatement and then
 * createObjectTable, whose entry lets rewriteObjectReferences turn REF(alias) into a KRV_REF call.
 * describeTypedColumn leads from a declared type or a reference value back to the type. Types are
 * shared pointers, so one in use outlives its replacement.
 */
#include "standins/server/TypeCatalog.h"

#include "Common/OracleAltQuote.h"
#include "access/oracle/OracleClientAPI.h"

#include "standins/wire/ObjectTypes.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <cctype>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace standin {

namespace {

// Guards both maps below, which all connections share. It is not recursive: code that holds it
// must not call schemaType, which takes it again.
std::mutex g_lock;
// schema -> type name -> type
std::map<std::string, std::map<std::string, std::shared_ptr<TypeInfo>>> g_types;
// schema -> object table -> the type of its rows
std::map<std::string, std::map<std::string, std::shared_ptr<const TypeInfo>>> g_objectTables;

std::shared_ptr<TypeInfo> xmlType()
{
    // One shared instance for every schema, made on first use. It lives outside g_types, so a
    // lookup there does not find XMLTYPE and the callers test for that name separately.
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
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 can be.
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// Words, quoted names and single punctuation characters; names unquoted are upper-cased.
std::vector<std::string> words(const std::string &sql)
{
    // For example, create type t as object (a number(10)) gives CREATE, TYPE, T, AS, OBJECT, (, A,
    // NUMBER, (, 10, ), ). Quoted names lose their quotes but keep their case.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            // A comment is a blank, before the statement and inside it.
            i = std::min(sql.find('\n', i), sql.size());
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            // An unclosed comment swallows the rest of the text, and an unclosed quoted name runs
            // to its end.
            const size_t end = sql.find("*/", i + 2);
            i = end == std::string::npos ? sql.size() : end + 2;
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
    // Drops the terminators, so DROP TYPE T; counts three words and the parsers need not expect a
    // semicolon at the end.
    while (!out.empty() && (out.back() == ";" || out.back() == "/"))
        out.pop_back();
    return out;
}

// One attribute or element type from `at`: a scalar, or a type of the schema. Sizes are skipped.
// Steps over "(" ... ")" where one opens.
void skipParenthesis(const std::vector<std::string> &w, size_t &at)
{
    // Stops at the first ")", which is enough for sizes such as (10, 2). When none follows, the
    // position ends up past the last word, so callers compare it with the size before they read
    // on.
    if (at < w.size() && w[at] == "(") {
        while (at < w.size() && w[at] != ")")
            ++at;
        ++at;
    }
}

// The datetime and interval types, whose words go around their precisions: TIMESTAMP [(p)]
// [WITH [LOCAL] TIME ZONE], INTERVAL DAY [(p)] TO SECOND [(s)], INTERVAL YEAR [(p)] TO MONTH.
bool readDatetimeType(const std::string &name, const std::vector<std::string> &w, size_t &at, uint16_t *code)
{
    // Consumes the next word only if it matches, which lets optional words be tried one after the
    // other.
    const auto take = [&](const char *word) {
        if (at < w.size() && w[at] == word) {
            ++at;
            return true;
        }
        return false;
    };
    // TIMESTAMP(6) WITH LOCAL TIME ZONE skips (6), takes WITH and LOCAL and gives 232; without
    // LOCAL it is 188, and without WITH it is 187. Once WITH is there, TIME ZONE must follow.
    if (name == "TIMESTAMP") {
        skipParenthesis(w, at);
        *code = 187;
        if (take("WITH")) {
            *code = take("LOCAL") ? 232 : 188;
            return take("TIME") && take("ZONE");
        }
        return true;
    }
    // For a name that is neither of the two kinds the position has not moved, so readMemberType
    // can go on trying other types from the same place.
    if (name != "INTERVAL")
        return false;
    // The first unit fixes the second: DAY goes with SECOND, YEAR with MONTH, and any other pair
    // is refused. INTERVAL DAY(2) TO SECOND(6) passes both precisions and gives 190.
    const bool day = take("DAY");
    if (!day && !take("YEAR"))
        return false;
    skipParenthesis(w, at);
    if (!take("TO") || !take(day ? "SECOND" : "MONTH"))
        return false;
    skipParenthesis(w, at);
    *code = day ? 190 : 189;
    return true;
}

// Fills in the code and, for a named type, the type of attr; the name is the caller's part. The
// caller must hold g_lock, because known and other schemas' entries are read here. After a failure
// the position is of no use, and the callers give up the whole statement.
bool readMemberType(const std::vector<std::string> &w, size_t &at,
                    const std::map<std::string, std::shared_ptr<TypeInfo>> &known, TypeInfo::Attr &attr)
{
    if (at >= w.size())
        return false;
    std::string name = w[at++];
    if ((name == "LONG" || name == "DOUBLE") && at < w.size())
        name += " " + w[at++];
    // The ANSI names of two words and more: NATIONAL CHARACTER VARYING, CHAR VARYING, ...
    if (name == "NATIONAL" && at < w.size() && (w[at] == "CHARACTER" || w[at] == "CHAR"))
        name += " " + w[at++];
    // Runs after the NATIONAL step, so the words add up: NATIONAL, then NATIONAL CHARACTER, then
    // NATIONAL CHARACTER VARYING, which is the key looked up below.
    if ((name == "CHARACTER" || name == "CHAR" || name == "NCHAR" || name.rfind("NATIONAL ", 0) == 0) &&
        at < w.size() && w[at] == "VARYING")
        name += " " + w[at++];
    static const std::map<std::string, uint16_t> scalars = {
        {"NUMBER", OCI_TYPECODE_NUMBER},
        {"INTEGER", OCI_TYPECODE_NUMBER},
        {"INT", OCI_TYPECODE_NUMBER},
        {"SMALLINT", OCI_TYPECODE_NUMBER},
        {"REAL", OCI_TYPECODE_NUMBER},
        {"DOUBLE PRECISION", OCI_TYPECODE_NUMBER},
        {"CHARACTER VARYING", OCI_TYPECODE_VARCHAR2},
        {"CHAR VARYING", OCI_TYPECODE_VARCHAR2},
        {"NCHAR VARYING", OCI_TYPECODE_VARCHAR2},
        {"NATIONAL CHARACTER VARYING", OCI_TYPECODE_VARCHAR2},
        {"NATIONAL CHAR VARYING", OCI_TYPECODE_VARCHAR2},
        {"NATIONAL CHARACTER", OCI_TYPECODE_CHAR},
        {"NATIONAL CHAR", OCI_TYPECODE_CHAR},
        {"NUMERIC", OCI_TYPECODE_NUMBER},
        {"DECIMAL", OCI_TYPECODE_NUMBER},
        {"FLOAT", OCI_TYPECODE_NUMBER},
        {"VARCHAR2", OCI_TYPECODE_VARCHAR2},
        {"VARCHAR", OCI_TYPECODE_VARCHAR2},
        {"NVARCHAR2", OCI_TYPECODE_VARCHAR2},
        {"CHAR", OCI_TYPECODE_CHAR},
        {"CHARACTER", OCI_TYPECODE_CHAR},
        {"NCHAR", OCI_TYPECODE_CHAR},
        {"DATE", OCI_TYPECODE_DATE},
        {"RAW", OCI_TYPECODE_RAW},
        {"UROWID", 104},
        {"CLOB", 112},
        {"BLOB", 113}};
    uint16_t datetime = 0;
    if (auto s = scalars.find(name); s != scalars.end()) {
        attr.code = s->second;
    } else if (readDatetimeType(name, w, at, &datetime)) {
        // Returns at once, since the precisions of these types stand between their words and have
        // been skipped already.
        attr.code = datetime;
        return true;
    } else if (name == "XMLTYPE") {
        attr.code = OCI_TYPECODE_OPAQUE;
        attr.type = xmlType();
    } else {
        // A type of the schema, or owner.type of another schema.
        const std::map<std::string, std::shared_ptr<TypeInfo>> *types = &known;
        if (at + 1 < w.size() && w[at] == ".") {
            // Looking up an unknown schema adds an empty entry, in which the type is then not
            // found. The reference known stays valid, because inserting into a std::map moves no
            // other element.
            types = &g_types[name];
            name = w[at + 1];
            at += 2;
        }
        const auto t = types->find(name);
        if (t == types->end())
            return false;
        // The attribute shares the definition as it is now. Replacing that type later puts a new
        // object in the map and leaves this attribute with the earlier one.
        attr.code = t->second->code;
        attr.type = t->second;
    }
    // The size is passed over and not kept, which is why attributeDeclaration works with fixed
    // sizes.
    skipParenthesis(w, at);
    return true;
}

// Answers true although the statement failed: true says that it was a type statement, and the code
// tells how it ended.
bool refuse(int &code, std::string &text, const OraError &e)
{
    code = e.code;
    text = e.text;
    return true;
}

// Copies the SQL arguments from index `from` on. Lengths come from SQLite's byte counts, so zero
// bytes inside a text or blob are kept; NULL becomes an empty Value.
std::vector<Value> argumentValues(int from, int argc, sqlite3_value **argv)
{
    std::vector<Value> members;
    for (int i = from; i < argc; ++i) {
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
            // SQLite gives a null pointer for a blob of length zero, and std::string must not be
            // built from one.
            const char *p = static_cast<const char *>(sqlite3_value_blob(v));
            members.push_back(
                Value::blob(std::string(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)))));
            break;
        }
        default:
            members.push_back(Value{});
        }
    }
    return members;
}

void resultValue(sqlite3_context *ctx, const Value &out)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the callers pass a
    // temporary.
    sqlite3_result_blob(ctx, out.s.data(), static_cast<int>(out.s.size()), SQLITE_TRANSIENT);
}

void fnConstruct(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Serves the constructors of all types; the function's user data tells which one was called.
    // An object needs one argument for each attribute, XMLTYPE exactly one, and a collection takes
    // any number as its elements.
    const TypeInfo *type = static_cast<std::shared_ptr<TypeInfo> *>(sqlite3_user_data(ctx))->get();
    if (type->code == OCI_TYPECODE_OBJECT && static_cast<size_t>(argc) != type->attrs.size()) {
        sqlite3_result_error(ctx, oraError(2315).text.c_str(), -1);
        return;
    }
    if (type->code == OCI_TYPECODE_OPAQUE && argc != 1) {
        sqlite3_result_error(ctx, oraError(909).text.c_str(), -1);
        return;
    }
    resultValue(ctx, objectValue(argumentValues(0, argc, argv)));
}

// KRV_REF(type name, attribute values...): what REF(alias) of an object table's row becomes.
void fnReference(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 1 || sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_error(ctx, oraError(909).text.c_str(), -1);
        return;
    }
    const std::string type(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
    // Argument 0 is the type's name, so the attribute values start at 1.
    resultValue(ctx, refValue(type, objectValue(argumentValues(1, argc, argv))));
}

// The column declaration an object table's attribute is stored under.
std::string attributeDeclaration(const TypeInfo::Attr &attr)
{
    // A column of a named type is declared under the type's name, from which describeTypedColumn
    // finds the type again when the column is read.
    if (attr.type)
        return attr.type->name;
    switch (attr.code) {
    case OCI_TYPECODE_NUMBER:
        return "NUMBER";
    case OCI_TYPECODE_CHAR:
        return "CHAR(2000)";
    case OCI_TYPECODE_DATE:
        return "DATE";
    case OCI_TYPECODE_RAW:
        return "RAW(2000)";
    default:
        return "VARCHAR2(4000)";
    }
}

// Takes g_lock itself. The returned pointer stays usable after the lock is gone, even if the type
// is dropped meanwhile.
std::shared_ptr<TypeInfo> schemaType(const std::string &schema, const std::string &name)
{
    std::lock_guard<std::mutex> lock(g_lock);
    auto &known = g_types[schema];
    auto it = known.find(name);
    return it == known.end() ? nullptr : it->second;
}

// Registered for any number of arguments, because fnConstruct checks the count itself. SQLite owns
// the heap copy of the pointer and deletes it through the last callback when the function is
// replaced or the connection closes.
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

// Returns false for a statement that is neither CREATE TYPE nor DROP TYPE. Otherwise it returns
// true, with code 0 for success or the error's code and text.
bool runTypeStatement(sqlite3 *db, const std::string &schema, const std::string &sql, int &code,
                      std::string &text)
{
    const std::vector<std::string> w = words(sql);
    code = 0;
    size_t at = 0;
    if (w.size() >= 3 && w[0] == "DROP" && w[1] == "TYPE") {
        std::lock_guard<std::mutex> lock(g_lock);
        // The name is the third word, or the fifth after an owner and a dot; words behind it, such
        // as FORCE, are not looked at.
        const std::string &name = w.size() > 4 && w[3] == "." ? w[4] : w[2];
        if (!g_types[schema].erase(name))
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
    // [owner.]name: another owner's types are not made here.
    if (at + 1 < w.size() && w[at] == ".") {
        if (type->name != schema)
            return refuse(code, text, oraError(1031));
        type->name = w[at + 1];
        at += 2;
    }
    if (at < w.size() && w[at] == "FORCE")
        ++at;
    // AUTHID and the word after it are skipped together.
    if (at + 1 < w.size() && w[at] == "AUTHID")
        at += 2;
    // Held to the end, so that the test for an existing name, the lookups in readMemberType and
    // the final store see one state of the catalog.
    std::lock_guard<std::mutex> lock(g_lock);
    auto &known = g_types[schema];
    // UNDER a supertype: its attributes come first, then the subtype's own.
    const bool under = at + 1 < w.size() && w[at] == "UNDER";
    if (under) {
        std::string super = w[at + 1];
        at += 2;
        if (at + 1 < w.size() && w[at] == ".") {
            super = w[at + 1];
            at += 2;
        }
        const auto found = known.find(super);
        if (found == known.end())
            return refuse(code, text, oraError(4043, {super}));
        // The second word is OR only in CREATE OR REPLACE, so a plain CREATE of a known name gives
        // 955.
        if (known.count(type->name) && w[1] != "OR")
            return refuse(code, text, oraError(955));
        // The supertype's attributes are copied now; replacing the supertype later does not change
        // this subtype.
        type->attrs = found->second->attrs;
    } else {
        if (at >= w.size() || (w[at] != "AS" && w[at] != "IS"))
            return refuse(code, text, oraError(922));
        ++at;
        if (known.count(type->name) && w[1] != "OR")
            return refuse(code, text, oraError(955));
    }
    // A subtype has no AS OBJECT, so its kind is set here and the position stays on the "(" of its
    // own attributes. Otherwise the word after AS is taken; if there is none, the kind is empty
    // and ends in 3001.
    const std::string kind = under ? std::string("OBJECT") : at < w.size() ? w[at++] : "";
    if (under && (at >= w.size() || w[at] != "(")) {
        type->code = OCI_TYPECODE_OBJECT; // a subtype of no attributes of its own
    } else if (kind == "OBJECT") {
        type->code = OCI_TYPECODE_OBJECT;
        if (at >= w.size() || w[at++] != "(")
            return refuse(code, text, oraError(906));
        static const std::set<std::string> methodWords = {
            "MEMBER", "STATIC", "MAP", "ORDER", "CONSTRUCTOR", "FINAL", "INSTANTIABLE", "NOT", "OVERRIDING"};
        while (at < w.size() && w[at] != ")") {
            if (methodWords.count(w[at])) {
                // A method's declaration: the type's dictionary reads it from the kept source.
                for (int depth = 0; at < w.size() && !(depth == 0 && (w[at] == "," || w[at] == ")")); ++at)
                    depth += w[at] == "(" ? 1 : w[at] == ")" ? -1 : 0;
                if (at < w.size() && w[at] == ",")
                    ++at;
                continue;
            }
            TypeInfo::Attr attr;
            attr.name = w[at++];
            if (!readMemberType(w, at, known, attr))
                return refuse(code, text, oraError(902));
            type->attrs.push_back(attr);
            if (at < w.size() && w[at] == ",")
                ++at;
        }
        // Reached when the parentheses are empty or hold methods alone. A subtype already has the
        // attributes it inherited and passes.
        if (type->attrs.empty())
            return refuse(code, text, oraError(904, {""}));
    } else if (kind == "TABLE" || kind == "VARRAY" || kind == "VARYING") {
        type->code = OCI_TYPECODE_NAMEDCOLLECTION;
        type->collectionCode = kind == "TABLE" ? OCI_TYPECODE_TABLE : OCI_TYPECODE_VARRAY;
        // Passes over a VARRAY's limit, which is not kept. If OF is missing, the position runs
        // past the end and readMemberType fails, which gives 902.
        while (at < w.size() && w[at] != "OF")
            ++at;
        ++at;
        // A collection keeps its element type as its single, nameless entry in attrs.
        TypeInfo::Attr element;
        if (!readMemberType(w, at, known, element))
            return refuse(code, text, oraError(902));
        type->attrs.push_back(element);
    } else {
        return refuse(code, text, oraError(3001));
    }
    // Stored only now, after everything was parsed, so a refused CREATE OR REPLACE leaves the
    // earlier type in place. The constructor is added to this connection.
    known[type->name] = type;
    addConstructor(db, type);
    return true;
}

void installTypeCatalog(sqlite3 *db, const std::string &schema)
{
    addConstructor(db, xmlType());
    sqlite3_create_function_v2(db, "KRV_REF", -1, SQLITE_UTF8, nullptr, fnReference, nullptr, nullptr,
                               nullptr);
    // Taken after the first two registrations, which do not touch the maps. A schema seen for the
    // first time gets an empty entry and adds no constructors.
    std::lock_guard<std::mutex> lock(g_lock);
    for (const auto &[name, type] : g_types[schema])
        addConstructor(db, type);
}

bool describeTypedColumn(const std::string &schema, const char *declaredType, const Value *first,
                         Column &column)
{
    std::string referenced;
    Value object;
    if (!declaredType && first && refTarget(*first, referenced, object)) {
        // An expression's references name their type themselves.
    } else if (declaredType && upper(declaredType).rfind("REF ", 0) == 0) {
        referenced = upper(declaredType).substr(4);
        // Removes further blanks after REF: "REF   PERSON_T" becomes "PERSON_T". If nothing but
        // blanks follows, the name ends up empty and the reference branch below is skipped.
        referenced.erase(0, referenced.find_first_not_of(' '));
    }
    if (!referenced.empty()) {
        // References exist to object types only, so a collection's name answers false just like an
        // unknown one.
        const std::shared_ptr<TypeInfo> type = schemaType(schema, referenced);
        if (!type || type->code != OCI_TYPECODE_OBJECT)
            return false;
        column.type = SQLT_REF;
        column.size = 0;
        column.objectType = encodeType(*type);
        return true;
    }
    if (!declaredType)
        return false;
    std::string decl = upper(declaredType);
    // Lets SYS.XMLTYPE and XMLTYPE meet in the same test.
    if (decl.rfind("SYS.", 0) == 0)
        decl = decl.substr(4);
    std::shared_ptr<TypeInfo> type;
    if (decl == "XMLTYPE") {
        type = xmlType();
    } else {
        // The lock covers the lookup alone; the shared pointer keeps the type alive while it is
        // encoded afterwards.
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

ObjectTableStatement parseObjectTableStatement(const std::string &schema, const std::string &sql)
{
    ObjectTableStatement statement;
    const std::vector<std::string> w = words(sql);
    const bool create = w.size() >= 3 && w[0] == "CREATE" && w[1] == "TABLE";
    if (!create && !(w.size() >= 3 && w[0] == "DROP" && w[1] == "TABLE"))
        return statement;
    // A plain CREATE TABLE or a DROP TABLE ends what was known of an object table of that name.
    // Otherwise rewriteObjectReferences would still expand REF for it with the old type's
    // attributes.
    if (!create || w.size() < 5 || w[3] != "OF") {
        std::lock_guard<std::mutex> lock(g_lock);
        g_objectTables[schema].erase(w[2]);
        return statement;
    }
    // In CREATE TABLE PEOPLE OF PERSON_T, word 2 is the table and word 4 the type. isCreate is set
    // before the type is checked, so callers must look at the error code as well.
    statement.isCreate = true;
    statement.table = w[2];
    const std::shared_ptr<TypeInfo> type = schemaType(schema, w[4]);
    if (!type || type->code != OCI_TYPECODE_OBJECT) {
        const OraError e = oraError(902);
        statement.errorCode = e.code;
        statement.errorText = e.text;
        return statement;
    }
    statement.type = type;
    return statement;
}

// Expects a statement that was parsed without an error: its type is used here without a null
// check.
int createObjectTable(sqlite3 *db, const std::string &schema, const ObjectTableStatement &statement,
                      std::string &errorText)
{
    // Each attribute becomes one column. A type with NAME VARCHAR2(30) and AGE NUMBER gives CREATE
    // TABLE "PEOPLE" ("NAME" VARCHAR2(4000), "AGE" NUMBER).
    std::string create = "CREATE TABLE \"" + statement.table + "\" (";
    for (size_t i = 0; i < statement.type->attrs.size(); ++i) {
        const TypeInfo::Attr &attr = statement.type->attrs[i];
        create += (i ? ", \"" : "\"") + attr.name + "\" " + attributeDeclaration(attr);
    }
    create += ")";
    if (sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        const OraError e = oraError(955);
        errorText = e.text;
        return e.code;
    }
    // Entered only after SQLite has made the table, so a failed CREATE leaves no entry behind.
    std::lock_guard<std::mutex> lock(g_lock);
    g_objectTables[schema][statement.table] = statement.type;
    return 0;
}

std::string rewriteObjectReferences(const std::string &schema, const std::string &sql)
{
    std::map<std::string, std::shared_ptr<const TypeInfo>> tables;
    {
        // Works on a copy, so the lock is not held while the statement is scanned. A schema
        // without object tables gets its text back unchanged.
        std::lock_guard<std::mutex> lock(g_lock);
        tables = g_objectTables[schema];
    }
    if (tables.empty())
        return sql;
    // Words and quoted names with their places; strings and punctuation only separate them.
    struct Token
    {
        size_t begin, end;
        std::string word; // upper-cased unless quoted; "(" and ")" as themselves; empty otherwise
    };
    std::vector<Token> tokens;
    const char *const text = sql.data();
    for (size_t i = 0; i < sql.size();) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (const size_t opener = oraclequote::openerLength(text + i, text + sql.size())) {
            // q'[...]': every token starts here, so no word runs into the q.
            const char *close = oraclequote::stringEnd(text + i + opener, text + sql.size());
            const size_t end = close ? size_t(close - text) : sql.size();
            tokens.push_back({i, end, std::string()});
            i = end;
        } else if (c == '\'' || c == '"') {
            size_t end = i + 1;
            while (end < sql.size() && sql[end] != static_cast<char>(c))
                ++end;
            // A string literal becomes a token with an empty word, so REF(P) inside quotes is
            // never rewritten, while a quoted name keeps its case and can match a table or alias.
            tokens.push_back({i, end + 1, c == '"' ? sql.substr(i + 1, end - i - 1) : std::string()});
            i = end + 1;
        } else if (isalnum(c) || c == '_' || c == '$' || c == '#') {
            size_t end = i;
            while (end < sql.size() && (isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_' ||
                                        sql[end] == '$' || sql[end] == '#'))
                ++end;
            tokens.push_back({i, end, upper(sql.substr(i, end - i))});
            i = end;
        } else if (isspace(c)) {
            ++i;
        } else {
            tokens.push_back({i, i + 1, c == '(' || c == ')' ? std::string(1, char(c)) : std::string()});
            ++i;
        }
    }
    // An object table names itself and its alias, the word after it (AS aside).
    std::map<std::string, std::shared_ptr<const TypeInfo>> aliases;
    // A pass of its own before the rewriting, because REF(P) in the select list stands ahead of
    // the FROM that explains P. FROM PEOPLE P enters both PEOPLE and P. After a table without an
    // alias the next keyword is entered too, which matters only if it stands inside REF( ).
    for (size_t i = 0; i < tokens.size(); ++i) {
        auto table = tables.find(tokens[i].word);
        if (table == tables.end())
            continue;
        aliases[table->first] = table->second;
        size_t next = i + 1;
        if (next < tokens.size() && tokens[next].word == "AS")
            ++next;
        if (next < tokens.size() && !tokens[next].word.empty() && tokens[next].word != "(")
            aliases[tokens[next].word] = table->second;
    }
    std::string out;
    size_t copied = 0;
    // Looks for the four tokens REF ( alias ). With P over PERSON_T, REF(P) becomes
    // KRV_REF('PERSON_T', "P"."NAME", "P"."AGE"), in the order of the type's attributes.
    for (size_t i = 0; i + 3 < tokens.size(); ++i) {
        auto alias = aliases.find(tokens[i + 2].word);
        if (tokens[i].word != "REF" || tokens[i + 1].word != "(" || alias == aliases.end() ||
            tokens[i + 3].word != ")")
            continue;
        std::string call = "KRV_REF('" + alias->second->name + "'";
        for (const TypeInfo::Attr &attr : alias->second->attrs)
            call += ", \"" + alias->first + "\".\"" + attr.name + "\"";
        // Copies the text since the last replacement exactly as written. The step of 3, with the
        // loop's own, continues behind the closing parenthesis.
        out += sql.substr(copied, tokens[i].begin - copied) + call + ")";
        copied = tokens[i + 3].end;
        i += 3;
    }
    return out + sql.substr(copied);
}

std::vector<TypeSummary> schemaTypes(const std::string &schema)
{
    std::vector<TypeSummary> list;
    std::lock_guard<std::mutex> lock(g_lock);
    for (const auto &[name, type] : g_types[schema]) {
        const bool collection = type->code == OCI_TYPECODE_NAMEDCOLLECTION;
        // A collection reports 0 attributes, since its one entry in attrs is the element type. The
        // list comes out sorted by name, as the map is.
        list.push_back({name, collection, collection ? 0 : type->attrs.size()});
    }
    return list;
}

} // namespace standin
