/*
 * Reads an Oracle schema for a transfer. prepareObjects builds the list of chosen objects, and the
 * engine then walks it by index: objectAtIndex reads the details an object's statements need, and
 * dataResultForTable opens a table's rows. The preparing methods share m_schema as the loaded
 * model and m_tables as the chosen tables; the lock, the row counts and the search for referring
 * tables are worked out from m_tables, so the tables have to be prepared first. Failed reads are
 * logged through m_transfer, and shouldContinue is asked between steps so that a stopped run does
 * little more work.
 */
#include "transfer/DTSourceProcess_oracle.h"

#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmSequence.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmStoredProc_oracle.h"
#include "transfer/DTLeftOutObjects.h"
#include "transfer/DTTransfer.h"

#include <algorithm>

namespace {
// These two columns follow the table's own in a paged read, first the row identifier and then the
// row number. The outer query filters on the row number by this alias, because ROWNUM itself would
// be counted afresh there.
const QString kRowNumberColumn = QStringLiteral("KORVANE_ROWNUM");
const QString kRowIdColumn = QStringLiteral("KORVANE_ROWID");

// The tables of other schemas with a foreign key to a table of the schema, with the table it refers
// to, as far as the session may see them.
const QString kKeysOfOtherSchemasStatement = QStringLiteral(
    "SELECT C.OWNER, C.TABLE_NAME, P.TABLE_NAME R_TABLE_NAME FROM SYS.ALL_CONSTRAINTS C, SYS.ALL_CONSTRAINTS P "
    "WHERE C.CONSTRAINT_TYPE = 'R' AND C.R_OWNER = %1 AND C.OWNER <> %1 AND P.OWNER = C.R_OWNER AND "
    "P.CONSTRAINT_NAME = C.R_CONSTRAINT_NAME ORDER BY C.OWNER, C.TABLE_NAME");

// The other schemas that may refer to a table of the schema by a key: those it granted REFERENCES.
const QString kReferencesGrantsStatement = QStringLiteral(
    "SELECT GRANTEE, TABLE_NAME FROM ALL_TAB_PRIVS WHERE TABLE_SCHEMA = %1 AND PRIVILEGE = 'REFERENCES' AND "
    "GRANTEE <> %1 UNION SELECT GRANTEE, TABLE_NAME FROM ALL_COL_PRIVS WHERE TABLE_SCHEMA = %1 AND "
    "PRIVILEGE = 'REFERENCES' AND GRANTEE <> %1 ORDER BY 1, 2");
} // namespace

// A limit of 0 or less gives the plain SELECT and ignores offset and order. Otherwise three
// queries are nested: the innermost sorts, the middle one numbers the sorted rows and stops at the
// page's end, and the outer one drops the rows before the page. Offset 200 with limit 100 gives
// ROWNUM <= 300 and a row number > 200, which are rows 201 to 300. The name and the order are put
// in as they come, so the caller quotes them.
QString OracleTableRowsStatement(const QString &qualifiedName, uint64_t offset, int64_t limit,
                                 const QString &order)
{
    if (limit <= 0)
        return QStringLiteral("SELECT * FROM %1").arg(qualifiedName);
    // ROWNUM numbers the rows in the order they come: without an order of their own a page could
    // repeat a row of another page, or leave one out.
    return QStringLiteral(
               "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"%1\" FROM (SELECT %2.*, ROWID \"%3\" "
               "FROM %2 ORDER BY %6) \"KORVANE_TABLE\" WHERE ROWNUM <= %4) WHERE \"%1\" > %5")
        .arg(kRowNumberColumn, qualifiedName, kRowIdColumn)
        .arg(offset + uint64_t(limit))
        .arg(offset)
        .arg(order.isEmpty() ? QStringLiteral("ROWID") : order);
}

DTSourceProcess_oracle::DTSourceProcess_oracle(DTTransfer &transfer) : DTSourceProcess(transfer) {}

DTSourceProcess_oracle::~DTSourceProcess_oracle() = default;

