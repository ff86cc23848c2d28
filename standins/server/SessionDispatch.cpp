// The statement forms answered on their own.

#include "standins/server/CollectionTypes.h"
#include "standins/server/DebugStatements.h"
#include "standins/server/Dictionary.h"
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
#include "standins/server/SeededViews.h"
#include "standins/server/Session.h"
#include "standins/server/TableDictionary.h"
#include "standins/server/TableMaintenance.h"
#include "standins/server/TriggerStatements.h"
#include "standins/server/TypeCatalog.h"
#include "standins/server/UnitErrors.h"
#include "standins/server/ViewDictionary.h"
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
    if (const OraError refused = standin::refusedForm(sql, standin::versionOfBanner(g_options.banner));
        refused.code) {
        fail(out, refused);
        return true;
    }
    if (answerMonitorStatement(sql, out) || refuseTakenName(sql, out))
        return true;
    if (answerTemporaryTableStatement(sql, autoCommit, binds, bindRooms, out))
        return true;
    if (answerReferencedTableDrop(sql, out) || answerViewRename(sql, out) || answerBinStatement(sql, out))
        return true;
    if (standin::LockTableStatement lock = standin::parseLockTable(sql, m_schema); lock.isLock) {
        answerLockTable(lock, autoCommit != 0, out);
        return true;
    }
    // The seed can fill any dictionary view, so every view is rebuilt before it runs again.
    if (standin::namesIndexDictionary(sql) || standin::namesObjectDictionary(sql) ||
        standin::namesTableDictionary(sql) || standin::namesDimensionView(sql) ||
        standin::isJavaStatement(sql) || standin::namesXmlSchemas(sql) || standin::namesSeededView(sql) ||
        standin::isObjectGrantStatement(sql) || standin::namesPrivilegeView(sql) || [&] {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            return standin::mayRevivePurgedGrants(g_sys, sql);
        }()) {
        *readsDictionary = true;
        OraError dictionaryError;
        if (!refreshIndexDictionary(sql, dictionaryError) || !refreshObjectDictionary(dictionaryError)) {
            fail(out, dictionaryError);
            return true;
        }
    }
    if (answerJavaCreate(sql, out) || answerRegisterSchema(sql, binds, out) ||
        answerReferencesRevoke(sql, out))
        return true;
    if (standin::namesAnyDbaView(sql) || standin::namesDbaAccountView(sql)) {
        *readsDictionary = true;
        std::lock_guard<std::mutex> lock(g_sysMutex);
        if (!standin::hasDictionaryRights(g_sys, m_user, standin::versionOfBanner(g_options.banner))) {
            fail(out, oraError(942));
            return true;
        }
    }
    if (standin::namesUpdatableColumns(sql)) {
        *readsDictionary = true;
        std::string text;
        std::lock_guard<std::mutex> lock(g_sysMutex);
        if (!standin::refreshUpdatableColumns(g_sys, existingSchemasLocked(), schemaPath, &text)) {
            fail(out, oraError(600, {text}));
            return true;
        }
    }
    standin::MaterializedViewStatement mview;
    bool mviewStatement = false;
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        mviewStatement = standin::parseMaterializedViewStatement(
            g_sys, m_schema, sql, standin::versionOfBanner(g_options.banner),
            [](const std::string &owner, const std::string &table) {
                return storedCreateText(owner, "table", table);
            },
            &mview);
    }
    if (mviewStatement) {
        // DDL: the open transaction ends first.
        OraError mviewErr = mview.error;
        if (!mviewErr.code && commit(mviewErr))
            mviewErr = runMaterializedView(mview);
        if (mviewErr.code)
            fail(out, mviewErr);
        else
            out.u8(0).u64(0).u32(0).u32(0);
        return true;
    }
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
    std::string alteredSchema, alteredName;
    if (standin::alteredTable(sql, m_schema, &alteredSchema, &alteredName)) {
        // DDL: the open transaction ends first.
        OraError alterErr;
        if (commit(alterErr))
            alterErr = alterTable(sql, alteredSchema, alteredName);
        if (!alterErr.code && standin::alterationInvalidates(sql)) {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            standin::invalidateDependents(g_sys, alteredName);
        }
        if (alterErr.code)
            fail(out, alterErr);
        else
            out.u8(0).u64(0).u32(0).u32(0);
        return true;
    }
    if (standin::ObjectMaintenance maintained; standin::parseObjectMaintenance(sql, m_schema, &maintained)) {
        // DDL: the open transaction ends first.
        OraError maintainErr;
        if (commit(maintainErr) && attachNamedSchema(maintained.schema, 1418, maintainErr))
            maintainErr = standin::checkMaintainedObject(m_db, aliasOf(maintained.schema), maintained);
        if (maintainErr.code)
            fail(out, maintainErr);
        else
            out.u8(0).u64(0).u32(0).u32(0);
        return true;
    }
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
        if (renameErr.code)
            fail(out, renameErr);
        else
            out.u8(0).u64(0).u32(0).u32(0);
        return true;
    }
    OraError typeErr;
    if (standin::runTypeStatement(m_db, m_schema, sql, typeErr.code, typeErr.text)) {
        if (typeErr.code) {
            fail(out, typeErr);
        } else {
            {
                std::lock_guard<std::mutex> lock(g_sysMutex);
                standin::recordTypeStatement(g_sys, m_schema, sql, serverTime());
                standin::recordCollectionType(g_sys, m_schema, sql);
            }
            out.u8(0).u64(0).u32(0).u32(0);
        }
        return true;
    }

    if (const standin::ObjectTableStatement table = standin::parseObjectTableStatement(m_schema, sql);
        table.isCreate) {
        OraError tableErr{table.errorCode, table.errorText};
        // DDL: the open transaction ends first.
        if (!tableErr.code && commit(tableErr))
            tableErr.code = standin::createObjectTable(m_db, m_schema, table, tableErr.text);
        if (tableErr.code)
            fail(out, tableErr);
        else
            out.u8(0).u64(0).u32(0).u32(0);
        return true;
    }
    if (const standin::PlanStatement plan = standin::parsePlanStatement(sql);
        plan.kind != standin::PlanStatement::None) {
        answerPlanStatement(plan, out);
        return true;
    }
    if (standin::isPlsqlBlock(sql) && runPlsqlBlock(sql, binds, bindRooms, autoCommit, out))
        return true;
    if (std::string block, column; standin::debugQueryBlock(sql, &block, &column)) {
        answerDebugQuery(block, column, out);
        return true;
    }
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
    const std::string &statement = indexCreate.sql.empty() ? sql : indexCreate.sql;
    standin::RewriteContext ctx{m_schema, existingSchemas()};
    if (!standin::rewriteMetadataCall(statement, m_schema, storedCreateText, &r))
        r = standin::rewriteStatement(
            standin::rewriteObjectReferences(
                m_schema, standin::rewriteXmlTypeCalls(standin::rewriteJavaCalls(statement))),
            ctx);
    if (r.createsIndex)
        for (const auto &[column, value] : indexCreate.settings)
            r.tableSettings[column] = value;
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
