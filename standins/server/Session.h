// One login to the stand-in server: its SQLite connection, transaction, cursor and PL/SQL state. Its
// members are defined by statement family, each in the file named above its declarations; the forms
// answered on their own are dispatched in SessionDispatch.cpp.

#pragma once

#include "standins/server/AccountCatalog.h"
#include "standins/server/CrossSchemaKeys.h"
#include "standins/server/EventTriggers.h"
#include "standins/server/ExplainPlan.h"
#include "standins/server/FetchAhead.h"
#include "standins/server/FetchedLobs.h"
#include "standins/server/IdentityAlterations.h"
#include "standins/server/IndexDictionary.h"
#include "standins/server/JavaObjects.h"
#include "standins/server/KeptAnswers.h"
#include "standins/server/KeptByText.h"
#include "standins/server/KeptViewTexts.h"
#include "standins/server/MaterializedViews.h"
#include "standins/server/MergeStatements.h"
#include "standins/server/ObjectAccess.h"
#include "standins/server/PlsqlSession.h"
#include "standins/server/Rewriter.h"
#include "standins/server/ServerMonitorViews.h"
#include "standins/server/ServerState.h"
#include "standins/server/SessionFunctions.h"
#include "standins/server/TableDefinition.h"
#include "standins/server/TableLocks.h"
#include "standins/server/TableTriggers.h"
#include "standins/server/TextMatching.h"
#include "standins/server/TransactionStatements.h"
#include "standins/server/ViewChanges.h"
#include "standins/wire/Wire.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace standin::server {

class Session
{
public:
    Session(int fd) : m_fd(fd), m_requests(fd) {}
    ~Session();
    void serve();
    void interrupt();
    const std::string &user() const { return m_user; }
    static std::string textOf(sqlite3_value *value);
    static void fnSchema(sqlite3_context *ctx, int, sqlite3_value **);
    static void fnSeesTable(sqlite3_context *ctx, int, sqlite3_value **argv);
    static void fnSeesUnit(sqlite3_context *ctx, int, sqlite3_value **argv);
    uint64_t executeCount() const { return m_executeCount; }
    standin::SessionRow monitorRow() const;
    void kill();
    uint64_t serial() const { return m_serial; }
    bool isKilled() const { return m_killed.load(); }
    uint64_t sid() const { return m_sid; }
    bool runAs(const std::string &user, const std::string &sql, OraError &err);

private:
    // A statement of the client on its way through the forms answered on their own.
    struct Statement
    {
        const std::string &sql;
        uint8_t autoCommit;
        const std::vector<Value> &binds;
        const std::vector<size_t> &bindRooms;
        bool *readsDictionary; // set by a form that reads the dictionary, answered or not
    };
    // A form answered on its own: true when it answered the statement (a result or an error), false
    // when the statement is not of its form. The table of them is in SessionDispatch.cpp.
    using Form = bool (Session::*)(const Statement &, standin::Writer &);

    // What one call into the engine learned of an embedded statement: its rewriting, its prepared
    // statement and whether its table has triggers. A loop runs the same text again and again.
    struct EmbeddedStatement
    {
        standin::Rewritten rewritten;
        sqlite3_stmt *prepared = nullptr;
        bool triggers = false;
        standin::DmlTarget target;
    };

    struct StoredFunction
    {
        Session *session;
        std::string package, name;
    };

    // A DML statement whose triggers fire: its table, the triggers and the table's columns; busy while
    // a row's triggers run (the table is mutating then).
    struct Firing
    {
        standin::DmlTarget target;
        std::vector<standin::TableTrigger> triggers;
        std::vector<std::string> columns;
        bool busy = false;
        int64_t rows = 0; // the rows an INSTEAD OF trigger ran for
        // The statement whose trigger ran this one, and the name of this one's row trigger in SQLite.
        Firing *outer = nullptr;
        std::string rowTrigger = "korvane_rows";
        // A single-row INSERT ... VALUES leaves its table readable to its BEFORE row triggers.
        bool singleRow = false, beforeRow = false;
        // Whether SQL naming the table is refused while this statement's row triggers run: a view
        // changed by INSTEAD OF triggers is not mutating.
        bool mutates(const std::string &sql) const
        {
            return busy && !(singleRow && beforeRow) && !(!triggers.empty() && triggers.front().insteadOf) &&
                   standin::namesTable(sql, target.table);
        }
        // A compound trigger's declarations through the statement, by OWNER.NAME.
        std::map<std::string, std::shared_ptr<plsql::CompoundState>> compound;
    };