// Starts from empty lists, so it may be called again for another run. The order of the calls below
// is the order of transfer: tables come first, and views, routines and sequences append themselves
// to m_objects after them.
void DTSourceProcess_oracle::prepareObjects()
{
    m_objects.clear();
    m_tables.clear();
    m_referring.clear();
    m_otherSchemas.clear();
    m_unseen.clear();
    m_rowsCount.clear();
    const std::shared_ptr<SQLConnection> connection = m_transfer.sourceConnection();
    // The model is bound to the source connection and named after the profile's source schema. The
    // prepare methods below load their lists into this one instance, and later steps look tables
    // up in it again.
    m_schema = TAdmSchema::GetInstanceByContext(connection);
    m_schema->setName(m_transfer.profile()->sourceDatabaseName());
    m_schema->setActive(true);
    prepareTables();
    // prepareTables fills m_tables alone, since the lock, the counts and the key search need
    // tables by themselves. They are copied into the common list here, ahead of the other kinds.
    for (const std::shared_ptr<TAdmTable> &table : m_tables)
        m_objects.append(table);
    prepareViews();
    prepareRoutines();
    prepareSequences();
    noteKindsNotTransferred();
}

// Each object found is noted as left out, with its type and quoted name, so that a whole-schema
// run does not drop it silently. One "select all" flag of the five is enough to ask for the list.
void DTSourceProcess_oracle::noteKindsNotTransferred()
{
    const TAdmDataTransferProfilePtr profile = m_transfer.profile();
    // Only a run over the whole schema promises its other objects; chosen objects promise none.
    if (!m_transfer.shouldContinue() ||
        !(profile->isSelectAllTables() || profile->isSelectAllViews() || profile->isSelectAllProcs() ||
          profile->isSelectAllFuncs() || profile->isSelectAllSequences()))
        return;
    SQLConnection &connection = *m_transfer.sourceConnection();
    // The call in the loop's header fills the outcome, so it is examined after the loop, when the
    // objects that were read have already been noted.
    RowsOutcome outcome = RowsOutcome::allRows(0);
    for (const DTLeftOutObject &object :
         OracleObjectsOfKindsNotTransferred(connection, m_schema->name(), &outcome))
        m_transfer.noteLeftOut(
            QStringLiteral("%1 %2").arg(object.type, FormatIdent(object.name, &connection)),
            QStringLiteral("a transfer writes tables, views, procedures, functions and sequences only"));
    // A read can end early without leaving an error on the connection. loaded looks at the
    // connection alone and would miss that, so such a cut is logged from the outcome, and every
    // other ending goes through loaded.
    const QString step = QStringLiteral("Get other objects");
    // A list cut short would leave objects out without naming them.
    if (outcome.isCut() && connection.getLastErrorMessage().isEmpty())
        m_transfer.logStepError(step, outcome.error());
    else
        loaded(step);
}

// Called right after a read, while the connection's last error still belongs to it. The answer is
// the transfer's shouldContinue, asked after the error was reported, so it is also false when the
// run was stopped for some other reason.
bool DTSourceProcess_oracle::loaded(const QString &step)
{
    SQLConnection *connection = m_transfer.sourceConnection().get();
    if (!connection->getLastErrorMessage().isEmpty())
        m_transfer.checkErrorForConnection(connection, step);
    return m_transfer.shouldContinue();
}

// find both looks a name up and appends what it found to the caller's list; it returns false for a
// name that does not exist. A missing name is logged and the loop goes on with the next one, as
// long as the transfer still allows it. The text in missing needs one %1 for the quoted name.
template <class Find>
void DTSourceProcess_oracle::collectChosen(const QList<NonFlattenPath> &chosen, const char *missing,
                                           Find find)
{
    for (const NonFlattenPath &path : chosen) {
        if (!m_transfer.shouldContinue())
            return;
        // A path names the object by its last component alone.
        if (!find(path.lastPathComponent()))
            m_transfer.logError(QString::fromLatin1(missing).arg(
                FormatIdent(path.lastPathComponent(), m_transfer.sourceConnection().get())));
    }
}

