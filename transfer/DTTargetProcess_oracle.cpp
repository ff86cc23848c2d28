/*
 * Turns the objects read from the source into Oracle statements and queues them on the transfer,
 * which writes them to a file or runs them on a server. convertObject makes a copy bound to the
 * target, processObject writes its CREATE statements, the data methods add the rows, and
 * processRemainData releases what had to wait: keys, indexes, triggers and compilations. On a
 * server, a normal or index-organized table that is to be replaced is first loaded under a work
 * name, kept in m_swaps, and takes the old table's place only after its rows. The texts set as an
 * item's part link these steps.
 */
#include "transfer/DTTargetProcess_oracle.h"

#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/TAdmDataTransferProfile.h"
#include "model/TAdmSchema.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleIdentityClause.h"
#include "model/oracle/TAdmFieldDef_oracle.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmSequence_oracle.h"
#include "model/oracle/TAdmStoredProc_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "model/oracle/TAdmView_oracle.h"
#include "platform/NullValue.h"
#include "transfer/DTStrayWorkTables.h"
#include "transfer/DTTransfer.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>

// targetSchemaName is called while the members are still being set up. That works because it reads
// only m_transfer and none of the members initialized here; it has to stay that way.
DTTargetProcess_oracle::DTTargetProcess_oracle(DTTransfer &transfer)
    : DTTargetProcess(transfer), m_connection(transfer.targetConnection()),
      m_rows(DTRowStatements::OptionsOfProfile(*transfer.profile(), transfer.isOutputToServer()),
             transfer.targetConnection().get(), targetSchemaName())
{
    m_schema = TAdmSchema::GetInstanceByContext(m_connection);
    m_schema->setName(targetSchemaName());
}

// A file keeps the source schema's name. A server run uses the name given for the target and falls
// back to the source's name when that one is empty.
QString DTTargetProcess_oracle::targetSchemaName() const
{
    const TAdmDataTransferProfile &profile = *m_transfer.profile();
    if (m_transfer.isOutputToServer() && !profile.toServerDatabaseName().isEmpty())
        return profile.toServerDatabaseName();
    return profile.sourceDatabaseName();
}

DTTargetProcess_oracle::~DTTargetProcess_oracle() = default;

namespace {
// The part names what the statement makes, so that failures and waiting steps can be reported by
// it. An empty message is not set, which leaves the item's own default in place.
DTData StatementItem(const QString &text, const char *terminator, uint64_t load = 0,
                     const QString &message = QString(), const QString &part = QString())
{
    DTData item(text);
    item.setPart(part);
    item.setCloseDelimiter(QLatin1String(terminator));
    item.setLoad(load);
    if (!message.isEmpty())
        item.setMessage(message);
    return item;
}

// The words are indexed from type 1: type 3 gives "index-organized". A number outside 1 to 5, such
// as 0 or 6, is written as "type 6" instead of reading past the array.
QString TableKindWord(int32_t type)
{
    static const char *const kWords[] = {"normal", "external", "index-organized", "temporary", "clustered"};
    return type >= 1 && type <= int32_t(std::size(kWords)) ? QString::fromLatin1(kWords[type - 1])
                                                           : QStringLiteral("type %1").arg(type);
}

DTData SectionComment(const QString &title)
{
    return DTData(QStringLiteral("-- ----------------------------\n--  %1\n-- ----------------------------")
                      .arg(InComment(title)));
}

} // namespace

// The short way for statements that need no flags. Items that depend on rows or hold them are
// built with StatementItem and marked before they are queued.
void DTTargetProcess_oracle::addStatement(const QString &text, const char *terminator, uint64_t load,
                                          const QString &message, const QString &part)
{
    m_transfer.addData(StatementItem(text, terminator, load, message, part));
}

// Decides whether a table is loaded beside the old one. It takes a server, the drop option and a
// normal or index-organized table; other kinds are dropped and created directly, and so is
// everything in a file.
bool DTTargetProcess_oracle::replacesInPlace(int32_t tableType) const
{
    return m_transfer.isOutputToServer() && m_transfer.profile()->isDropTableBeforeCreate() &&
           (tableType == kTableTypeNormal || tableType == kTableTypeIndexOrganized);
}

// This text is used as an identifier as well as in the log. The drop and the rename name it as the
// rows they need, and the row items carry it, so the wording must be the same wherever it is
// built.
QString DTTargetProcess_oracle::rowsPart(const QString &table, bool aside)
{
    return aside ? QStringLiteral("table %1 with the transferred rows").arg(table)
                 : QStringLiteral("rows of table %1").arg(table);
}

// For each table loaded aside: drops the old one, renames the new one and, for an index-organized
// table, renames its key. The order is fixed, because each name is free only after the step before
// it.
void DTTargetProcess_oracle::queueSwaps()
{
    for (const Swap &swap : m_swaps) {
        const QString name = targetName(swap.table);
        const QString rows = rowsPart(swap.table, true);
        // Keys of other tables that name the old table go with it; the transferred tables' keys are
        // made again after this.
        DTData drop = StatementItem(QStringLiteral("DROP TABLE %1 CASCADE CONSTRAINTS").arg(name),
                                    sqlDelimiter, 0, QStringLiteral("Drop table: %1").arg(name),
                                    QStringLiteral("drop of the old table %1").arg(swap.table));
        // A new table some of whose rows the target refused does not take the old one's place.
        drop.setNeedsRowsOf(rows);
        m_transfer.addData(std::move(drop));
        // The new name stands without a schema, since Oracle's RENAME TO accepts none; the table
        // stays in its schema. The item is both the landing of the rows and dependent on them.
        DTData rename =
            StatementItem(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                              .arg(targetName(swap.loadedInto), FormatIdent(swap.table, m_connection.get())),
                          sqlDelimiter, 0, QStringLiteral("Put the new table in place: %1").arg(name), rows);
        rename.setLandsRowsOf(targetName(swap.loadedInto));
        rename.setNeedsRowsOf(rows);
        m_transfer.addData(std::move(rename));
        // keyAside is set only for an index-organized table with a named key. A normal table gets
        // its primary key after the swap and has nothing to rename.
        if (swap.keyAside.isEmpty())
            continue;
        // The key takes back the name the old table's key held.
        DTData key = StatementItem(QStringLiteral("ALTER TABLE %1 RENAME CONSTRAINT %2 TO %3")
                                       .arg(name, FormatIdent(swap.keyAside, m_connection.get()),
                                            FormatIdent(swap.key, m_connection.get())),
                                   sqlDelimiter, 0, QString(),
                                   QStringLiteral("primary key %1 of table %2").arg(swap.key, swap.table));
        key.setNeedsRowsOf(rows);
        m_transfer.addData(std::move(key));
    }
    // Views made before their tables had their names read them again.
    if (!m_swaps.isEmpty())
        for (const QString &view : m_views)
            addStatement(QStringLiteral("ALTER VIEW %1 COMPILE").arg(targetName(view)), sqlDelimiter);
    // From now on pendingParts no longer lists the swaps, as their statements are with the
    // transfer.
    m_swapsQueued = true;
}