    // The keys are not checked while the server changes tables itself: a table rebuilt is dropped with
    // its rows and made again under its name, which SQLite would take as deleting the parents of
    // the rows that name it. SQLite changes the setting only outside a transaction, as DDL runs.
    struct ForeignKeysOff
    {
        sqlite3 *db;
        bool off;
        ForeignKeysOff(sqlite3 *database, bool turnOff) : db(database), off(turnOff)
        {
            if (off)
                execSimple(db, "PRAGMA foreign_keys = OFF");
        }
        ~ForeignKeysOff()
        {
            if (off)
                execSimple(db, "PRAGMA foreign_keys = ON");
        }
        ForeignKeysOff(const ForeignKeysOff &) = delete;
        ForeignKeysOff &operator=(const ForeignKeysOff &) = delete;
    };

    using DictionaryRefresh =
        std::function<bool(sqlite3 *, const std::vector<standin::SchemaCatalog> &, int, std::string *)>;
    // The DML texts recognised, kept for their next runs with new binds.
    struct KeptRecognition
    {
        std::string schema;
        sqlite3 *db = nullptr;
        uint64_t generation = 0;
        int64_t dictionaryChanges = 0;
        standin::Rewritten rewritten;
    };
    using TextInSchema = std::pair<std::string, std::string>; // statement, schema
    struct ChangeKey
    {
        std::string sql, schema;
        uint64_t generation = 0, externalGeneration = 0;
        uint64_t accessLoads = 0;
        bool authorizeAll = false, checked = false;
        bool operator==(const ChangeKey &) const = default;
    };
    struct FinalizeStatement
    {
        void operator()(sqlite3_stmt *st) const { sqlite3_finalize(st); }
    };
    using PreparedChange = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
    struct KeptChange
    {
        ChangeKey key;
        PreparedChange statement;
    };

    // The connection: requests, login, the schema's SQLite connection, calls and kills (Session.cpp).
    static int64_t steadyMilliseconds();
    void beginCall();
    void endCall();
    bool answerKilled(standin::Writer &out);
    static void fail(standin::Writer &out, const OraError &e);
    void unregister();
    void closeDb();
    void finishCursor();
    bool openSchema(const std::string &schema, OraError &err);
    void login(standin::Reader &in, standin::Writer &out);
    std::string peerAddress() const;
    static void setFaults(standin::Reader &in, standin::Writer &out);
    void readFile(standin::Reader &in, standin::Writer &out);
    void breakSession(standin::Reader &in, standin::Writer &out);

    // Object privileges: attached schemas, the authorizer, external tables (SessionAccess.cpp).
    bool attachSchemas(const std::vector<std::string> &names, OraError &err);
    bool attachNamedSchema(const std::string &schema, int missing, OraError &err);
    static int authorize(void *self, int action, const char *table, const char *column, const char *database,
                         const char *source);
    int objectRefusal(int action, const std::string &owner, const std::string &table,
                      const std::string &column);
    void refreshObjectAccess();
    void watchClientStatement(const std::string &sql, const std::vector<std::string> &attached);
    int prepareChecked(const std::string &sql, sqlite3_stmt **st);
    bool isView(const std::string &database, const std::string &name);
    void refreshExternalTables();
    // The name of a schema's database in the session: "main" for its own.
    std::string aliasOf(const std::string &schema) const { return schema == m_schema ? "main" : schema; }