// Procedures and functions are loaded by one call and split afterwards, so the read is skipped
// only when neither kind is wanted.
void DTSourceProcess_oracle::prepareRoutines()
{
    const TAdmDataTransferProfilePtr profile = m_transfer.profile();
    // One row of the choice for each kind: all of them, or the chosen names with the message for a
    // name not found.
    struct Kind
    {
        bool all;
        QList<NonFlattenPath> chosen;
        const char *missing;
    };
    // The order here has to match the two lists that splitStoredProcsIntoProcedures fills, because
    // the loop below uses one index for both: 0 for procedures, 1 for functions.
    const Kind kinds[] = {
        {profile->isSelectAllProcs(), profile->sourceProcs(), "Procedure %1 not exist"},
        {profile->isSelectAllFuncs(), profile->sourceFuncs(), "Function %1 not exist"},
    };
    if (!m_transfer.shouldContinue() || std::all_of(std::begin(kinds), std::end(kinds), [](const Kind &kind) {
            return !kind.all && kind.chosen.isEmpty();
        }))
        return;
    m_schema->GetStoredProcsAndReloadCategories(false);
    if (!loaded(QStringLiteral("Get procedures and functions")))
        return;
    QList<TAdmNamedObjectPtr> lists[2];
    m_schema->splitStoredProcsIntoProcedures(&lists[0], &lists[1]);
    for (int k = 0; k < 2; ++k) {
        if (kinds[k].all) {
            m_objects.append(QList<std::shared_ptr<TAdmObject>>(lists[k].begin(), lists[k].end()));
            continue;
        }
        // Names are compared exactly, case included, and the first routine of that name in its own
        // list is taken. A function chosen as a procedure is therefore reported as missing.
        collectChosen(kinds[k].chosen, kinds[k].missing, [&](const QString &name) {
            const auto found =
                std::find_if(lists[k].begin(), lists[k].end(),
                             [&](const TAdmNamedObjectPtr &routine) { return routine->name() == name; });
            if (found == lists[k].end())
                return false;
            m_objects.append(*found);
            return true;
        });
    }
}

// Sequences come last in m_objects. With neither "all" nor a chosen name the dictionary is not
// asked at all.
void DTSourceProcess_oracle::prepareSequences()
{
    const TAdmDataTransferProfilePtr profile = m_transfer.profile();
    if (!m_transfer.shouldContinue() ||
        (!profile->isSelectAllSequences() && profile->sourceSequences().isEmpty()))
        return;
    m_schema->GetSequences(false);
    if (!loaded(QStringLiteral("Get sequences")))
        return;
    if (profile->isSelectAllSequences()) {
        for (const TAdmNamedObjectPtr &sequence : m_schema->sequences())
            m_objects.append(sequence);
        return;
    }
    // FindSequence works on what GetSequences has just loaded into the model, so this has to stay
    // after the load above.
    collectChosen(profile->sourceSequences(), "Sequence %1 not exist", [&](const QString &name) {
        const TAdmNamedObjectPtr sequence = m_schema->FindSequence(name);
        if (sequence)
            m_objects.append(sequence);
        return sequence != nullptr;
    });
}

// Works like prepareSequences, but takes one copy of the view list and searches the chosen names
// in that copy.
void DTSourceProcess_oracle::prepareViews()
{
    const TAdmDataTransferProfilePtr profile = m_transfer.profile();
    if (!m_transfer.shouldContinue() || (!profile->isSelectAllViews() && profile->sourceViews().isEmpty()))
        return;
    m_schema->GetViewsWithDetailsAndReloadCategories(false, false);
    if (!loaded(QStringLiteral("Get views")))
        return;
    const QList<TAdmNamedObjectPtr> views = m_schema->views();
    if (profile->isSelectAllViews()) {
        m_objects.append(QList<std::shared_ptr<TAdmObject>>(views.begin(), views.end()));
        return;
    }
    collectChosen(profile->sourceViews(), "View %1 not exist", [&](const QString &name) {
        const TAdmNamedObjectPtr view = m_schema->FindView(name, views);
        if (view)
            m_objects.append(view);
        return view != nullptr;
    });
}