// Builds the drops of the work tables without queueing them. Both the swaps still planned and the
// abandoned ones are covered, and each item says which table holds the rows, so that the caller
// can tell what it would remove.
QList<DTData> DTTargetProcess_oracle::cleanupItems() const
{
    QList<DTData> items;
    for (const Swap &swap : m_swaps + m_abandoned) {
        DTData drop(QStringLiteral("DROP TABLE %1 PURGE").arg(targetName(swap.loadedInto)));
        drop.setRowsHeldIn(targetName(swap.loadedInto));
        drop.setPart(QStringLiteral("new table %1 for %2").arg(swap.loadedInto, swap.table));
        items << drop;
    }
    return items;
}

// Asks for all invalid objects of the target schema and keeps those in m_units, so objects that
// were invalid independently of this run are not reported. After a read that was cut, the list
// holds what arrived until then; the outcome tells the difference.
RowsOutcome DTTargetProcess_oracle::invalidUnits(QList<std::pair<QString, QString>> *invalid) const
{
    invalid->clear();
    QVariantList rows;
    const RowsOutcome outcome = ReadAllRows(
        *m_connection,
        QStringLiteral("SELECT OBJECT_TYPE, OBJECT_NAME FROM ALL_OBJECTS WHERE OWNER = '%1' AND STATUS = "
                       "'INVALID' ORDER BY OBJECT_TYPE, OBJECT_NAME")
            .arg(m_connection->EscStr(targetSchemaName())),
        RowForm::Arrays, &rows);
    for (const QVariant &row : rows) {
        const QVariantList values = row.toList();
        const std::pair<QString, QString> unit{values.value(0).toString(), values.value(1).toString()};
        if (m_units.contains(unit))
            *invalid << unit;
    }
    return outcome;
}

// Checks, compiles what is invalid and checks again; what is still invalid then is logged. It
// belongs after the deferred statements have run, because triggers and compilations are among
// them. For a file there is nothing to ask.
void DTTargetProcess_oracle::checkMadeObjects()
{
    if (!m_transfer.isOutputToServer() || m_units.isEmpty())
        return;
    // A trigger or routine made while a table it names still had its work name, or before a routine
    // it calls, is left invalid by the server until it is compiled again.
    const QString schema = FormatIdent(targetSchemaName(), m_connection.get());
    QList<std::pair<QString, QString>> invalid;
    RowsOutcome outcome = invalidUnits(&invalid);
    if (outcome.isComplete() && invalid.isEmpty())
        return;
    // The outcome of a single compilation is not looked at here: the second read shows whether it
    // helped. A unit that could be compiled only after a later one in this order stays in the
    // final list.
    for (const auto &[type, name] : invalid)
        if (std::unique_ptr<SQLResult> result =
                m_connection->queryString(QStringLiteral("ALTER %1 %2.%3 COMPILE")
                                              .arg(type, schema, FormatIdent(name, m_connection.get()))))
            result->fetchIsOver();
    // A first read that was cut is not repeated. The units it did give have been compiled, and the
    // message below says that the state could not be read.
    if (outcome.isComplete())
        outcome = invalidUnits(&invalid);
    if (!outcome.isComplete()) {
        m_transfer.logMessage(
            QStringLiteral("Which objects the run made are invalid on the target could not be read: %1")
                .arg(outcome.error()));
        return;
    }
    for (const auto &[type, name] : invalid)
        m_transfer.logMessage(QStringLiteral("Invalid on the target after compiling it again: %1 %2.%3")
                                  .arg(type, schema, FormatIdent(name, m_connection.get())));
}

// Meant for the end of a run: it logs the work tables in the target schema that this run does not
// know as its own.
void DTTargetProcess_oracle::nameStrayWorkTables()
{
    if (!m_transfer.isOutputToServer())
        return;
    StrayWorkTables read = ReadStrayWorkTables(*m_connection, targetSchemaName());
    if (!read.outcome.isComplete()) {
        m_transfer.logMessage(StrayWorkTablesUnreadLine(read.outcome.error()));
        return;
    }
    // What this run made and could not drop it names itself.
    for (const Swap &swap : m_swaps + m_abandoned)
        read.names.removeAll(swap.loadedInto);
    for (const QString &name : read.names)
        m_transfer.logMessage(StrayWorkTableLine(targetSchemaName(), name, targetName(name)));
}

// Lists, without duplicates, what has not been handed to the transfer yet or was given up. The
// order is the swaps, the deferred statements and then m_notRun. Three indexes of one table share
// a part and so give a single entry.
QStringList DTTargetProcess_oracle::pendingParts() const
{
    QStringList parts;
    // Once queued, the swaps are left out here, because the transfer then accounts for them.
    for (const Swap &swap : m_swapsQueued ? QList<Swap>() : m_swaps)
        parts << QStringLiteral("drop of the old table %1").arg(swap.table) << rowsPart(swap.table, true);
    for (const QList<DTData> *list : {&m_postData, &m_foreignKeyData})
        for (const DTData &item : *list)
            if (!item.part().isEmpty() && !parts.contains(item.part()))
                parts << item.part();
    for (const QString &part : m_notRun)
        if (!parts.contains(part))
            parts << part;
    return parts;
}

// Headings are for the reader of a script; on a server they would be items without a statement.
void DTTargetProcess_oracle::addHeader(const QString &title)
{
    if (!m_transfer.isOutputToServer())
        m_transfer.addData(SectionComment(title));
}

void DTTargetProcess_oracle::addFooter()
{
    if (!m_transfer.isOutputToServer())
        m_transfer.addData(DTData(QString()));
}

