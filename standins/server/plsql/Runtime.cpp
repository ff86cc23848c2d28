#include "standins/server/plsql/Runtime.h"

#include "standins/server/plsql/Debugger.h"
#include "standins/server/plsql/SuppliedSql.h"
#include "standins/server/plsql/SuppliedXmlDom.h"
#include "standins/server/plsql/SuppliedXmlStore.h"

#include <cstdio>
#include <set>
#include <string>

namespace plsql {

VarPtr Var::clone() const
{
    auto v = std::make_shared<Var>(*this);
    for (auto &[name, field] : v->fields)
        field = field->clone();
    for (auto &[key, item] : v->elements)
        item = item->clone();
    return v;
}

namespace {

// A type of SYS the engine runs natively, with its one attribute.
std::shared_ptr<const Unit> nativeType(const char *name, const char *attribute, const char *base)
{
    auto u = std::make_shared<Unit>();
    u->kind = Unit::ObjectType;
    u->name = name;
    Param a;
    a.name = attribute;
    a.type.scalar.base = base;
    u->attributes.push_back(std::move(a));
    return u;
}

// A variable of such a type, NULL until it is given a value.
VarPtr nativeVar(const std::shared_ptr<const Unit> &unit)
{
    auto v = std::make_shared<Var>();
    v->shape = Var::Record;
    v->objectType = unit;
    v->objectOwner = "SYS";
    v->atomicNull = true;
    const Param &a = unit->attributes.front();
    v->fieldOrder.push_back(a.name);
    v->fields[a.name] = std::make_shared<Var>();
    v->fields[a.name]->type.base = a.type.scalar.base;
    return v;
}

} // namespace

const std::shared_ptr<const Unit> &xmlTypeUnit()
{
    static const std::shared_ptr<const Unit> unit = nativeType("XMLTYPE", "TEXT", "CLOB");
    return unit;
}

const std::shared_ptr<const Unit> &httpUriTypeUnit()
{
    static const std::shared_ptr<const Unit> unit = nativeType("HTTPURITYPE", "URL", "VARCHAR2");
    return unit;
}

namespace {

struct Field
{
    const char *name, *base;
    int length;
};

VarPtr recordOf(std::initializer_list<Field> fields)
{
    auto record = std::make_shared<Var>();
    record->shape = Var::Record;
    for (const Field &f : fields) {
        auto v = std::make_shared<Var>();
        v->type.base = f.base;
        v->type.length = f.length;
        record->fieldOrder.push_back(f.name);
        record->fields[f.name] = v;
    }
    return record;
}

// The records of the network packages, with the fields a server declares for them.
VarPtr networkRecord(const std::string &name)
{
    if (name == "UTL_HTTP.REQ")
        return recordOf({{"URL", "VARCHAR2", 32767},
                         {"METHOD", "VARCHAR2", 64},
                         {"HTTP_VERSION", "VARCHAR2", 64},
                         {"PRIVATE_HNDL", "PLS_INTEGER", 0}});
    if (name == "UTL_HTTP.RESP")
        return recordOf({{"STATUS_CODE", "PLS_INTEGER", 0},
                         {"REASON_PHRASE", "VARCHAR2", 256},
                         {"HTTP_VERSION", "VARCHAR2", 64},
                         {"PRIVATE_HNDL", "PLS_INTEGER", 0}});
    if (name == "DBMS_XMLGEN.CTXHANDLE") {
        auto handle = std::make_shared<Var>();
        handle->type.base = "NUMBER";
        return handle;
    }
    if (name == "UTL_FILE.FILE_TYPE")
        return recordOf(
            {{"ID", "PLS_INTEGER", 0}, {"DATATYPE", "PLS_INTEGER", 0}, {"BYTE_MODE", "BOOLEAN", 0}});
    if (name == "UTL_TCP.CONNECTION")
        return recordOf({{"REMOTE_HOST", "VARCHAR2", 255},
                         {"REMOTE_PORT", "PLS_INTEGER", 0},
                         {"LOCAL_HOST", "VARCHAR2", 255},
                         {"LOCAL_PORT", "PLS_INTEGER", 0},
                         {"CHARSET", "VARCHAR2", 30},
                         {"NEWLINE", "VARCHAR2", 2},
                         {"TX_TIMEOUT", "PLS_INTEGER", 0},
                         {"PRIVATE_SD", "PLS_INTEGER", 0}});
    return nullptr;
}

} // namespace

VarPtr builtinPackageType(const std::string &name)
{
    if (VarPtr record = networkRecord(name))
        return record;
    if (name == "XMLTYPE" || name == "SYS.XMLTYPE")
        return nativeVar(xmlTypeUnit());
    if (name == "HTTPURITYPE" || name == "SYS.HTTPURITYPE")
        return nativeVar(httpUriTypeUnit());
    if (name.rfind("DBMS_DEBUG.", 0) == 0)
        return DebugSession::makeType(name.substr(11));
    if (VarPtr cursorType = SqlCursors::makeType(name))
        return cursorType;
    if (VarPtr handle = XmlDocuments::makeType(name))
        return handle;
    if (VarPtr context = XmlStores::makeType(name))
        return context;
    if (name != "DBMS_OUTPUT.CHARARR")
        return nullptr;
    auto table = std::make_shared<Var>();
    table->shape = Var::Table;
    table->element = std::make_shared<Var>();
    table->element->type.length = 32767;
    return table;
}

int predefinedException(const std::string &name)
{
    static const std::pair<const char *, int> names[] = {{"NO_DATA_FOUND", 1403},
                                                         {"TOO_MANY_ROWS", 1422},
                                                         {"ZERO_DIVIDE", 1476},
                                                         {"VALUE_ERROR", 6502},
                                                         {"INVALID_NUMBER", 1722},
                                                         {"DUP_VAL_ON_INDEX", 1},
                                                         {"INVALID_CURSOR", 1001},
                                                         {"CURSOR_ALREADY_OPEN", 6511},
                                                         {"CASE_NOT_FOUND", 6592},
                                                         {"PROGRAM_ERROR", 6501},
                                                         {"STORAGE_ERROR", 6500},
                                                         {"LOGIN_DENIED", 1017},
                                                         {"NOT_LOGGED_ON", 1012},
                                                         {"TIMEOUT_ON_RESOURCE", 51},
                                                         {"ROWTYPE_MISMATCH", 6504},
                                                         {"SUBSCRIPT_BEYOND_COUNT", 6533},
                                                         {"SUBSCRIPT_OUTSIDE_LIMIT", 6532},
                                                         {"COLLECTION_IS_NULL", 6531},
                                                         {"ACCESS_INTO_NULL", 6530},
                                                         {"SYS_INVALID_ROWID", 1410},
                                                         // the supplied packages' own
                                                         {"UTL_HTTP.REQUEST_FAILED", 29273},
                                                         {"UTL_HTTP.BAD_ARGUMENT", 29261},
                                                         {"UTL_HTTP.END_OF_BODY", 29266},
                                                         {"UTL_TCP.END_OF_INPUT", 29259},
                                                         {"UTL_TCP.NETWORK_ERROR", 29260},
                                                         {"UTL_TCP.BAD_ARGUMENT", 29261},
                                                         {"UTL_FILE.INVALID_PATH", 29280},
                                                         {"UTL_FILE.INVALID_MODE", 29281},
                                                         {"UTL_FILE.INVALID_FILEHANDLE", 29282},
                                                         {"UTL_FILE.INVALID_OPERATION", 29283},
                                                         {"UTL_FILE.READ_ERROR", 29284},
                                                         {"UTL_FILE.WRITE_ERROR", 29285},
                                                         {"UTL_FILE.INVALID_MAXLINESIZE", 29287},
                                                         {"UTL_FILE.INVALID_FILENAME", 29288},
                                                         {"UTL_FILE.ACCESS_DENIED", 29289}};
    for (const auto &[n, code] : names)
        if (name == n)
            return code;
    return 0;
}

std::string oraText(int code, const std::string &message)
{
    char head[16];
    std::snprintf(head, sizeof head, "ORA-%05d: ", code);
    return head + message;
}

bool isSqlFunction(const std::string &name)
{
    static const std::set<std::string> names = {
        "NVL",       "NVL2",     "TO_CHAR", "TO_DATE", "TO_NUMBER",   "TO_TIMESTAMP", "SUBSTR",
        "INSTR",     "LENGTH",   "UPPER",   "LOWER",   "INITCAP",     "TRIM",         "LTRIM",
        "RTRIM",     "LPAD",     "RPAD",    "REPLACE", "ROUND",       "TRUNC",        "MOD",
        "ABS",       "SIGN",     "CEIL",    "FLOOR",   "POWER",       "SQRT",         "GREATEST",
        "LEAST",     "COALESCE", "DECODE",  "CHR",     "ASCII",       "ADD_MONTHS",   "MONTHS_BETWEEN",
        "LAST_DAY",  "CONCAT",   "NULLIF",  "USERENV", "SYS_CONTEXT", "EXP",          "LN",
        "TRANSLATE", "EXTRACT"};
    return names.count(name) > 0;
}

bool isSessionValue(const std::string &name)
{
    static const std::set<std::string> names = {
        "SYSDATE",      "SYSTIMESTAMP",      "CURRENT_DATE",       "CURRENT_TIMESTAMP", "USER",
        "ORA_SYSEVENT", "ORA_DICT_OBJ_NAME", "ORA_DICT_OBJ_OWNER", "ORA_DICT_OBJ_TYPE", "ORA_LOGIN_USER"};
    return names.count(name) > 0;
}

} // namespace plsql