// Fills m_tables and then looks for tables whose foreign keys point into it. Both ways of choosing
// end in noteTablesReferringToTheChosen, which needs the finished list.
void DTSourceProcess_oracle::prepareTables()
{
    const TAdmDataTransferProfilePtr profile = m_transfer.profile();
    if (!m_transfer.shouldContinue() || (!profile->isSelectAllTables() && profile->sourceTables().isEmpty()))
        return;
    m_schema->GetTablesWithDetailsAndReloadCategories(false, false);
    if (!loaded(QStringLiteral("Get tables")))
        return;
    if (profile->isSelectAllTables()) {
        // External tables are left out of a whole-schema transfer.
        for (const std::shared_ptr<TAdmTable> &table : m_schema->tables()) {
            // With the whole schema selected, an external table is noted as left out. In the
            // branch for chosen names there is no such test, so an external table named there is
            // transferred.
            if (table->tableTypeID() != kTableTypeExternal)
                m_tables.append(table);
            else
                m_transfer.noteLeftOut(
                    QStringLiteral("TABLE %1")
                        .arg(FormatIdent(table->name(), m_transfer.sourceConnection().get())),
                    QStringLiteral("an external table is written only when it is chosen"));
        }
        noteTablesReferringToTheChosen();
        return;
    }
    collectChosen(profile->sourceTables(), "Table %1 not exist", [&](const QString &name) {
        const std::shared_ptr<TAdmTable> table = m_schema->FindTable(name);
        if (table)
            m_tables.append(table);
        return table != nullptr;
    });
    noteTablesReferringToTheChosen();
}

// Collects in m_referring the tables that are not transferred themselves but lose a foreign key
// when a chosen table is dropped. Without both "create table" and "drop before create", or without
// tables, nothing is looked up.
void DTSourceProcess_oracle::noteTablesReferringToTheChosen()
{
    const TAdmDataTransferProfilePtr profile = m_transfer.profile();
    // Only a drop takes other tables' keys along: those of other schemas whatever the choice, those of
    // the schema's tables outside the choice.
    if (!profile->isCreateTable() || !profile->isDropTableBeforeCreate() || m_tables.isEmpty() ||
        !m_transfer.shouldContinue())
        return;
    // The other schemas are searched even when all tables are chosen. The search within the schema
    // is skipped in that case, since no table is left outside the choice.
    noteTablesOfOtherSchemasReferring();
    if (profile->isSelectAllTables() || !m_transfer.shouldContinue())
        return;
    // The keys of every table of the schema, in one statement; each chosen table reads its own again.
    const QString keysStep = QStringLiteral("Get foreign keys of the other tables");
    // The null table asks for the constraints of the whole schema, which the model's tables then
    // hold for the loop below.
    const DefinitionRead keys = m_schema->GetTableConstraints(nullptr, false);
    // A list cut short would lose keys without naming them.
    if (!keys.isWhole()) {
        m_transfer.logStepError(keysStep, keys.error());
        return;
    }
    if (!loaded(keysStep))
        return;
    // A set of names keeps the test for each table and key cheap, and it is used twice: to skip
    // the chosen tables and to recognise the ones a key refers to.
    QSet<QString> chosen;
    for (const std::shared_ptr<TAdmTable> &table : m_tables)
        chosen.insert(table->name());
    for (const std::shared_ptr<TAdmTable> &table : m_schema->tables()) {
        if (chosen.contains(table->name()))
            continue;
        for (const TAdmForeignKeyDefPtr &key : table->GetForeignKeyDefs()) {
            // The last two components are the schema and the table. With EMP outside the choice
            // and DEPT chosen in schema HR, a key of EMP with the path HR, DEPT matches, while a
            // key to DEPT in another schema does not.
            const QStringList path = key->referTable.pathComponents();
            if (path.size() >= 2 && path.at(path.size() - 2) == m_schema->name() &&
                chosen.contains(path.last())) {
                m_referring.append(table);
                // One matching key is enough: the table is listed once, however many of its keys
                // refer to chosen tables.
                break;
            }
        }
    }
}