// Adds one group of statements to a list that processRemainData sends later. Empty texts are
// dropped, and with none left nothing is added, so a file gets no heading without content. The
// title doubles as the part of each statement; the heading and the closing empty item have no
// part.
void DTTargetProcess_oracle::addDeferredSection(QList<DTData> *list, const QString &title,
                                                const QStringList &statements, const char *terminator)
{
    QList<DTData> items;
    for (const QString &statement : statements) {
        if (!statement.isEmpty())
            items << StatementItem(statement, terminator, 0, QString(), title);
    }
    if (items.isEmpty())
        return;
    const bool toFile = !m_transfer.isOutputToServer();
    if (toFile)
        list->append(SectionComment(title));
    list->append(items);
    if (toFile)
        list->append(DTData(QString()));
}

// Sends what had to wait until all tables and rows were through. The swaps go first, since the
// later statements use the final table names. m_postData with primary keys and uniques comes
// before m_foreignKeyData, because a foreign key needs the key it refers to.
void DTTargetProcess_oracle::processRemainData()
{
    queueSwaps();
    // The compilations are put at the end of the foreign key list and so run last of all, after
    // triggers and keys have been made.
    addDeferredSection(&m_foreignKeyData, QStringLiteral("Compile procedures and functions"), m_compiles,
                       sqlDelimiter);
    m_compiles.clear();
    for (QList<DTData> *list : {&m_postData, &m_foreignKeyData}) {
        for (DTData &item : *list)
            m_transfer.addData(std::move(item));
        list->clear();
    }
}

// The quoted name as statements use it. Without schema names in the profile it stays unqualified,
// and the session's current schema decides where it is looked up.
QString DTTargetProcess_oracle::targetName(const QString &name) const
{
    const QString quoted = FormatIdent(name, m_connection.get());
    if (!m_transfer.profile()->isIncludeSchemaNameInStatements())
        return quoted;
    return FormatIdent(targetSchemaName(), m_connection.get()) + QLatin1Char('.') + quoted;
}

// Returns the object to pass on to processObject, or null when it cannot be converted. Views and
// tables are copied, so that setting the target's schema and connection leaves the source model as
// it was.
std::shared_ptr<TAdmObject> DTTargetProcess_oracle::convertObject(const std::shared_ptr<TAdmObject> &object)
{
    // A sequence's or a routine's statement is text of its own: it is written as the source read it.
    if (std::dynamic_pointer_cast<TAdmSequence_oracle>(object) ||
        std::dynamic_pointer_cast<TAdmStoredProc_oracle>(object))
        return object;
    if (const auto view = std::dynamic_pointer_cast<TAdmView_oracle>(object)) {
        auto copy = std::dynamic_pointer_cast<TAdmView_oracle>(view->copyView());
        if (!copy)
            return nullptr;
        copy->setHolder(m_schema);
        copy->setConnection(m_connection);
        copy->setOwner(m_schema->name());
        convertViewTriggers(*copy);
        return copy;
    }
    if (const auto table = std::dynamic_pointer_cast<TAdmTable_oracle>(object))
        return convertTable(*table);
    return nullptr;
}

// Moves the triggers to the target schema together with their view. The triggers they follow are
// moved only if they belong to the source schema; one in a third schema keeps its owner.
void DTTargetProcess_oracle::convertViewTriggers(const TAdmView_oracle &view)
{
    const QString sourceSchema = m_transfer.profile()->sourceDatabaseName();
    const bool qualified = m_transfer.profile()->isIncludeSchemaNameInStatements();
    for (const std::shared_ptr<TAdmTrigger_oracle> &trigger : view.viewTriggers()) {
        trigger->setHolder(m_schema);
        trigger->setOwner(m_schema->name());
        trigger->setTableName(view.name());
        // The view is named as its own CREATE names it.
        trigger->setTableOwner(qualified ? m_schema->name() : QString());
        for (const std::shared_ptr<TAdmTrigger> &follows : trigger->followsList()) {
            if (follows && follows->owner() == sourceSchema)
                follows->setOwner(m_schema->name());
        }
    }
}

// Copies the table for the target and marks its keys, constraints, triggers and indexes as new.
// References to the source schema are redirected in a server run; in a file they keep the source's
// name, which is also the name the file is written for.
std::shared_ptr<TAdmObject> DTTargetProcess_oracle::convertTable(const TAdmTable_oracle &table)
{
    const TAdmDataTransferProfilePtr profile = m_transfer.profile();
    // The copy the target writes is bound to the engine's target connection, never to the source's model.
    auto copy = std::dynamic_pointer_cast<TAdmTable_oracle>(table.cloneTableWithConnection(m_connection));
    if (!copy)
        return nullptr;
    copy->setHolder(m_schema);
    copy->setConnection(m_connection);
    copy->setNewTable(true);
    for (const TAdmFieldDefPtr &field : copy->GetFieldDefs()) {
        // One column that cannot be converted gives up the whole table, with its type named in the
        // log. A table lacking that column would not match the rows.
        if (!field->convertByContext(m_connection)) {
            m_transfer.logError(QStringLiteral("Failed to convert table %1 (%2 is not supported)")
                                    .arg(table.name(), field->type()));
            return nullptr;
        }
    }
    // Everything the table's sections write is new on the target.
    if (const TAdmPrimaryKeyDefPtr key = copy->primaryKeyDef())
        key->status = ChangeStatusNew;
    const bool toServer = m_transfer.isOutputToServer();
    const QString sourceSchema = profile->sourceDatabaseName();
    for (const TAdmForeignKeyDefPtr &key : copy->GetForeignKeyDefs()) {
        key->setMarkStatusAsNew();
        // A key to a table of the source schema refers to the target schema's table.
        QStringList path = key->referTable.pathComponents();
        // With source HR and target STAGE, a key to HR.DEPT becomes one to STAGE.DEPT. A key to a
        // table in a third schema is left as it is.
        if (toServer && path.size() >= 2 && path.at(path.size() - 2) == sourceSchema) {
            path[path.size() - 2] = profile->toServerDatabaseName();
            key->referTable = NonFlattenPath(path);
        }
    }
    for (const QList<TAdmConstraintDefPtr> &constraints : {copy->GetUniqueDefs(), copy->GetCheckDefs()}) {
        for (const TAdmConstraintDefPtr &constraint : constraints)
            constraint->status = ChangeStatusNew;
    }
    for (const TAdmTriggerPtr &trigger : copy->GetTriggerDefs()) {
        trigger->status = ChangeStatusNew;
        if (toServer && trigger->owner() == sourceSchema)
            trigger->setOwner(profile->toServerDatabaseName());
    }
    // The list is taken before clearIndexes empties the table, so the loop can still go through
    // the old entries and add a clone of each for the target connection.
    const QList<TAdmIndexPtr> indexes = copy->GetIndexDefs();
    copy->clearIndexes();
    for (const TAdmIndexPtr &entry : indexes) {
        const auto index = std::dynamic_pointer_cast<TAdmIndex_oracle>(entry);
        if (!index)
            continue;
        const std::shared_ptr<TAdmIndex> target = index->cloneIndexWithConnection(m_connection);
        target->setHolder(m_schema);
        target->status = ChangeStatusNew;
        copy->addIndex(target);
    }
    return copy;
}