    // Executes: binds, array executes, the kept recognitions and the run of a rewritten statement
    // (SessionExecute.cpp).
    bool bindValues(sqlite3_stmt *st, const std::vector<Value> &binds);
    bool readBinds(standin::Reader &in, uint32_t count, std::vector<Value> &binds, standin::Writer &out);
    static std::vector<size_t> readBindRooms(standin::Reader &in, uint32_t count);
    void exec(standin::Reader &in, standin::Writer &out);
    void execArray(standin::Reader &in, standin::Writer &out);
    void execStatement(const std::string &sql, uint8_t autoCommit, const std::vector<Value> &binds,
                       const std::vector<size_t> &bindRooms, standin::Writer &out);
    std::string withColumnDefaults(const std::string &sql);
    static int64_t dictionaryChanges();
    bool reuseRecognition(const std::string &sql, standin::Rewritten &r);
    static bool changesOnlyRows(const standin::Rewritten &r, bool readsDictionary);
    void keepRecognition(const std::string &sql, const standin::Rewritten &r, uint64_t generation);
    standin::RewriteContext rewriteContext();
    std::string declaredColumnType(const std::string &schema, const std::string &table,
                                   const std::string &column);
    void execLocalStatement(const std::string &sql, uint8_t autoCommit, const std::vector<Value> &binds,
                            const std::vector<size_t> &bindRooms, standin::Writer &out);

    // The statement forms answered on their own: their table (SessionDispatch.cpp).
    bool answerRecognisedStatement(const std::string &sql, uint8_t autoCommit,
                                   const std::vector<Value> &binds, const std::vector<size_t> &bindRooms,
                                   standin::Writer &out, standin::Rewritten &r, bool *readsDictionary);
    bool answerRefusedForm(const Statement &statement, standin::Writer &out);
    bool answerCatalogStatement(const Statement &statement, standin::Writer &out);
    static void answerDone(const OraError &err, standin::Writer &out);

    // Transactions, table locks and waits (SessionTransactions.cpp).
    bool commit(OraError &err);
    bool answerLockTable(const Statement &statement, standin::Writer &out);
    bool sleepInterruptibly(double seconds, const std::function<bool()> &released = {});
    void markBlockChange();
    plsql::Failure plsqlTransaction(const std::string &statement);
    plsql::Failure beginAutonomous();
    plsql::Failure endAutonomous(bool normally);
    bool inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

    // DML: changes, their keys, and changes through views (SessionDml.cpp).
    long long countRows(const std::string &owner, const std::string &table);
    bool answerMerge(const Statement &statement, standin::Writer &out);
    plsql::SqlResult runMerge(const standin::MergePlan &plan, const std::vector<plsql::Value> &binds);
    int64_t runChange(const std::string &sql, const std::vector<Value> &binds, OraError &err,
                      Value *returned = nullptr);
    OraError changeError(int rc, sqlite3_stmt *st);
    OraError uniqueKeyError(sqlite3_stmt *st);
    OraError foreignKeyError(sqlite3_stmt *st);
    std::string keyName(const std::string &owner, const std::string &table,
                        const std::vector<std::string> &columns, const char *types);
    std::string catalogOf(const std::string &owner) const;
    bool viewCreateText(const std::string &owner, const std::string &name, std::string *text);
    std::string withViewRowids(const std::string &query, const std::pair<std::string, std::string> &source);
    int64_t runCheckedViewChange(standin::DmlTarget::Kind kind, const standin::ViewChange &change,
                                 const std::vector<Value> &binds, OraError &err, Value *returned);
    static std::string tableChangeText(standin::DmlTarget::Kind kind, const standin::ViewChange &change);
    int64_t runDml(const std::string &oracleSql, const std::string &sqliteSql,
                   const std::vector<Value> &binds, OraError &err, Value *returned = nullptr);
    std::vector<std::string> tableColumnNames(const std::string &owner, const std::string &table);
    int64_t runKeyChecked(const standin::DmlTarget &target, bool rowTriggers,
                          const std::function<int64_t()> &change, OraError &err);
    std::vector<std::string> keyColumnsTakingNull(const standin::DmlTarget &target);
    std::string keyCheckStep(const std::string &sql, int64_t bound);