// Runs two queries. The first gives the keys the session can see, and their tables go to
// m_referring. The second gives the REFERENCES grants; a grant on a chosen table without a visible
// key goes to m_unseen, as a key may exist there that the session cannot read. An error or a cut
// list ends the search with a logged step.
void DTSourceProcess_oracle::noteTablesOfOtherSchemasReferring()
{
    SQLConnection &connection = *m_transfer.sourceConnection();
    QSet<QString> chosen;
    for (const std::shared_ptr<TAdmTable> &table : m_tables)
        chosen.insert(table->name());
    QVariantList rows;
    const RowsOutcome outcome =
        ReadAllRows(connection, kKeysOfOtherSchemasStatement.arg(FormatValue(m_schema->name(), &connection)),
                    RowForm::Arrays, &rows);
    const QString step = QStringLiteral("Get foreign keys of other schemas");
    if (!loaded(step))
        return;
    // A list cut short would lose keys without naming them.
    if (outcome.isCut()) {
        m_transfer.logStepError(step, outcome.error());
        return;
    }
    QMap<QString, QStringList> tablesOfSchema; // owner -> its referring tables, each once
    QSet<QPair<QString, QString>> seen;        // (owner, chosen table) of the keys read
    // The columns are owner, referring table and referred table. A row of SALES, ORDERS, DEPT adds
    // ORDERS under SALES when DEPT is chosen. A table with two keys gives two rows, hence the test
    // for a name already listed.
    for (const QVariant &row : rows) {
        const QVariantList values = row.toList();
        // The lookup creates the owner's entry even when no row of it concerns a chosen table, so
        // an entry may stay empty; the last loop skips those.
        QStringList &tables = tablesOfSchema[values.value(0).toString()];
        const QString table = values.value(1).toString();
        if (chosen.contains(values.value(2).toString()) && !tables.contains(table))
            tables.append(table);
        // Recorded whether or not the table is chosen. It costs nothing, because the grants are
        // tested against the chosen names as well.
        seen.insert({values.value(0).toString(), values.value(2).toString()});
    }
    // A schema that may refer to a chosen table, none of whose keys to it the session reads.
    QVariantList grants;
    // The UNION also removes duplicates, so a schema holding REFERENCES on a table and on some of
    // its columns comes back once for that table.
    const RowsOutcome granted =
        ReadAllRows(connection, kReferencesGrantsStatement.arg(FormatValue(m_schema->name(), &connection)),
                    RowForm::Arrays, &grants);
    if (!loaded(step))
        return;
    if (granted.isCut()) {
        m_transfer.logStepError(step, granted.error());
        return;
    }
    for (const QVariant &row : grants) {
        const QVariantList values = row.toList();
        const QPair<QString, QString> reference{values.value(0).toString(), values.value(1).toString()};
        if (chosen.contains(reference.second) && !seen.contains(reference))
            m_unseen.append(reference);
    }
    for (auto it = tablesOfSchema.cbegin(); it != tablesOfSchema.cend(); ++it) {
        if (it.value().isEmpty() || !m_transfer.shouldContinue())
            continue;
        // Each other schema gets a model of its own on the source connection, with its tables and
        // constraints loaded, because m_referring needs full table objects and not just names.
        const TAdmSchemaPtr other = TAdmSchema::GetInstanceByContext(m_transfer.sourceConnection());
        other->setName(it.key());
        other->setActive(true);
        other->GetTablesWithDetailsAndReloadCategories(false, false);
        const DefinitionRead keys = other->GetTableConstraints(nullptr, false);
        if (!keys.isWhole()) {
            m_transfer.logStepError(step, keys.error());
            return;
        }
        if (!loaded(step))
            return;
        for (const QString &name : it.value())
            if (const std::shared_ptr<TAdmTable> table = other->FindTable(name)) {
                m_referring.append(table);
                // Appended once for each table found, so a schema may stand here several times;
                // that merely holds it more than once.
                m_otherSchemas.append(other); // the table's holder lives as long as the run
            }
    }
}