// Expects what convertObject returned. The kind decides the method, and an object of another kind
// adds nothing.
void DTTargetProcess_oracle::processObject(const std::shared_ptr<TAdmObject> &object)
{
    if (const auto sequence = std::dynamic_pointer_cast<TAdmSequence_oracle>(object))
        processSequence(*sequence);
    else if (const auto routine = std::dynamic_pointer_cast<TAdmStoredProc_oracle>(object))
        processRoutine(*routine);
    else if (const auto view = std::dynamic_pointer_cast<TAdmView_oracle>(object))
        processView(*view);
    else if (const auto table = std::dynamic_pointer_cast<TAdmTable_oracle>(object))
        processTable(table);
}

// A foreign key cannot be written when the columns or table it refers to are not known. Such a key
// is removed from the table before its key statements are generated, and it is noted as left out
// with the schema concerned.
void DTTargetProcess_oracle::leaveOutKeysWithoutReferencedKey(TAdmTable_oracle &table)
{
    for (const TAdmForeignKeyDefPtr &key : table.GetForeignKeyDefs()) {
        if (!key->referencedKeyUnknown())
            continue;
        table.removeForeignKey(key);
        m_transfer.noteLeftOut(
            QStringLiteral("FOREIGN KEY %1.%2")
                .arg(FormatIdent(table.name(), m_connection.get()),
                     FormatIdent(key->name(), m_connection.get())),
            QStringLiteral("the dictionary does not give the key it refers to in schema %1 (a table this "
                           "session may not see)")
                .arg(FormatIdent(key->referDatabase, m_connection.get())));
    }
}

