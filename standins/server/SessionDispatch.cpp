// The statement forms a session answers on their own, in the order they are tried, before a statement is
// rewritten for SQLite.

#include "standins/server/DimensionStatements.h"
#include "standins/server/DirectoryStatements.h"
#include "standins/server/IndexStatements.h"
#include "standins/server/MaterializedViewLogs.h"
#include "standins/server/Metadata.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/ObjectGrants.h"
#include "standins/server/RefusedForms.h"
#include "standins/server/RemoteLinks.h"
#include "standins/server/SchemaObjectCatalog.h"
#include "standins/server/Session.h"
#include "standins/server/TableMaintenance.h"
#include "standins/server/TriggerStatements.h"
#include "standins/server/TypeCatalog.h"
#include "standins/server/ViewStatements.h"
#include "standins/server/XmlSchemas.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace standin::server {

// Runs the statement forms answered on their own; otherwise rewrites it for SQLite into `r`.
bool Session::answerRecognisedStatement(const std::string &sql, uint8_t autoCommit,
                                        const std::vector<Value> &binds, const std::vector<size_t> &bindRooms,
                                        standin::Writer &out, standin::Rewritten &r, bool *readsDictionary)
{
    // Each form is answered in its family's file; they are tried in this order and the first that
    // answers (a result or an error) ends the search. The dictionary refreshes come before the forms
    // that read what they fill.
    static constexpr Form kForms[] = {
        &Session::answerRefusedForm,             // refused at the release the server reports
        &Session::answerMonitorStatement,        // the monitor's V$ views, ALTER SYSTEM
        &Session::refuseTakenName,               // CREATE of a name another kind of object has
        &Session::answerTemporaryTableStatement, // global temporary tables
        &Session::answerReferencedTableDrop,     // DROP TABLE of a parent of other schemas' keys
        &Session::answerViewRename,              // RENAME of a view
        &Session::answerBinStatement,            // the recycle bin
        &Session::answerLockTable,               // LOCK TABLE
        &Session::refreshReadDictionary,         // the object, index and privilege views read
        &Session::answerJavaCreate,              // CREATE JAVA
        &Session::answerRegisterSchema,          // XML schemas registered
        &Session::answerReferencesRevoke,        // REVOKE REFERENCES
        &Session::refuseDictionaryWithoutRights, // DBA_ views
        &Session::refreshUpdatableColumns,       // ALL_UPDATABLE_COLUMNS
        &Session::answerMaterializedView,        // materialized views
        &Session::answerCatalogStatement,        // what the SYS database keeps alone
        &Session::answerAlterTable,              // ALTER TABLE
        &Session::answerObjectMaintenance,       // ALTER INDEX ... COALESCE | COMPUTE STATISTICS
        &Session::answerIndexRename,             // ALTER INDEX ... RENAME TO
        &Session::answerTypeStatement,           // object and collection types
        &Session::answerObjectTable,             // CREATE TABLE ... OF a type
        &Session::answerPlanStatement,           // EXPLAIN PLAN and the PLAN_TABLE
        &Session::runPlsqlBlock,                 // anonymous blocks
        &Session::answerMerge,                   // MERGE
        &Session::answerDebugQuery,              // DBMS_DEBUG's functions from DUAL
    };
    const Statement statement{sql, autoCommit, binds, bindRooms, readsDictionary};
    for (const Form form : kForms)
        if ((this->*form)(statement, out))
            return true;
    // The index forms SQLite does not take are turned into one it does, or refused.
    standin::IndexCreate indexCreate;
    if (OraError createErr; standin::prepareIndexCreate(sql, m_schema, &indexCreate, &createErr)) {
        // A bitmap join index's own text indexes its join columns, which another may share.
        if (!createErr.code && !indexCreate.settings.count("JOIN_INDEX"))
            createErr = standin::checkColumnListNotIndexed(m_db, "main", indexCreate.sql);
        if (createErr.code) {
            fail(out, createErr);
            return true;
        }
    }
    const std::string &toRewrite = indexCreate.sql.empty() ? sql : indexCreate.sql;
    const standin::RewriteContext ctx = rewriteContext();
    if (!standin::rewriteMetadataCall(toRewrite, m_schema, storedCreateText, &r))
        r = standin::rewriteStatement(
            standin::rewriteObjectReferences(
                m_schema, standin::rewriteXmlTypeCalls(standin::rewriteJavaCalls(toRewrite))),
            ctx);
    if (r.createsIndex)
        for (const auto &[column, value] : indexCreate.settings)
            r.tableSettings[column] = value;
    return false;
}

// A form its release does not know yet answers the error that release's parser gives.
bool Session::answerRefusedForm(const Statement &statement, standin::Writer &out)
{
    const OraError refused = standin::refusedForm(statement.sql, standin::versionOfBanner(g_options.banner));
    if (!refused.code)
        return false;
    fail(out, refused);
    return true;
}