// Locks first and counts afterwards. The lock needs the profile's option and at least one table,
// while the counts are taken whenever records are transferred, locked or not.
void DTSourceProcess_oracle::runBeginOptions()
{
    SQLConnection &connection = *m_transfer.sourceConnection();
    if (m_transfer.profile()->isLockTables() && !m_tables.isEmpty()) {
        QStringList names;
        for (const std::shared_ptr<TAdmTable> &table : m_tables)
            names << QStringLiteral("%1.%2").arg(FormatIdent(m_schema->name(), &connection),
                                                 FormatIdent(table->name(), &connection));
        // A lock lasts until the transaction ends: under autocommit it would end with its statement.
        connection.setAutoCommit(false);
        // A single statement locks all the tables. SHARE MODE lets other sessions read them but
        // keeps them from changing rows until the transaction ends.
        if (std::unique_ptr<SQLResult> result =
                connection.queryString(QStringLiteral("LOCK TABLE %1 IN SHARE MODE").arg(names.join(", "))))
            result->fetchIsOver();
        const QString step = QStringLiteral("Lock source server tables for read");
        m_transfer.logMessage(step);
        m_transfer.checkErrorForConnection(&connection, step);
    }
    // The row counts only size the steps of the bar; tables reached after a cancel count 0. Taken
    // under the lock, they count the rows that are read.
    m_rowsCount.clear();
    if (!m_transfer.profile()->isCreateRecord())
        return;
    // One entry is appended for each table in the order of m_tables, a 0 included, so the counts
    // stay parallel to the tables.
    for (const std::shared_ptr<TAdmTable> &table : m_tables)
        m_rowsCount.append(m_transfer.shouldContinue() ? queryRowsCountForTable(*table) : 0);
}

// Its conditions mirror those of the lock in runBeginOptions, so a run that took no lock sends no
// COMMIT. Ending the transaction releases the lock, and autocommit is switched on after that.
void DTSourceProcess_oracle::runEndOptions()
{
    if (!m_transfer.profile()->isLockTables() || m_tables.isEmpty())
        return;
    SQLConnection &connection = *m_transfer.sourceConnection();
    if (std::unique_ptr<SQLResult> result = connection.queryString(QStringLiteral("COMMIT")))
        result->fetchIsOver();
    const QString step = QStringLiteral("Unlock source server tables");
    m_transfer.logMessage(step);
    m_transfer.checkErrorForConnection(&connection, step);
    connection.setAutoCommit(true);
}

uint64_t DTSourceProcess_oracle::totalRowsCount() const
{
    uint64_t total = 0;
    for (const uint64_t count : m_rowsCount)
        total += count;
    return total;
}

// Returns 0 when the count fails or is cut, after logging it. A table with 0 here may therefore
// still have rows, and the number must not decide whether they are read.
uint64_t DTSourceProcess_oracle::queryRowsCountForTable(const TAdmTable &table)
{
    SQLConnection &connection = *m_transfer.sourceConnection();
    const QString name = FormatIdent(table.name(), &connection);
    const QString step = QStringLiteral("Get Table %1 Row Count").arg(name);
    RowReader reader = RowReader::ofQuery(connection, QStringLiteral("SELECT COUNT(1) FROM %1").arg(name));
    if (reader.result())
        reader.result()->setAbsentOfBinaryData(true);
    uint64_t count = 0;
    QVariantList row;
    while (reader.next(&row))
        count = row.value(0).toULongLong();
    if (!m_transfer.checkErrorForConnection(&connection, step))
        return 0;
    if (reader.outcome().isCut()) {
        m_transfer.logStepError(step, reader.outcome().error());
        return 0;
    }
    return count;
}

// Reads only what the profile will have written, and joins the results of the reads into one
// answer. An external table has its own definition read and no foreign keys; an index-organized
// one has its storage definition read in addition to the usual parts.
DefinitionRead DTSourceProcess_oracle::loadTableDetails(TAdmTable &table)
{
    const TAdmDataTransferProfilePtr profile = m_transfer.profile();
    // When no table is created, the definition is needed only if the rows change server type,
    // because their values then follow the column definitions.
    if (!profile->isCreateTable())
        return RowsChangeServerType(*profile) ? table.GetFieldsInfo() : DefinitionRead::whole();
    const int32_t type = table.tableTypeID();
    DefinitionRead read = DefinitionRead::whole();
    if (type == kTableTypeExternal)
        read &= table.GetExternalTable();
    else if (type == kTableTypeIndexOrganized)
        read &= table.GetIndexOrganizedTable();
    read &= table.GetFieldsInfo();
    if (type != kTableTypeExternal)
        read &= table.GetForeignKeysInfo();
    if (profile->isCreateTriggers())
        read &= table.GetTriggersInfo();
    if (profile->isCreateIndexes())
        read &= table.GetIndexesInfoWithUpdatePrimaryKeyInfo(false);
    read &= table.GetTableCommentInfo();
    return read;
}