// Writes a table in two stages. A reduced copy, create, gives the CREATE statements now; the
// sections held back are the differences between full and create, so what create already contains
// is not written twice. For a replaced table the CREATE goes to a work name.
void DTTargetProcess_oracle::processTable(const std::shared_ptr<TAdmTable_oracle> &full)
{
    const TAdmDataTransferProfilePtr profile = m_transfer.profile();
    const int32_t type = full->tableTypeID();
    if (profile->isIncludeForeignKeys())
        leaveOutKeysWithoutReferencedKey(*full);
    // The table CREATE TABLE makes: its columns, and the key of an index-organized table, which
    // cannot be made without it. Its keys, constraints, indexes, triggers and comment are the
    // differences between the full table and this one.
    auto create = std::static_pointer_cast<TAdmTable_oracle>(full->cloneTableWithConnection(m_connection));
    create->setHolder(m_schema);
    // For an index-organized table the primary key stays in the reduced copy. The option
    // includePrimaryKeys below follows the same test, and fullOptions has the opposite one, so the
    // key is written exactly once.
    create->keepOnlyColumns(type == kTableTypeIndexOrganized);
    // The rows bring their identity values; the full table's clause follows them.
    for (const TAdmFieldDefPtr &field : create->GetFieldDefs())
        if (auto *column = dynamic_cast<TAdmFieldDef_oracle *>(field.get()))
            column->setIdentityClause(OracleIdentityClauseTakingRows(column->identityClause()));
    create->setNewTable(true);
    create->setComment(QString());
    full->setNewTable(false);
    // Values converted from another server type may arrive as nulls in columns that forbid them.
    // Both tables are changed alike, or the difference between them would bring the restriction
    // back.
    if (RowsChangeServerType(*profile)) {
        for (const auto &table : {create, full}) {
            for (const TAdmFieldDefPtr &field : table->GetFieldDefs())
                field->setAllowNull(true);
        }
    }
    // Named as every other statement of the run names its objects, so that a script without schema
    // names makes its tables in the schema it runs in.
    TableSQLGenerateOptions createOptions;
    createOptions.includeSchemaName = profile->isIncludeSchemaNameInStatements();
    createOptions.includePrimaryKeys = type == kTableTypeIndexOrganized;
    create->SetGenerateTableSQLOptions(createOptions);
    const QString title = full->name();
    const bool aside = replacesInPlace(type);
    // The first replaced table is loaded into KRV$NEW$1. The pattern matters elsewhere:
    // ReadStrayWorkTables recognises leftovers by this prefix followed by digits.
    const QString loadedInto = aside ? QStringLiteral("KRV$NEW$%1").arg(m_swaps.size() + 1) : title;
    Swap swap{title, loadedInto};
    const TAdmPrimaryKeyDefPtr key = create->primaryKeyDef();
    // Constraint names are unique within an Oracle schema, so the new key cannot have its name
    // while the old table exists. For KRV$NEW$1 it is called KRV$NEW$1$PK until queueSwaps renames
    // it.
    if (aside && type == kTableTypeIndexOrganized && key && !key->name().isEmpty()) {
        // The old table's key holds the name until the swap.
        swap.key = key->name();
        swap.keyAside = loadedInto + QStringLiteral("$PK");
        key->setName(swap.keyAside);
    }
    create->setName(loadedInto);
    QStringList statements, others;
    // The work names apply only while these statements are generated. Afterwards create gets its
    // real names back, because it serves as the baseline below and a different name would count as
    // a change.
    create->PrepareAlterSQL(&statements, &others, nullptr);
    create->setName(title);
    if (key && !swap.key.isEmpty())
        key->setName(swap.key);
    const QString name = targetName(title);
    if (statements.isEmpty()) {
        // Rows without the table they belong to would only fail on the target.
        m_leftOutTables.insert(title);
        m_transfer.noteLeftOut(QStringLiteral("TABLE %1").arg(FormatIdent(title, m_connection.get())),
                               QStringLiteral("its structure cannot be written for a %1 table; its rows are "
                                              "left out too")
                                   .arg(TableKindWord(type)));
        return;
    }
    addHeader(QStringLiteral("Table structure for %1").arg(title));
    if (aside) {
        // What a run that was cut before its end left aside.
        addStatement(QStringLiteral("DROP TABLE %1 PURGE").arg(targetName(loadedInto)), sqlDelimiter);
        // From here on the data methods find the work name by looking the table up in m_swaps, so
        // the swap has to be noted before any row arrives.
        m_swaps.append(swap);
    } else if (profile->isDropTableBeforeCreate()) {
        // Keys of other tables that name this one would refuse the drop; they are made again with the
        // rest of the script, those of tables outside the dump too (processReferringTable).
        m_droppedWithCascade.insert(title);
        addStatement(QStringLiteral("DROP TABLE %1 CASCADE CONSTRAINTS").arg(name), sqlDelimiter, 0,
                     QStringLiteral("Drop table: %1").arg(name),
                     QStringLiteral("drop of table %1").arg(title));
    }
    const QString createMessage = aside ? QStringLiteral("Create table: %1 (as %2 until the rows are in)")
                                              .arg(name, FormatIdent(loadedInto, m_connection.get()))
                                        : QStringLiteral("Create table: %1").arg(name);
    const QString createPart = aside ? QStringLiteral("new table %1 for %2").arg(loadedInto, title)
                                     : QStringLiteral("table %1").arg(title);
    // The table's own load goes with its CREATE statement.
    for (qsizetype i = 0; i < statements.size(); ++i) {
        // Only the first statement carries the load and the message. A table made by three
        // statements has the loads 1, 0, 0 and so counts as one step.
        DTData item = StatementItem(statements.at(i), sqlDelimiter, i == 0 ? 1 : 0,
                                    i == 0 ? createMessage : QString(), createPart);
        // What stands aside until the new table takes its table's place.
        if (aside)
            item.setRowsHeldIn(targetName(loadedInto));
        m_transfer.addData(std::move(item));
    }
    // What PrepareAlterSQL returns apart from the table's own statements follows directly, before
    // any row is sent.
    for (const QString &statement : others)
        addStatement(statement, sqlDelimiter);
    addFooter();

    // Every step queued from here on belongs to the table. A table made aside keeps its old copy when
    // its new one's rows fail: the steps then never run against the old one.
    const qsizetype postBefore = m_postData.size(), keysBefore = m_foreignKeyData.size();
    // Runs on every way out of the method, the early return for external tables included. It
    // records the parts in m_stepsOfTable, which abandonRowsOfTable uses to take the steps back,
    // and makes them depend on the new table's rows if it is loaded aside.
    const auto noteSteps = qScopeGuard([this, title, aside, postBefore, keysBefore] {
        QSet<QString> &steps = m_stepsOfTable[title];
        for (auto [list, from] :
             {std::pair{&m_postData, postBefore}, std::pair{&m_foreignKeyData, keysBefore}})
            for (qsizetype i = from; i < list->size(); ++i) {
                DTData &item = (*list)[i];
                steps.insert(item.part());
                if (aside && !item.part().isEmpty())
                    item.setNeedsRowsOf(rowsPart(title, true));
            }
        // Headings and closing items have no part. An empty entry in the set would make
        // abandonRowsOfTable remove such items of other tables as well.
        steps.remove(QString());
    });
    // The same switches of the profile are used twice: here for what the model generates, and
    // below for whether a section is added at all.
    TableSQLGenerateOptions fullOptions;
    fullOptions.includeSchemaName = profile->isIncludeSchemaNameInStatements();
    fullOptions.includePrimaryKeys = type != kTableTypeIndexOrganized;
    fullOptions.includeForeignKeys = profile->isIncludeForeignKeys();
    fullOptions.includeIndexes = profile->isCreateIndexes();
    fullOptions.includeUniques = profile->isIncludeUniques();
    fullOptions.includeChecks = profile->isIncludeChecks();
    fullOptions.includeTriggers = profile->isCreateTriggers();
    fullOptions.includeTableComments = true;
    full->SetGenerateTableSQLOptions(fullOptions);
    // Keys and constraints belong to normal and index-organized tables only.
    if (type == kTableTypeNormal || type == kTableTypeIndexOrganized) {
        // Added after the rows have been loaded, so the server builds the key once instead of
        // maintaining it for each row.
        if (type == kTableTypeNormal)
            addDeferredSection(&m_postData, QStringLiteral("Primary key structure for table %1").arg(title),
                               {full->GetAddChangePrimaryKeySQL(create.get())}, sqlDelimiter);
        // Kept in a list of its own, so that it runs after the primary keys and uniques of all
        // tables; two tables may refer to each other.
        if (profile->isIncludeForeignKeys())
            addDeferredSection(&m_foreignKeyData,
                               QStringLiteral("Foreign keys structure for table %1").arg(title),
                               {full->GetAddChangeForeignKeySQL(create.get())}, sqlDelimiter);
        // The last argument selects the kind of constraint: 1 for uniques here, 2 for checks
        // below. The generated text is split so that each statement is sent as an item of its own.
        if (profile->isIncludeUniques())
            addDeferredSection(&m_postData, QStringLiteral("Uniques structure for table %1").arg(title),
                               SplitGeneratedStatements(full->GetAddChangeConstraintSQL(create.get(), 1)),
                               sqlDelimiter);
        if (profile->isIncludeChecks())
            addDeferredSection(&m_postData, QStringLiteral("Checks structure for table %1").arg(title),
                               SplitGeneratedStatements(full->GetAddChangeConstraintSQL(create.get(), 2)),
                               sqlDelimiter);
    }
    if (type == kTableTypeExternal)
        return;
    // Made BY DEFAULT to take the rows' values, an ALWAYS identity column is ALWAYS again after them.
    QStringList identities;
    // A column is listed only if the clause for taking rows differs from its own. GENERATED ALWAYS
    // was weakened for the load and needs the MODIFY; a column without identity, or one already BY
    // DEFAULT, does not.
    for (const TAdmFieldDefPtr &field : full->GetFieldDefs())
        if (const auto *column = dynamic_cast<const TAdmFieldDef_oracle *>(field.get());
            column && OracleIdentityClauseTakingRows(column->identityClause()) != column->identityClause())
            identities << QStringLiteral("ALTER TABLE %1 MODIFY %2 %3")
                              .arg(name, FormatIdent(column->name(), m_connection.get()),
                                   column->identityClause());
    if (!identities.isEmpty())
        addDeferredSection(&m_postData, QStringLiteral("Identity columns of table %1").arg(title), identities,
                           sqlDelimiter);
    if (profile->isCreateIndexes())
        addDeferredSection(&m_postData, QStringLiteral("Indexes structure for table %1").arg(title),
                           SplitGeneratedStatements(full->GetAddChangeIndexSQL(true, create.get())),
                           sqlDelimiter);
    // Triggers wait until the rows are in, otherwise they would fire for each transferred row.
    // They end with the PL/SQL delimiter, because their bodies contain semicolons.
    if (profile->isCreateTriggers()) {
        addDeferredSection(&m_postData, QStringLiteral("Triggers structure for table %1").arg(title),
                           full->GetAddChangeTriggerSQL(create.get()), plsqlDelimiter);
        // The pair is spelled as ALL_OBJECTS gives it, type in capitals and name unquoted, so that
        // invalidUnits can compare directly.
        for (const TAdmTriggerPtr &trigger : full->GetTriggerDefs())
            m_units.insert({QStringLiteral("TRIGGER"), trigger->name()});
    }
    addDeferredSection(&m_postData, QStringLiteral("Comment for table %1").arg(title),
                       {full->GetTableCommentSQL(create.get())}, sqlDelimiter);
}

