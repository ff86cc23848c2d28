// Indexes: the ALTER INDEX forms answered on their own.

#include "standins/server/IndexStatements.h"
#include "standins/server/Session.h"
#include "standins/server/TableMaintenance.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <mutex>
#include <string>

namespace standin::server {

// ALTER INDEX ... COALESCE | COMPUTE STATISTICS (IndexStatements.h): the index must be there.
bool Session::answerObjectMaintenance(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    if (standin::ObjectMaintenance maintained; standin::parseObjectMaintenance(sql, m_schema, &maintained)) {
        // DDL: the open transaction ends first.
        OraError maintainErr;
        if (commit(maintainErr) && attachNamedSchema(maintained.schema, 1418, maintainErr))
            maintainErr = standin::checkMaintainedObject(m_db, aliasOf(maintained.schema), maintained);
        answerDone(maintainErr, out);
        return true;
    }
    return false;
}

// ALTER INDEX ... RENAME TO: the index keeps its storage and options under the new name.
bool Session::answerIndexRename(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    standin::IndexRename indexRename;
    if (OraError renameErr; standin::parseIndexRename(sql, m_schema, &indexRename, &renameErr)) {
        // DDL: the open transaction ends first.
        if (!renameErr.code && commit(renameErr)) {
            if (attachNamedSchema(indexRename.schema, 1418, renameErr))
                renameErr = standin::renameIndex(m_db, aliasOf(indexRename.schema), indexRename);
            // The index keeps its storage and options under the new name.
            std::lock_guard<std::mutex> lock(g_sysMutex);
            if (!renameErr.code && !standin::renameIndexSettings(g_sys, indexRename.schema, indexRename.name,
                                                                 indexRename.newName))
                renameErr = oraError(600, {sqlite3_errmsg(g_sys)});
        }
        answerDone(renameErr, out);
        return true;
    }
    return false;
}

} // namespace standin::server