// The statements the SYS database keeps alone (CatalogStatements.h and its neighbours), each tried
// under its lock: DDL, so the open transaction ends first.
bool Session::answerCatalogStatement(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    standin::CatalogStatementResult catalogResult;
    std::vector<std::pair<std::string, std::string>> refreshed;
    OraError commitErr;
    bool catalogStatement = false;
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        catalogStatement =
            standin::runCatalogStatement(g_sys, m_user, m_schema, sql, serverTime(), &catalogResult,
                                         columnsOfTableOrView) ||
            standin::runSchemaObjectStatement(g_sys, m_user, m_schema, sql, serverTime(), &catalogResult) ||
            standin::runDirectoryStatement(g_sys, m_user, sql, &catalogResult) ||
            standin::runDimensionStatement(
                g_sys, m_schema, sql,
                [](const std::string &owner, const std::string &table) {
                    return !storedCreateText(owner, "table", table).empty();
                },
                &catalogResult) ||
            standin::refuseRemoteQuery(g_sys, m_schema, sql, &catalogResult) ||
            standin::runJavaStatement(g_sys, m_schema, sql, &catalogResult) ||
            standin::runAlterViewStatement(
                g_sys, m_schema, sql,
                [](const std::string &owner, const std::string &view) {
                    return !storedCreateText(owner, "view", view).empty();
                },
                [this](const std::string &owner, const std::string &view) {
                    // SQLite reads a view's tables only when it is used.
                    OraError err;
                    if (!attachNamedSchema(owner, 942, err) || view.find('"') != std::string::npos)
                        return false;
                    sqlite3_stmt *st = nullptr;
                    const int rc = sqlite3_prepare_v2(
                        m_db, ("SELECT * FROM \"" + aliasOf(owner) + "\".\"" + view + "\"").c_str(), -1, &st,
                        nullptr);
                    sqlite3_finalize(st);
                    return rc == SQLITE_OK;
                },
                &catalogResult) ||
            standin::runXmlSchemaStatement(g_sys, m_schema, sql, standin::versionOfBanner(g_options.banner),
                                           &catalogResult) ||
            standin::runTableMaintenance(
                g_sys, m_schema, sql, serverTime(),
                [](const std::string &owner, const std::string &table) {
                    return !storedCreateText(owner, "table", table).empty();
                },
                [this](const std::string &owner, const std::string &table) {
                    return countRows(owner, table);
                },
                &catalogResult) ||
            standin::runTriggerStatement(
                g_sys, m_schema, sql, standin::versionOfBanner(g_options.banner),
                [](const std::string &owner, const std::string &name) {
                    return !storedCreateText(owner, "table", name).empty()  ? std::string("TABLE")
                           : !storedCreateText(owner, "view", name).empty() ? std::string("VIEW")
                                                                            : std::string();
                },
                &catalogResult) ||
            standin::runObjectGrantStatement(g_sys, m_user, sql, &catalogResult) ||
            standin::runAccountStatement(g_sys, m_user, sql, serverTime(),
                                         standin::versionOfBanner(g_options.banner), accountHooks(),
                                         &catalogResult) ||
            standin::runIndexAlteration(
                g_sys, m_schema, sql,
                [](const std::string &owner, const std::string &index) {
                    return !storedCreateText(owner, "index", index).empty();
                },
                &catalogResult) ||
            standin::runMaterializedViewRefresh(g_sys, m_schema, sql, &refreshed, &catalogResult) ||
            standin::runMaterializedViewLogStatement(
                g_sys, m_schema, sql, standin::versionOfBanner(g_options.banner),
                [](const std::string &owner, const std::string &table) {
                    return storedCreateText(owner, "table", table);
                },
                &catalogResult);
    }
    if (catalogStatement) {
        // DDL: the open transaction ends first.
        if (!catalogResult.code)
            for (const auto &[owner, name] : refreshed)
                if (const OraError e = refillMaterializedView(owner, name); e.code && !catalogResult.code) {
                    catalogResult.code = e.code;
                    catalogResult.text = e.text;
                }
        if (catalogResult.code)
            fail(out, {catalogResult.code, catalogResult.text});
        else if (!commit(commitErr))
            fail(out, commitErr);
        else if (compileStoredUnits(sql))
            out.u8(static_cast<uint8_t>(standin::Reply::Info)).error(oraError(24344)).u64(0).u32(0).u32(0);
        else
            out.u8(0).u64(0).u32(0).u32(0);
        return true;
    }
    return false;
}

// The answer of a statement that returns nothing: done, or its error.
void Session::answerDone(const OraError &err, standin::Writer &out)
{
    if (err.code)
        fail(out, err);
    else
        out.u8(0).u64(0).u32(0).u32(0);
}

} // namespace standin::server