// For a file that drops its tables: writes again the foreign keys that a table outside the file
// loses through those drops. It relies on m_droppedWithCascade, so the dumped tables have to be
// processed before it.
void DTTargetProcess_oracle::processReferringTable(const std::shared_ptr<TAdmTable> &table)
{
    const auto source = std::dynamic_pointer_cast<TAdmTable_oracle>(table);
    if (!source || m_droppedWithCascade.isEmpty() || m_transfer.isOutputToServer())
        return;
    // Only the keys that the drops take along are made again; the table itself is not in the file.
    const QString sourceSchema = m_transfer.profile()->sourceDatabaseName();
    const bool schemaNames = m_transfer.profile()->isIncludeSchemaNameInStatements();
    const TAdmSchemaPtr own = source->holder();
    // A holder with another name means the table was found in a different schema. It then keeps
    // that schema as its holder, so the statement alters the table where it really is.
    const bool otherSchema = own && own->name() != sourceSchema;
    auto full = std::static_pointer_cast<TAdmTable_oracle>(source->cloneTableWithConnection(m_connection));
    full->setHolder(otherSchema ? own : m_schema);
    full->setNewTable(false);
    QStringList removed;    // the keys the drops take along, as the log names them
    QStringList referenced; // the dumped tables they refer to
    // Splits the keys of the copy. Those that refer to a dropped table are marked as new and stay;
    // all the others are removed from the copy, as they survive the drops and would be refused if
    // made again.
    for (const TAdmForeignKeyDefPtr &key : full->GetForeignKeyDefs()) {
        const QStringList path = key->referTable.pathComponents();
        if (path.size() >= 2 && path.at(path.size() - 2) == sourceSchema &&
            m_droppedWithCascade.contains(path.last())) {
            key->setMarkStatusAsNew();
            if (!referenced.contains(path.last()))
                referenced << path.last();
            removed << QStringLiteral("FOREIGN KEY %1.%2.%3")
                           .arg(FormatIdent(own ? own->name() : sourceSchema, m_connection.get()),
                                FormatIdent(full->name(), m_connection.get()),
                                FormatIdent(key->name(), m_connection.get()));
        } else {
            full->removeForeignKey(key);
        }
    }
    // Another schema's table is named by its schema: a file without schema names, run in the dumped
    // schema, removes these keys and cannot name where they belong.
    if (otherSchema && !schemaNames) {
        const QString reason = QStringLiteral(
            "the file's DROP TABLE ... CASCADE CONSTRAINTS removes it when the file runs in schema %1, and a "
            "file without schema names cannot make it again");
        for (const QString &key : removed) {
            m_transfer.noteLeftOut(key, reason.arg(FormatIdent(sourceSchema, m_connection.get())));
            m_foreignKeyData.append(
                SectionComment(QStringLiteral("Not made again: %1, %2")
                                   .arg(key, reason.arg(FormatIdent(sourceSchema, m_connection.get())))));
        }
        if (!removed.isEmpty())
            m_foreignKeyData.append(DTData(QString()));
        return;
    }
    // The baseline for the difference is the same table without keys, so every key still left in
    // full is written as an addition.
    auto create = std::static_pointer_cast<TAdmTable_oracle>(full->cloneTableWithConnection(m_connection));
    create->setHolder(full->holder());
    create->keepOnlyColumns(false);
    TableSQLGenerateOptions options;
    options.includeSchemaName = schemaNames;
    options.includeForeignKeys = true;
    full->SetGenerateTableSQLOptions(options);
    // A table made again has lost its grants: another schema's key to it needs REFERENCES again.
    QStringList statements;
    // The grants stand ahead of the keys in the section, because the other schema needs the right
    // before its key can be made. Two keys to the same table give one grant, as referenced holds
    // each name once.
    if (otherSchema)
        for (const QString &name : referenced)
            statements << QStringLiteral("GRANT REFERENCES ON %1.%2 TO %3")
                              .arg(FormatIdent(sourceSchema, m_connection.get()),
                                   FormatIdent(name, m_connection.get()),
                                   FormatIdent(own->name(), m_connection.get()));
    // The text may be empty when no key is affected; addDeferredSection drops it, and then no
    // section is written.
    statements << full->GetAddChangeForeignKeySQL(create.get());
    addDeferredSection(&m_foreignKeyData,
                       QStringLiteral("Foreign keys of table %1 to the dumped tables, which their DROP TABLE "
                                      "... CASCADE CONSTRAINTS removes")
                           .arg(otherSchema ? own->name() + QLatin1Char('.') + full->name() : full->name()),
                       statements, sqlDelimiter);
}