    // Triggers: table, INSTEAD OF and system event triggers (SessionTriggers.cpp).
    OraError fireEventTriggers(const standin::DdlEvent &ddl, bool before);
    std::vector<standin::TableTrigger> firingTriggersLocked(const standin::DmlTarget &target);
    int64_t runInsteadOf(Firing &firing, const std::string &sqliteSql, const std::vector<Value> &binds,
                         OraError &err);
    static void fireViewRow(sqlite3_context *ctx, int argc, sqlite3_value **argv);
    static plsql::TriggerRow eventRow(const standin::DmlTarget &target);
    static std::string timingPoint(const standin::TableTrigger &t, bool before, bool rowLevel);
    bool fireTriggers(Firing &firing, bool before, bool rowLevel, plsql::TriggerRow &row, OraError &err);
    bool installRowTrigger(const Firing &firing, OraError &err);
    static void fireRowTriggers(sqlite3_context *ctx, int argc, sqlite3_value **argv);
    static Value valueOf(sqlite3_value *v);

    // PL/SQL: the host, blocks, SQL inside PL/SQL and stored functions called from SQL (SessionPlsql.cpp).
    standin::PlsqlSessionHost plsqlHost(std::map<std::string, std::string> event = {});
    int plsqlTableRefusal(const std::string &written, const std::string &verb, bool target, bool definer,
                          const std::string &schema);
    bool compileStoredUnits(const std::string &sql);
    static plsql::Value plsqlValue(Value v);
    static Value sqlValue(const plsql::Value &v);
    OraError identityRefusal(const std::string &oracleSql);
    void forgetEmbeddedStatements();
    EmbeddedStatement &embedded(const std::string &sql);
    plsql::SqlResult runEmbedded(const std::string &sql, const std::vector<plsql::Value> &binds);
    plsql::Failure runEmbeddedDdl(const std::string &text, bool commits);
    void installStoredFunctions(std::string &sql);
    void installStoredFunctionsNow(std::string &sql);
    void rewriteCollectionTables(std::string &sql, const std::vector<std::string> &functions,
                                 const std::vector<std::string> &packages);
    static void callStoredFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv);
    static void callCollectionFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv);
    bool answerDebugQuery(const Statement &statement, standin::Writer &out);
    bool runPlsqlBlock(const Statement &statement, standin::Writer &out);

    // Table DDL: ALTER TABLE, rebuilt tables, drops, the recycle bin and temporary tables
    // (SessionTables.cpp).
    std::vector<std::string> sessionTemporaryTables(std::string *sqliteSql);
    void noteSessionTemporaryRows(const std::vector<std::string> &names);
    void deleteTransactionTemporaryRows();
    bool answerTemporaryTableStatement(const Statement &statement, standin::Writer &out);
    static bool sqliteTableExists(sqlite3 *db, const std::string &database, const std::string &name);
    OraError commitAndRebuildOtherSchemasTables(std::vector<standin::TableAlteration> &alterations);
    bool answerReferencedTableDrop(const Statement &statement, standin::Writer &out);
    bool answerAlterTable(const Statement &statement, standin::Writer &out);
    bool answerBinStatement(const Statement &statement, standin::Writer &out);
    OraError alterTable(const std::string &sql, const std::string &schema, const std::string &table);
    OraError alterIdentityColumn(const std::string &schema, const std::string &table,
                                 const std::string &stored, const standin::IdentityModification &change);
    OraError checkConstraintNamesFree(const std::string &schema, const std::string &createSql);
    OraError checkConstraintNameFree(const std::string &schema, const std::string &table,
                                     const std::string &name);
    OraError checkAlteredRows(const std::string &schema, const std::string &table, const std::string &stored,
                              const standin::TableAlteration &alteration);
    OraError checkAddedForeignKeys(const std::string &sql, const std::string &schema,
                                   const std::string &table, const std::string &own);
    OraError rebuildTable(const std::string &alias, const std::string &schema, const std::string &table,
                          const standin::TableAlteration &alteration);
    // After DDL: the length checks of the session's own tables and of those of the schemas it named.
    void addColumnLimits(const std::vector<std::string> &namedSchemas);

    // Foreign keys to other schemas' tables and the REFERENCES privilege (SessionForeignKeys.cpp).
    std::vector<standin::CrossSchemaKey> crossSchemaKeys();
    void holdCrossSchemaKeys();
    OraError checkReferencesPrivilege(const std::string &owner, const std::string &refOwner,
                                      const std::string &refTable,
                                      const std::vector<std::string> &refColumns);
    OraError checkCrossSchemaKeys(const standin::Rewritten &r);
    OraError checkTruncatedParent(const std::string &sql);
    bool answerReferencesRevoke(const Statement &statement, standin::Writer &out);

    // Views renamed, Java objects, XML schemas and materialized views (SessionSchemaObjects.cpp).
    bool javaContent(const standin::JavaCreate &create, std::string *content, OraError &err);
    bool answerJavaCreate(const Statement &statement, standin::Writer &out);
    bool answerRegisterSchema(const Statement &statement, standin::Writer &out);
    bool answerViewRename(const Statement &statement, standin::Writer &out);
    bool answerMaterializedView(const Statement &statement, standin::Writer &out);
    bool answerTypeStatement(const Statement &statement, standin::Writer &out);
    bool answerObjectTable(const Statement &statement, standin::Writer &out);
    OraError runOwnStatement(const std::string &sql);
    OraError evaluateDate(const std::string &expression, std::string *value);
    OraError runMaterializedView(const standin::MaterializedViewStatement &mview);
    OraError refillMaterializedView(const std::string &owner, const std::string &name);

    // Indexes: the ALTER INDEX forms answered on their own (SessionIndexes.cpp).
    bool answerObjectMaintenance(const Statement &statement, standin::Writer &out);
    bool answerIndexRename(const Statement &statement, standin::Writer &out);

    // EXPLAIN PLAN (SessionPlans.cpp).
    bool answerPlanStatement(const Statement &statement, standin::Writer &out);
    bool explainInto(const standin::PlanStatement &plan, OraError &err);
    std::string tableNamed(const std::string &name);
    std::string keyIndexName(const std::string &autoindex);
    std::string planObjectName(const std::string &name, const std::string &statement);

    // The dictionary: stored texts, refreshed views, the monitor's views and KILL SESSION
    // (SessionDictionary.cpp).
    bool answerMonitorStatement(const Statement &statement, standin::Writer &out);
    static std::vector<standin::SessionRow> liveSessions();
    OraError killSession(uint64_t sid, uint64_t serial);
    static std::string storedCreateText(const std::string &schema, const std::string &kind,
                                        const std::string &name);
    static std::optional<std::vector<std::string>> columnsOfTableOrView(const std::string &schema,
                                                                        const std::string &name);
    static std::string tableOrViewKind(const std::string &schema, const std::string &name);
    bool refuseTakenName(const Statement &statement, standin::Writer &out);
    bool refreshReadDictionary(const Statement &statement, standin::Writer &out);
    bool refuseDictionaryWithoutRights(const Statement &statement, standin::Writer &out);
    bool refreshUpdatableColumns(const Statement &statement, standin::Writer &out);
    bool refreshIndexDictionary(const std::string &sql, OraError &err);
    // With the uses: the dependencies and segments filled again too.
    bool refreshObjectDictionary(OraError &err, bool withUses = false);
    bool refreshDictionary(const DictionaryRefresh &refresh, bool needsRights, OraError &err);
    static standin::AccountHooks accountHooks() { return {passwordDigest, schemaPath}; }

    // Queries: the cursor, fetches, fetch-ahead and LOB values (SessionQueries.cpp).
    bool rowidReadable(const std::vector<std::pair<std::string, std::string>> &sources, OraError &err);
    bool openCursor(const std::string &sql, const std::vector<Value> &binds, std::vector<Column> &cols,
                    OraError &err, const std::string &written = {});
    void fetch(standin::Reader &in, standin::Writer &out);
    std::optional<OraError> stepRows(standin::Writer &rows, uint32_t want, uint32_t &count,
                                     standin::FetchAhead *ahead);
    void readAhead();
    uint64_t keepLobValue(int column, bool clob);
    bool requestWaiting() const;

    // The session's state.
    int m_fd;
    standin::FrameReader m_requests;
    std::mutex m_dbMutex;
    sqlite3 *m_db = nullptr;
    standin::TransactionStatements m_transaction;
    std::string m_user, m_schema;
    std::set<std::string> m_attached;
    uint64_t m_sid = 0;
    std::atomic<bool> m_interrupted{false};
    sqlite3_stmt *m_cursor = nullptr;
    std::string m_cursorText; // the statement of the last execute, whose cursor a fetch reads
    bool m_dropped = false;   // the statement's fault ends the session unanswered
    standin::Writer m_answer; // reused by request after request, up to a few megabytes
    standin::FetchAhead m_ahead;
    uint32_t m_fetchWant = 256; // rows the last fetch asked for
    bool m_cursorRow = false;
    std::map<int, bool> m_cursorLobs; // the cursor's LOB columns: true for a CLOB
    // The large LOB values of its cursors, which rows carry as references.
    standin::FetchedLobs m_cursorLobValues;
    plsql::OutputBuffer m_output;
    standin::MatchRules m_matching;    // kept across schema switches
    standin::SessionFormats m_formats; // the same
    plsql::SessionState m_plsql;       // package state of this session
    // While a block runs: it began the transaction, and it set its savepoint.
    bool m_blockBegun = false, m_blockMarked = false;
    std::set<std::string> m_sqlFunctions;            // stored functions installed on the connection
    Firing *m_firing = nullptr;                      // the DML statement whose row triggers are firing
    std::vector<std::pair<bool, bool>> m_autonomous; // the callers' block flags while autonomous ones run
    int m_dmlDepth = 0; // DML statements in progress, those triggers run included
    static constexpr int kMaxRecursiveSql = 50;
    std::unordered_map<std::string, EmbeddedStatement> m_embedded; // during one statement of the client
    bool m_rowTriggerFunction = false;
    bool m_viewRowFunction = false;
    bool m_firingEvent = false; // a system event's triggers run: their own statements raise none
    std::set<std::pair<std::string, std::string>> m_externalTables; // (owner, table)
    uint64_t m_externalGeneration = 0;
    standin::KeptByText<KeptRecognition> m_kept;
    standin::KeptAnswers<std::vector<std::string>> m_keptNames; // stored units, temporary tables
    standin::KeptAnswers<std::vector<standin::TableTrigger>> m_keptTriggers;
    standin::KeptViewTexts m_viewTexts;
    std::map<std::string, std::vector<std::string>> m_keysTakingNull; // by the table's CREATE text
    standin::LastAnswer<TextInSchema, standin::DdlEvent> m_lastDdlEvent;
    standin::LastAnswer<TextInSchema, std::pair<standin::DmlTarget, bool>> m_lastDmlTarget; // single row
    // The last text given to installStoredFunctions (with schema and dictionary stamp) and its rewrite.
    std::pair<std::tuple<std::string, std::string, int64_t>, std::string> m_lastInstalled;
    standin::KeptByText<KeptChange> m_changes;
    standin::KeptByText<PreparedChange> m_keyChecks; // runKeyChecked's queries
    bool m_authorizeAll = false;
    // The temporary triggers that hold foreign keys to other schemas in this connection, as made.
    std::vector<std::string> m_crossTriggers;
    // The client's statement as SQLite runs it, while it runs; its prepare checks object privileges.
    std::string m_clientSql;
    bool m_checkingAccess = false;
    std::pair<std::string, std::string> m_changedObject;         // the table the statement prepared changes
    std::set<std::pair<std::string, std::string>> m_readThrough; // (database, view or trigger) read through
    standin::ObjectAccess m_access;
    int64_t m_accessStamp = -2;
    uint64_t m_accessLoads = 0; // moves on with every load, so kept statements are prepared again
    // Set while a temporary table's definition is made or dropped through the plain statement.
    bool m_temporaryTablePass = false;
    uint64_t m_executeCount = 0;
    uint64_t m_serial = 0;
    std::string m_machine;
    std::atomic<int> m_command{0};
    std::atomic<int64_t> m_callMark{0}; // when the last call began (while active) or ended, in ms
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_killed{false};
};

} // namespace standin::server
