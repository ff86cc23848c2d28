#pragma once

// DBMS_XMLSTORE's contexts: a table's rows written from a ROWSET document, one ROW element a row and
// one child element a column. INSERTXML inserts each row, UPDATEXML and DELETEXML find each row by the
// key columns set (all the row's columns when none are) and change or remove it; each answers the rows
// it touched. The table's and the columns' names are checked as simple SQL names; the values are
// binds.

#include "standins/server/plsql/Host.h"
#include "standins/server/plsql/Runtime.h"
#include "standins/server/plsql/Value.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plsql {

class XmlStores
{
public:
    using RunSql = std::function<SqlResult(const std::string &sql, const std::vector<Value> &binds)>;

    // Runs DBMS_XMLSTORE.member when it is one of the contexts' (NEWCONTEXT, SETKEYCOLUMN,
    // CLEARKEYCOLUMNLIST, SETUPDATECOLUMN, CLEARUPDATECOLUMNLIST, SETROWTAG, INSERTXML, UPDATEXML,
    // DELETEXML, CLOSECONTEXT); false otherwise.
    bool call(const std::string &member, std::vector<Value> &args, Value *result, const RunSql &runSql,
              Failure *error);

    // DBMS_XMLSTORE.CTXTYPE; null for another name.
    static VarPtr makeType(const std::string &name);

private:
    struct Context
    {
        std::string table; // quoted, with its schema when given
        std::vector<std::string> keys, updates;
        std::string rowTag = "ROW";
    };
    Failure write(Context &context, const std::string &member, const Value &document, const RunSql &runSql,
                  Value *result);
    std::map<int, Context> m_contexts;
    int m_next = 1;
};

} // namespace plsql