// Handles a grant for which the source found no visible key. Neither the key's name nor its
// columns are known, so nothing can be made again, and the possible loss is noted in the log and
// in the script. Tables that the file does not drop are passed over.
void DTTargetProcess_oracle::processUnseenReference(const QString &schema, const QString &table)
{
    if (!m_droppedWithCascade.contains(table) || m_transfer.isOutputToServer())
        return;
    const QString object =
        QStringLiteral("REFERENCES on %1 held by %2")
            .arg(FormatIdent(table, m_connection.get()), FormatIdent(schema, m_connection.get()));
    const QString reason = QStringLiteral(
        "a foreign key of that schema to the table, which this session may not see, is removed by the file's "
        "DROP TABLE ... CASCADE CONSTRAINTS and not made again");
    m_transfer.noteLeftOut(object, reason);
    m_foreignKeyData.append(SectionComment(QStringLiteral("Not made again: %1, %2").arg(object, reason)));
    m_foreignKeyData.append(DTData(QString()));
}

// Writes the view at once and holds its triggers back. The view is also entered in m_views, to be
// compiled after the swaps, and in m_units, to be checked at the end.
void DTTargetProcess_oracle::processView(TAdmView_oracle &view)
{
    // Made with FORCE: a view may name a table or view that the script makes later.
    const std::shared_ptr<TAdmView> asLoaded = view.copyView();
    view.setForceOnCreate(true);
    const QStringList statements =
        view.GetAddChangeSQL(m_transfer.profile()->isDropTableBeforeCreate() ? asLoaded.get() : nullptr,
                             view.name(), m_transfer.profile()->isIncludeSchemaNameInStatements());
    if (statements.isEmpty())
        return;
    addHeader(QStringLiteral("View structure for %1").arg(view.name()));
    m_views << view.name();
    m_units.insert({QStringLiteral("VIEW"), view.name()});
    for (qsizetype i = 0; i < statements.size(); ++i)
        addStatement(statements.at(i), sqlDelimiter, i == 0 ? 1 : 0,
                     i == 0 ? QStringLiteral("Create view: %1").arg(targetName(view.name())) : QString(),
                     QStringLiteral("view %1").arg(view.name()));
    addFooter();
    if (!m_transfer.profile()->isCreateTriggers())
        return;
    // Held back like a table's triggers: a trigger's body may name objects the script makes later.
    QStringList triggers;
    for (const std::shared_ptr<TAdmTrigger_oracle> &trigger : view.viewTriggers()) {
        triggers << trigger->GetAddChangeSQL(nullptr, trigger->name(),
                                             m_transfer.profile()->isIncludeSchemaNameInStatements());
        m_units.insert({QStringLiteral("TRIGGER"), trigger->name()});
    }
    addDeferredSection(&m_postData, QStringLiteral("Triggers structure for view %1").arg(view.name()),
                       triggers, plsqlDelimiter);
}

