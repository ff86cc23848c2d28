// Views renamed, Java objects, XML schemas and materialized views.

#include "standins/server/CatalogStatements.h"
#include "standins/server/CollectionTypes.h"
#include "standins/server/DimensionStatements.h"
#include "standins/server/DirectoryStatements.h"
#include "standins/server/IndexStatements.h"
#include "standins/server/MaterializedViewLogs.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/ObjectGrants.h"
#include "standins/server/RemoteLinks.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/SchemaObjectCatalog.h"
#include "standins/server/Session.h"
#include "standins/server/SqliteResults.h"
#include "standins/server/TableMaintenance.h"
#include "standins/server/TriggerStatements.h"
#include "standins/server/TypeCatalog.h"
#include "standins/server/ViewStatements.h"
#include "standins/server/XmlSchemas.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace standin::server {

// The content of a Java object: the bytes of a server file in a directory, or of the first row
// of a column (a temporary table of the session's schema read from the session's rows).
bool Session::javaContent(const standin::JavaCreate &create, std::string *content, OraError &err)
{
    if (create.from == standin::JavaCreate::Text) {
        *content = create.text;
        return true;
    }
    if (create.from == standin::JavaCreate::Bfile) {
        std::vector<std::string> paths;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            paths = standin::query(g_sys, "SELECT PATH FROM DIRECTORIES WHERE NAME = ?", {create.directory});
        }
        if (paths.empty()) {
            err = oraError(22285, {"FILEOPEN"});
            return false;
        }
        std::ifstream file(paths.front() + "/" + create.file, std::ios::binary);
        if (!file) {
            err = oraError(22288, {"FILEOPEN"});
            return false;
        }
        content->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return true;
    }
    if (!attachNamedSchema(create.lobOwner, 942, err))
        return false;
    const std::string table =
        (create.lobOwner == m_schema ? std::string() : standin::quotedIdentifier(create.lobOwner) + ".") +
        standin::quotedIdentifier(create.lobTable);
    std::string sql = "SELECT " + standin::quotedIdentifier(create.lobColumn) + " FROM " + table;
    if (create.lobOwner == m_schema)
        sessionTemporaryTables(&sql);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(m_db);
        sqlite3_finalize(st);
        err = message.find("no such column") != std::string::npos ? oraError(904, {create.lobColumn})
                                                                  : oraError(942);
        return false;
    }
    const bool row = sqlite3_step(st) == SQLITE_ROW;
    if (row)
        content->assign(static_cast<const char *>(sqlite3_column_blob(st, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    sqlite3_finalize(st);
    if (!row)
        err = oraError(1403);
    return row;
}

bool Session::answerJavaCreate(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    const standin::JavaCreate create =
        standin::parseJavaCreate(sql, m_schema, standin::versionOfBanner(g_options.banner));
    if (!create.matched)
        return false;
    OraError err = create.error;
    if (!err.code && !existingSchemas().count(create.owner))
        err = oraError(1435);
    std::string content;
    // DDL: what is open is committed first.
    if (!err.code && commit(err) && javaContent(create, &content, err)) {
        standin::CatalogStatementResult result;
        std::lock_guard<std::mutex> lock(g_sysMutex);
        standin::storeJavaObject(g_sys, create, content, serverTime(), &result);
        err = {result.code, result.text};
    }
    answerDone(err, out);
    return true;
}

bool Session::answerRegisterSchema(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    const std::vector<Value> &binds = statement.binds;
    std::vector<std::string> texts;
    for (const Value &bind : binds)
        texts.push_back(bind.isNull() ? std::string() : bind.asText());
    const int version = standin::versionOfBanner(g_options.banner);
    const standin::XmlSchemaRegistration registration =
        standin::parseRegisterSchema(sql, m_schema, texts, version);
    if (!registration.matched)
        return false;
    OraError err = registration.error;
    if (!err.code && !existingSchemas().count(registration.owner))
        err = oraError(1435);
    if (!err.code && commit(err)) {
        standin::CatalogStatementResult result;
        std::lock_guard<std::mutex> lock(g_sysMutex);
        standin::registerXmlSchema(g_sys, registration, version, &result);
        err = {result.code, result.text};
    }
    answerDone(err, out);
    return true;
}

// RENAME of a view of the session's schema: made again under the new name, its comments and
// triggers moved with it, as the server renames a view.
bool Session::answerViewRename(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    std::string owner, from, to;
    const size_t first = sql.find_first_not_of(" \t\r\n");
    if (!m_db || first == std::string::npos || upper(sql.substr(first, 6)) != "RENAME" ||
        !standin::renamedTable(sql, m_schema, &owner, &from, &to) || !standin::isView(m_db, "main", from))
        return false;
    OraError err;
    if (!commit(err)) {
        fail(out, err);
        return true;
    }
    {
        const ForeignKeysOff keysOff(m_db, true);
        std::lock_guard<std::mutex> lock(g_sysMutex);
        err = standin::renameView(m_db, "main", g_sys, m_schema, from, to, mapSqliteError);
        if (!err.code && !standin::renameTableSettings(g_sys, m_schema, from, to))
            err = oraError(600, {sqlite3_errmsg(g_sys)});
        if (!err.code)
            standin::moveTableTriggers(g_sys, m_schema, from, to, nullptr);
        ++g_tableSettingsGeneration;
    }
    answerDone(err, out);
    return true;
}

// A statement of the server's own, run as the session's DDL or DML runs (DDL ends what is open).
OraError Session::runOwnStatement(const std::string &sql)
{
    const standin::RewriteContext ctx = rewriteContext();
    const standin::Rewritten r =
        standin::rewriteStatement(standin::rewriteObjectReferences(m_schema, sql), ctx);
    if (r.kind == standin::Rewritten::Error)
        return {r.errorCode, r.errorText};
    OraError err;
    if (!attachSchemas(r.attach, err) || (r.ddl && !commit(err)))
        return err;
    if (!r.ddl && !inTransaction())
        m_transaction.begin(m_db);
    m_authorizeAll = r.ddl;
    const ForeignKeysOff keysOff(m_db, r.ddl);
    const int64_t rows = runChange(r.sql, {}, err);
    m_authorizeAll = false;
    if (rows < 0)
        return err;
    if (r.ddl)
        addColumnLimits(r.attach);
    return {};
}

// The value of a date expression, as the session's SYSDATE writes dates.
OraError Session::evaluateDate(const std::string &expression, std::string *value)
{
    const standin::RewriteContext ctx = rewriteContext();
    const standin::Rewritten r = standin::rewriteStatement("SELECT " + expression + " FROM DUAL", ctx);
    if (r.kind == standin::Rewritten::Error)
        return {r.errorCode, r.errorText};
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, r.sql.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK)
        return mapSqliteError(m_db, rc);
    rc = sqlite3_step(st);
    const unsigned char *text = rc == SQLITE_ROW ? sqlite3_column_text(st, 0) : nullptr;
    *value = text ? reinterpret_cast<const char *>(text) : "";
    sqlite3_finalize(st);
    // A date the server could not read is no date.
    return value->size() >= 10 && (*value)[4] == '-' ? OraError{} : oraError(932, {"DATE", "NUMBER"});
}

// A materialized view's container: built from the query (empty until a refresh when deferred),
// changed or dropped with the view, which is then recorded.
OraError Session::runMaterializedView(const standin::MaterializedViewStatement &mview)
{
    const std::string container = "\"" + mview.owner + "\"." + standin::quotedIdentifier(mview.name);
    // The first refresh is at START WITH, else at the first NEXT (left open when the stand-in
    // cannot reckon it, as for date arithmetic).
    std::string startDate;
    if (!mview.startWith.empty()) {
        if (const OraError e = evaluateDate(mview.startWith, &startDate); e.code)
            return e;
    } else if (!mview.next.empty() && evaluateDate(mview.next, &startDate).code) {
        startDate.clear();
    }
    if (mview.kind == standin::MaterializedViewStatement::Create && !mview.prebuilt) {
        if (const OraError e = runOwnStatement("CREATE TABLE " + container + " AS " + mview.query); e.code)
            return e;
        if (mview.deferred)
            if (const OraError e = runOwnStatement("DELETE FROM " + container); e.code)
                return e;
    } else if (mview.kind == standin::MaterializedViewStatement::Create) {
        // Built on a table of its own, the query still has to read what it names.
        if (const OraError e = runOwnStatement("SELECT * FROM (" + mview.query + ") WHERE 1 = 0"); e.code)
            return e;
    } else if (mview.kind == standin::MaterializedViewStatement::Drop && !mview.prebuilt) {
        if (const OraError e = runOwnStatement("DROP TABLE " + container); e.code)
            return e;
    }
    OraError err;
    if (!commit(err))
        return err;
    std::lock_guard<std::mutex> lock(g_sysMutex);
    const bool recorded =
        mview.kind == standin::MaterializedViewStatement::Drop
            ? standin::forgetMaterializedView(g_sys, mview.owner, mview.name) &&
                  (mview.prebuilt || standin::recordTableSettings(g_sys, mview.owner, mview.name, {}, true))
            : standin::recordMaterializedView(g_sys, mview, startDate, serverTime()) &&
                  standin::recordTableSettings(g_sys, mview.owner, mview.name, mview.settings,
                                               mview.kind == standin::MaterializedViewStatement::Create &&
                                                   !mview.prebuilt);
    ++g_tableSettingsGeneration;
    return recorded ? OraError{} : oraError(600, {sqlite3_errmsg(g_sys)});
}

// A complete refresh: the container's rows are the query's again.
OraError Session::refillMaterializedView(const std::string &owner, const std::string &name)
{
    std::string query;
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        query = standin::materializedViewQuery(g_sys, owner, name);
    }
    const std::string container = "\"" + owner + "\"." + standin::quotedIdentifier(name);
    if (const OraError e = runOwnStatement("DELETE FROM " + container); e.code)
        return e;
    if (const OraError e = runOwnStatement("INSERT INTO " + container + " " + query); e.code)
        return e;
    std::lock_guard<std::mutex> lock(g_sysMutex);
    return standin::markMaterializedViewRefreshed(g_sys, owner, name, serverTime())
               ? OraError{}
               : oraError(600, {sqlite3_errmsg(g_sys)});
}

// CREATE, ALTER and DROP MATERIALIZED VIEW (MaterializedViews.h).
bool Session::answerMaterializedView(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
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
        answerDone(mviewErr, out);
        return true;
    }
    return false;
}

// CREATE TYPE and TYPE BODY, ALTER and DROP TYPE (TypeCatalog.h, CollectionTypes.h).
bool Session::answerTypeStatement(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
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
    return false;
}

// CREATE TABLE ... OF an object type.
bool Session::answerObjectTable(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    if (const standin::ObjectTableStatement table = standin::parseObjectTableStatement(m_schema, sql);
        table.isCreate) {
        OraError tableErr{table.errorCode, table.errorText};
        // DDL: the open transaction ends first.
        if (!tableErr.code && commit(tableErr))
            tableErr.code = standin::createObjectTable(m_db, m_schema, table, tableErr.text);
        answerDone(tableErr, out);
        return true;
    }
    return false;
}

} // namespace standin::server