// A null answer has two meanings: the index is past the end, or the details could not be read. In
// the second case the failure is noted under the object's title, and the caller can go on with the
// next index below numberOfObjects.
std::shared_ptr<TAdmObject> DTSourceProcess_oracle::objectAtIndex(uint64_t index)
{
    if (index >= uint64_t(m_objects.size()))
        return nullptr;
    const std::shared_ptr<TAdmObject> object = m_objects.at(qsizetype(index));
    // The details each object's statements are made of, read just before it is converted. A view's
    // trigger reader answers only yes or no: the watch keeps its reads' first error.
    OracleDictionary::ReadFailureWatch watch;
    DefinitionRead read = DefinitionRead::whole();
    if (auto table = std::dynamic_pointer_cast<TAdmTable>(object)) {
        // The casts tell the kinds apart. An object matching none of them keeps the whole result
        // set above and is returned without further reading.
        read = loadTableDetails(*table);
    } else if (auto view = std::dynamic_pointer_cast<TAdmView>(object)) {
        read = view->GetViewInfo();
        if (m_transfer.profile()->isCreateTriggers() &&
            (!view->GetTriggersInfo() || !watch.failure().isEmpty()))
            read &= DefinitionRead::failed(watch.failure());
    } else if (auto sequence = std::dynamic_pointer_cast<TAdmSequence>(object)) {
        read = sequence->GetSequenceInfo();
    } else if (auto routine = std::dynamic_pointer_cast<TAdmStoredProc_oracle>(object)) {
        read = routine->obtainObjectDetailWithReplace(m_transfer.profile()->isDropTableBeforeCreate());
    }
    if (!read.isWhole()) {
        m_transfer.noteDefinitionNotRead(objectTitle(index), read.error());
        return nullptr;
    }
    return object;
}

// Gives the kind and the name, such as "table EMP". It reads nothing from the server, so it can
// also name an object whose details failed to load. A routine's kind comes from its own type, in
// lower case.
QString DTSourceProcess_oracle::objectTitle(uint64_t index) const
{
    if (index >= uint64_t(m_objects.size()))
        return QString();
    const std::shared_ptr<TAdmObject> object = m_objects.at(qsizetype(index));
    QString kind;
    if (std::dynamic_pointer_cast<TAdmTable>(object))
        kind = QStringLiteral("table");
    else if (std::dynamic_pointer_cast<TAdmView>(object))
        kind = QStringLiteral("view");
    else if (std::dynamic_pointer_cast<TAdmSequence>(object))
        kind = QStringLiteral("sequence");
    else if (const auto routine = std::dynamic_pointer_cast<TAdmStoredProc_oracle>(object))
        kind = routine->procedureType().toLower();
    const auto named = std::dynamic_pointer_cast<TAdmNamedObject>(object);
    return QStringLiteral("%1 %2").arg(kind, named ? named->name() : QString()).trimmed();
}

// Opens the rows as a stream that the caller pulls from. The name is qualified with the source
// schema, because the table passed in may belong to the target's model and its own schema would be
// the wrong one.
std::unique_ptr<DTDataResult> DTSourceProcess_oracle::dataResultForTable(TAdmTable &table, uint64_t offset,
                                                                         int64_t limit)
{
    SQLConnection &connection = *m_transfer.sourceConnection();
    // Matched by name: the engine passes the target's copy of the table.
    const QString name =
        QStringLiteral("%1.%2").arg(FormatIdent(m_transfer.profile()->sourceDatabaseName(), &connection),
                                    FormatIdent(table.name(), &connection));
    // The key's columns in key order become the ORDER BY of a page, so that consecutive pages fit
    // together. Without a primary key the list stays empty and the statement orders by ROWID.
    QStringList key;
    if (const TAdmPrimaryKeyDefPtr primaryKey = table.primaryKeyDef())
        for (qsizetype i = 0; i < primaryKey->numberOfColumns(); ++i)
            key << FormatIdent(primaryKey->columnNameAtIndex(i), &connection);
    // A statement that fails reads as rows cut before the first: the engine names the table as failed.
    return std::make_unique<DTSQLDataResult>(RowReader::ofQuery(
        connection, OracleTableRowsStatement(name, offset, limit, key.join(QLatin1String(", ")))));
}