// Writes the definition and adds two later steps: a compilation in m_compiles and the entry in
// m_units for the final check. Nothing is registered for a routine whose source could not be read.
void DTTargetProcess_oracle::processRoutine(TAdmStoredProc_oracle &routine)
{
    // Procedures and functions alike; the definition begins with CREATE OR REPLACE when objects are
    // dropped first.
    const bool qualified = m_transfer.profile()->isIncludeSchemaNameInStatements();
    // A qualified definition names the schema the statements are for, not the one it was read from.
    const std::shared_ptr<TAdmStoredProc> named = routine.copyProc();
    named->setDb(targetSchemaName());
    const QString text = named->GetAddChangeSQL(nullptr, QString(), m_connection.get(), qualified);
    if (text.isEmpty())
        return;
    // The heading alone: the source's lines were not read (a login may see a routine without the
    // right to read its source). Sent as it is, it would be refused as no statement at all.
    static const QRegularExpression headingAlone(QStringLiteral("^\\s*CREATE(\\s+OR\\s+REPLACE)?\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // "CREATE OR REPLACE" with nothing behind it matches, in either case and with blanks around
    // it; "CREATE OR REPLACE PROCEDURE P" does not.
    if (headingAlone.match(text).hasMatch()) {
        m_transfer.logError(QStringLiteral("The source of %1 %2 cannot be read: it is not transferred")
                                .arg(routine.procedureType().toLower(), targetName(routine.name())));
        return;
    }
    // The first of the available types stands for procedures, and whatever differs from it is
    // written as a function.
    const bool procedure = routine.procedureType() == TAdmStoredProc::availableTypes().value(0);
    addHeader(QString::fromLatin1(procedure ? "Procedure structure for %1" : "Function structure for %1")
                  .arg(routine.name()));
    addStatement(text, plsqlDelimiter, 1,
                 QString::fromLatin1(procedure ? "Create procedure: %1" : "Create function: %1")
                     .arg(targetName(routine.name())),
                 QStringLiteral("%1 %2").arg(routine.procedureType().toLower(), routine.name()));
    addFooter();
    m_units.insert({QLatin1String(procedure ? "PROCEDURE" : "FUNCTION"), routine.name()});
    // A routine made before one it calls stays invalid; compiled again once all are made, it is not.
    m_compiles << QString::fromLatin1(procedure ? "ALTER PROCEDURE %1 COMPILE" : "ALTER FUNCTION %1 COMPILE")
                      .arg(targetName(routine.name()));
}

// Works on a copy placed in the target schema, so that a qualified statement names that schema.
// The test for an empty text comes before the DROP: an existing sequence is not dropped unless
// there is a new one to put in its place.
void DTTargetProcess_oracle::processSequence(const TAdmSequence_oracle &sequence)
{
    const std::shared_ptr<TAdmSequence> named = sequence.copySequence();
    named->setHolder(m_schema);
    const auto *oracle = static_cast<const TAdmSequence_oracle *>(named.get());
    const QString text = oracle->GetAddChangeSQL(nullptr, sequence.name(),
                                                 m_transfer.profile()->isIncludeSchemaNameInStatements());
    if (text.isEmpty())
        return;
    const QString name = targetName(sequence.name());
    addHeader(QStringLiteral("Sequence structure for %1").arg(sequence.name()));
    if (m_transfer.profile()->isDropTableBeforeCreate())
        addStatement(QStringLiteral("DROP SEQUENCE %1").arg(name), sqlDelimiter, 0,
                     QStringLiteral("Drop sequence: %1").arg(name),
                     QStringLiteral("drop of sequence %1").arg(sequence.name()));
    // The load of 1 belongs to the CREATE and not to the DROP, so a sequence counts as one step
    // with or without the drop.
    addStatement(text, sqlDelimiter, 1, QStringLiteral("Create sequence: %1").arg(name),
                 QStringLiteral("sequence %1").arg(sequence.name()));
    addFooter();
}

// Sets the table that the following data calls refer to; null ends that. It has to come after
// processTable, whose entry in m_swaps decides whether the rows go into the work table. An empty
// loadedInto means that they go into the table itself.
void DTTargetProcess_oracle::switchToHandleDataForTable(const std::shared_ptr<TAdmTable> &table)
{
    m_table = table;
    QString loadedInto;
    for (const Swap &swap : m_swaps)
        if (table && swap.table == table->name())
            loadedInto = swap.loadedInto;
    m_rowsHeldIn = loadedInto.isEmpty() ? QString() : targetName(loadedInto);
    m_rowsPart = table ? rowsPart(table->name(), !loadedInto.isEmpty()) : QString();
    m_rows.switchToTable(table ? table->name() : QString(), loadedInto);
}

// Uses the table set by switchToHandleDataForTable, so that call has to come first. Without
// conversion the fields of the source's result describe the values.
void DTTargetProcess_oracle::setDataFields(const QList<SQLDatasetField> &fields)
{
    // Rows that change server type are written after the target's column definitions.
    if (DTRowStatements::IsConversionMode(*m_transfer.profile(), m_transfer.isOutputToServer()) && m_table)
        m_rows.setColumnDefinitions(m_table->GetFieldDefs());
    else
        m_rows.setDataFields(fields);
}

// Needs a current table, as the heading takes its name.
void DTTargetProcess_oracle::runBeginOptionsForData()
{
    addHeader(QStringLiteral("Records of %1").arg(m_table->name()));
}

// Not each row has to give an item; with none, nothing is queued for that call. An item is marked
// with the table that holds its rows and with their part, which the drop and the rename in
// queueSwaps depend on.
void DTTargetProcess_oracle::processData(const QVariantList &row)
{
    if (std::optional<DTData> item = m_rows.itemForRow(row)) {
        item->setRowsHeldIn(m_rowsHeldIn);
        item->setRowsPart(m_rowsPart);
        m_transfer.addData(std::move(*item));
    }
}

// Asks the row writer whether it can take this result's rows unconverted. Only then may
// processRawRow be used for them.
bool DTTargetProcess_oracle::takesRawRowsOf(DTDataResult &result)
{
    return m_rows.takeRawRowsOf(result);
}

void DTTargetProcess_oracle::processRawRow(const tabu_row &row, DTDataResult &result)
{
    // Raw rows go to a file (or nowhere), never onto a server: no table swap holds them.
    QString &text = m_transfer.beginFileRow(m_rows.startMessage());
    m_transfer.endFileRow(m_rows.appendRawRow(text, row, result));
}

// False for a table that processTable left out because it could not write its structure.
bool DTTargetProcess_oracle::acceptsRowsOf(const TAdmTable &table) const
{
    return !m_leftOutTables.contains(table.name());
}

// Closes a table's rows that went through; abandonRowsOfTable is the counterpart for rows that did
// not. The COMMIT is marked as committing rows, which tells it apart from an ordinary statement.
void DTTargetProcess_oracle::runEndOptionsForData()
{
    if (m_transfer.profile()->isUseTransaction()) {
        // A file has no server to end a transaction on: it gets the statement that will.
        const QString message = m_transfer.isOutputToServer()
                                    ? QStringLiteral("End transaction on target server")
                                    : QStringLiteral("Write COMMIT after the records of %1")
                                          .arg(m_table ? m_table->name() : QString());
        DTData commit = StatementItem(QStringLiteral("COMMIT"), sqlDelimiter, 0, message);
        commit.setCommitsRows(true);
        m_transfer.addData(std::move(commit));
    }
    addFooter();
}

// Gives up the rows of the current table and returns the part they are reported under. begun says
// whether anything of them was started: only then is there a rollback to send and a section to
// close. A table loaded aside loses its new copy and its later steps, while the old table is left
// untouched.
QString DTTargetProcess_oracle::abandonRowsOfTable(bool begun)
{
    const QString title = m_table ? m_table->name() : QString();
    if (begun && m_transfer.profile()->isUseTransaction()) {
        // The ROLLBACK has to precede the DROP below, because Oracle commits the open transaction
        // before it carries out a DROP TABLE.
        DTData rollback =
            StatementItem(QStringLiteral("ROLLBACK"), sqlDelimiter, 0,
                          QStringLiteral("Roll back the rows of table: %1").arg(targetName(title)));
        rollback.setRollsBackRows(true);
        m_transfer.addData(std::move(rollback));
    }
    if (begun)
        addFooter();
    const auto swap =
        std::find_if(m_swaps.begin(), m_swaps.end(), [&](const Swap &entry) { return entry.table == title; });
    // With no swap the rows were going into the table itself, so there is no work table to drop
    // and the deferred steps stay queued.
    if (swap == m_swaps.end())
        return rowsPart(title, false);
    // The old table stays; the new one, with what arrived, goes at once.
    const QString loadedInto = targetName(swap->loadedInto);
    DTData drop = StatementItem(QStringLiteral("DROP TABLE %1 PURGE").arg(loadedInto), sqlDelimiter, 0,
                                QStringLiteral("Drop the new table: %1").arg(loadedInto));
    drop.setRowsHeldIn(loadedInto);
    drop.setDropsNewTable(true);
    m_transfer.addData(std::move(drop));
    // Copied before the erase, which makes the iterator invalid. In m_abandoned the work table
    // still counts as this run's own for cleanupItems and nameStrayWorkTables, while queueSwaps no
    // longer sees it.
    m_abandoned << *swap;
    m_swaps.erase(swap);
    // The table's later steps would run against the old table, which stays as it was.
    const QSet<QString> steps = m_stepsOfTable.take(title);
    // The steps are recognised by the parts noted in processTable. Each removed part is kept once
    // in m_notRun, so that pendingParts can still name it as not done.
    for (QList<DTData> *list : {&m_postData, &m_foreignKeyData})
        list->removeIf([&](const DTData &item) {
            if (!steps.contains(item.part()))
                return false;
            if (!m_notRun.contains(item.part()))
                m_notRun << item.part();
            return true;
        });
    return rowsPart(title, true);
}
