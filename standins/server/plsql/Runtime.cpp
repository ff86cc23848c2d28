#include "standins/server/plsql/Runtime.h"

#include "standins/server/plsql/Debugger.h"

#include <cstdio>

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

const std::shared_ptr<const Unit> &xmlTypeUnit()
{
    static const std::shared_ptr<const Unit> unit = [] {
        auto u = std::make_shared<Unit>();
        u->kind = Unit::ObjectType;
        u->name = "XMLTYPE";
        Param text;
        text.name = "TEXT";
        text.type.scalar.base = "CLOB";
        u->attributes.push_back(std::move(text));
        return u;
    }();
    return unit;
}

VarPtr builtinPackageType(const std::string &name)
{
    if (name == "XMLTYPE" || name == "SYS.XMLTYPE") {
        auto v = std::make_shared<Var>();
        v->shape = Var::Record;
        v->objectType = xmlTypeUnit();
        v->objectOwner = "SYS";
        v->atomicNull = true;
        v->fieldOrder.push_back("TEXT");
        v->fields["TEXT"] = std::make_shared<Var>();
        v->fields["TEXT"]->type.base = "CLOB";
        return v;
    }
    if (name.rfind("DBMS_DEBUG.", 0) == 0)
        return DebugSession::makeType(name.substr(11));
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
                                                         {"SYS_INVALID_ROWID", 1410}};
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

} // namespace plsql
