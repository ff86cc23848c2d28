#pragma once

// DBMS_XMLGEN's contexts: a query (its text with binds set by name, or an open cursor variable's rows)
// written as a ROWSET document of ROW elements, one element per column.

#include "standins/server/plsql/Host.h"
#include "standins/server/plsql/Value.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plsql {

class XmlContexts
{
public:
    using RunSql = std::function<SqlResult(const std::string &sql, const std::vector<Value> &binds)>;

    // Runs DBMS_XMLGEN.member when it is one of the context's (NEWCONTEXT, SETBINDVALUE, SETMAXROWS,
    // SETSKIPROWS, SETNULLHANDLING, GETXML, GETXMLTYPE, GETNUMROWSPROCESSED, CLOSECONTEXT); false otherwise.
    bool call(const std::string &member, std::vector<Value> &args, Value *result, const RunSql &runSql,
              Failure *error);

private:
    struct Context
    {
        std::string query;                    // a text's; empty for a cursor's rows
        std::map<std::string, Value> binds;   // by name, without the colon
        std::vector<std::string> columns;     // a cursor's
        std::vector<std::vector<Value>> rows; // a cursor's, not yet written
        double maxRows = -1, skipRows = 0;
        int nulls = 0; // DROP_NULLS, NULL_ATTR or EMPTY_TAG
        size_t processed = 0;
    };
    Failure document(Context &context, const RunSql &runSql, Value *out);
    std::map<int, Context> m_contexts;
    int m_next = 1;
};

} // namespace plsql
