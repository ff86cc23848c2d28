// The loader of the schema's triggers: a row per UPDATE OF column merged into one trigger, the
// system events of schema and database triggers from their event text and description, and from
// 11.0 the triggers each one FOLLOWS.

#include "access/SQLConnectionBase.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/OracleLoaderStart.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"

#include <QRegularExpression>

namespace {

using OracleDictionary::isSqlNull;
using OracleDictionary::rowFlag;
using OracleDictionary::rowText;

// The (+) outer join keeps a trigger without UPDATE OF columns, as one row whose COLUMNS is null;
// a trigger on two columns gives two rows. The join to ALL_OBJECTS is an inner one, so a trigger
// needs an object row there to be listed. The sort by trigger name keeps the rows of one trigger
// together and brings its columns in name order. The aliases COLUMNS and VALID are the keys under
// which the rows are read later.
const QString kSchemaTriggersQuery = QStringLiteral(
    "SELECT \t\t\tDT.TRIGGER_NAME, \t\t\tDT.TRIGGER_TYPE, \t\t\tDT.TRIGGERING_EVENT, \t\t\tDT.TABLE_OWNER,\t\t\t\t"
    "DT.TABLE_NAME,\t\t\t\tDT.REFERENCING_NAMES, \t\t\tDT.WHEN_CLAUSE, \t\t\tDT.STATUS, \t\t\tDT.DESCRIPTION,\t\t\t\t"
    "DT.TRIGGER_BODY, \t\t\t%1 \t\t\tTC.COLUMN_NAME AS COLUMNS,\t\t\t\tO.VALID FROM \t\t\tSYS.ALL_TRIGGERS DT, "
    "\t\t\t(SELECT * FROM SYS.ALL_TRIGGER_COLS WHERE COLUMN_LIST = 'YES') TC, \t\t\t(SELECT STATUS AS VALID, OWNER, "
    "OBJECT_NAME, OBJECT_ID FROM SYS.ALL_OBJECTS WHERE OWNER = %2 AND OBJECT_TYPE = 'TRIGGER') O  \t\t\tWHERE "
    "\t\t\tDT.OWNER = %2 \t\t\tAND TC.TRIGGER_OWNER(+) = DT.OWNER \t\t\tAND TC.TRIGGER_NAME(+) = DT.TRIGGER_NAME "
    "\t\t\tAND DT.OWNER = O.OWNER \t\t\tAND DT.TRIGGER_NAME = O.OBJECT_NAME \t\t\t%3 \t\t\tORDER BY "
    "\t\t\tDT.TRIGGER_NAME, \t\t\tTC.COLUMN_NAME");
const QString kSchemaTriggerOrderingQuery = QStringLiteral(
    "SELECT * FROM ALL_TRIGGER_ORDERING WHERE\t\t\t\tTRIGGER_OWNER = %1 AND ORDERING_TYPE = 'FOLLOWS'");
// Versions are written as major times 10000 plus minor times 1000, so 81000 stands for 8.1 and
// 110000 for 11.0. The same constant guards a column in the statement and its reading from the
// row; the two must change together.
constexpr int32_t kActionTypeVersion = 81000;
constexpr int32_t kBinVersion = 100000;
constexpr int32_t kFollowsVersion = 110000;

// The system-event words a schema or database trigger's description names before its ON.
const char *const kDescriptionEvents[] = {"DB_ROLE_CHANGE", "SERVERERROR"};

// Keeps the order of first appearance and compares with case. An event found both in the event
// text and in the description is thus listed once, and an empty word is dropped.
void appendOnce(QStringList *list, const QString &word)
{
    if (!word.isEmpty() && !list->contains(word))
        list->append(word);
}

// Steps a new or found trigger takes from the first row of its rows.
void fillTriggerFromRow(TAdmTrigger_oracle &trigger, const QVariantMap &row, SQLConnectionBase *connection)
{
    const int32_t version = connection->version;
    trigger.setValid(rowFlag(row, "VALID", "VALID"));
    // Trimmed because the value is compared as a whole below; a trailing blank would make TABLE
    // fail the test and send its events down the system-event branch.
    if (version >= kActionTypeVersion)
        trigger.setBaseObjectType(rowText(row, "BASE_OBJECT_TYPE").trimmed());
    trigger.setTableOwner(rowText(row, "TABLE_OWNER"));
    trigger.setTableName(rowText(row, "TABLE_NAME"));
    trigger.setTarget();
    const QString type = rowText(row, "TRIGGER_TYPE");
    trigger.setTriggerType(type);
    // Timing and level are words inside one text: BEFORE EACH ROW gives before true and statement
    // false, AFTER STATEMENT gives before false and statement true.
    trigger.setBefore(type.contains(QLatin1String("BEFORE")));
    trigger.setForEachStatement(type.contains(QLatin1String("STATEMENT")));
    const QString baseType = trigger.baseObjectType();
    const bool onTable = baseType == QLatin1String("TABLE") || baseType == QLatin1String("VIEW");
    QStringList events = trigger.updateOfColumnList();
    if (!isSqlNull(row.value(QStringLiteral("TRIGGERING_EVENT")))) {
        const QString event = rowText(row, "TRIGGERING_EVENT");
        // On a table or view the text becomes three flags: INSERT OR UPDATE sets insert and update
        // and clears delete. For other base types the words themselves are kept in the event list.
        if (onTable) {
            trigger.setInsertEvent(event.contains(QLatin1String("INSERT")));
            trigger.setDeleteEvent(event.contains(QLatin1String("DELETE")));
            trigger.setUpdateEvent(event.contains(QLatin1String("UPDATE")));
        } else {
            for (const QString &word : TAdmSchema_oracle::SplitTriggeringEvents(event))
                appendOnce(&events, word);
        }
    }
    trigger.setDescription(rowText(row, "DESCRIPTION"));
    if (baseType == QLatin1String("SCHEMA") || baseType == QLatin1String("DATABASE")) {
        uint64_t length = 0;
        // The description is converted to the connection's encoding, and its length comes back in
        // bytes. Cutting the array to that length keeps anything after the text out of the token
        // scan.
        QByteArray bytes = connection->cStringFromString(trigger.description(), &length);
        bytes.truncate(qsizetype(length));
        for (const QString &word : TAdmSchema_oracle::DescriptionEvents(bytes, connection->serverType()))
            appendOnce(&events, word);
    }
    trigger.setUpdateOfColumnList(events);
    const QString body = rowText(row, "TRIGGER_BODY");
    QString statement = body;
    if (version >= kActionTypeVersion) {
        const QString actionType = rowText(row, "ACTION_TYPE");
        trigger.setActionType(actionType);
        // The CALL keyword is put back in front of the body: a body of log_it(1) becomes the
        // statement CALL log_it(1).
        if (actionType.contains(QLatin1String("CALL")))
            statement = QStringLiteral("CALL ") + body;
    }
    trigger.setStatement(statement);
    // Needs all three signs together: a server from 11.0, the type UNDEFINED and a statement that
    // begins with the word COMPOUND. The statement must therefore be complete before this test.
    trigger.setCompound(version >= kFollowsVersion && type == QLatin1String("UNDEFINED") &&
                        TAdmSchema_oracle::IsCompoundTriggerBody(statement));
    trigger.setWhenClause(rowText(row, "WHEN_CLAUSE"));
    if (version >= kActionTypeVersion)
        trigger.setNestedTableColumn(NameInOracleDB(rowText(row, "COLUMN_NAME")));
    trigger.setReferencingNames(rowText(row, "REFERENCING_NAMES"));
    QString refNew, refOld, refParent;
    // Whether there is a nested table column is an input of the parser, so that column has to be
    // set before the referencing names are split into new, old and parent.
    ParseReferencingNames(trigger.referencingNames(), !trigger.nestedTableColumn().isEmpty(), &refNew,
                          &refOld, &refParent);
    trigger.setRefNew(refNew);
    trigger.setRefOld(refOld);
    trigger.setRefParent(refParent);
    trigger.setEnabled(rowFlag(row, "STATUS", "ENABLED"));
}

} // namespace

QString TAdmSchema_oracle::triggersStatement(int32_t version, bool dbaUser, const QString &owner)
{
    // The fragment ends in a comma because it stands between two columns of the select list; for
    // older servers it is empty and the list still joins up.
    const QString columns = version >= kActionTypeVersion
                                ? QStringLiteral("DT.ACTION_TYPE, DT.BASE_OBJECT_TYPE, DT.COLUMN_NAME, ")
                                : QStringLiteral("");
    // Triggers whose table went to the recycle bin are in the bin too.
    const QString bin =
        version >= kBinVersion
            ? QStringLiteral("AND O.OBJECT_ID NOT IN (SELECT PURGE_OBJECT FROM %1)")
                  .arg(dbaUser ? QStringLiteral("DBA_RECYCLEBIN") : QStringLiteral("USER_RECYCLEBIN"))
            : QStringLiteral("");
    // One arg call with three texts replaces the markers in a single pass, so a percent sign and
    // digit inside the owner are not taken for a marker. The owner fills both places of %2 and
    // must arrive as a finished literal.
    return kSchemaTriggersQuery.arg(columns, owner, bin);
}

QString TAdmSchema_oracle::triggerOrderingStatement(const QString &owner)
{
    return kSchemaTriggerOrderingQuery.arg(owner);
}

QStringList TAdmSchema_oracle::SplitTriggeringEvents(const QString &event)
{
    // OR stands between the event names as a word of its own; inside SERVERERROR it is none.
    static const QRegularExpression separator(QStringLiteral("\\s+OR\\s+"));
    QStringList events;
    // STARTUP OR SERVERERROR gives the pieces STARTUP and SERVERERROR: the OR inside the second
    // has no blanks around it. The pattern matches a capital OR, with one or more blanks or line
    // ends on both sides.
    for (const QString &piece : event.split(separator, Qt::SkipEmptyParts)) {
        const QString word = NameInOracleDB(piece.trimmed());
        if (!word.isEmpty())
            events << word;
    }
    return events;
}

QStringList TAdmSchema_oracle::DescriptionEvents(const QByteArray &description, int serverType)
{
    // The bytes stand in the connection's encoding; the scan stops at their end, not at a count
    // of characters.
    QStringList events;
    // Counts the tokens other than dots, so that the scan can pass over the trigger's name.
    int counted = 0;
    VisitOracleCodeTokens(description, serverType, [&](const QByteArray &text, size_t, size_t) {
        // The first two tokens that are not dots are skipped. In HR.LOG_ERR AFTER SERVERERROR ON
        // DATABASE these are HR and LOG_ERR, and without the owner they are LOG_ERR and AFTER;
        // either way SERVERERROR is still examined. A trigger whose own name is ON or an event
        // word therefore neither ends the scan nor adds an event.
        if (text == "." || ++counted < 3)
            return true;
        // Returning false ends the visit, so words after ON, such as those of a WHEN condition, do
        // not count as events.
        if (text.compare("ON", Qt::CaseInsensitive) == 0)
            return false;
        for (const char *word : kDescriptionEvents)
            if (text.compare(word, Qt::CaseInsensitive) == 0)
                events << QString::fromLatin1(word);
        return true;
    });
    return events;
}

bool TAdmSchema_oracle::IsCompoundTriggerBody(const QString &statement)
{
    static const QString kWord = QStringLiteral("COMPOUND");
    // The size test also protects the at() below: a text of just the eight letters has no
    // character after them and is refused.
    if (!statement.startsWith(kWord, Qt::CaseInsensitive) || statement.size() <= kWord.size())
        return false;
    // The following character shows that the word ends there: COMPOUND TRIGGER passes, COMPOUNDED
    // does not.
    const QChar after = statement.at(kWord.size());
    return after == u' ' || after == u'\n' || after == u'\t' || after == u'\r' || after == u';';
}

QList<TAdmNamedObjectPtr> TAdmSchema_oracle::MergeTriggerRows(const QVariantList &rows)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection)
        return {};
    const auto self = std::static_pointer_cast<TAdmSchema>(shared_from_this());
    QList<TAdmNamedObjectPtr> made;
    for (const QVariant &entry : rows) {
        // Traced for a trigger T on columns A and B: the first row finds or makes T, fills it and
        // appends A; the second finds T in the made list, skips the filling and appends B.
        const QVariantMap row = entry.toMap();
        const QString name = rowText(row, "TRIGGER_NAME");
        // The rows of one trigger follow each other; each after the first adds its column only.
        auto trigger = std::dynamic_pointer_cast<TAdmTrigger_oracle>(FindNamedObject(name, made));
        if (!trigger) {
            trigger = std::dynamic_pointer_cast<TAdmTrigger_oracle>(FindTrigger(name));
            // A trigger from the previous load is reused when its name is exactly the same, so
            // pointers held elsewhere go on showing the current object. Any other match of the
            // lookup is passed over for a new instance.
            if (!trigger || trigger->name() != name)
                trigger = std::dynamic_pointer_cast<TAdmTrigger_oracle>(
                    TAdmTrigger::GetInstanceByContext(connection));
            if (!trigger)
                continue;
            trigger->setName(name);
            // A reused trigger still has the columns and events of its last load; without this
            // reset they would be listed again beside the new ones.
            trigger->setUpdateOfColumnList({});
            trigger->setHolder(self);
            trigger->setOwner(this->name());
            fillTriggerFromRow(*trigger, row, connection.get());
            made.append(trigger);
        }
        // Null here is the outer join's mark for a trigger without UPDATE OF columns, so nothing
        // is added.
        if (!isSqlNull(row.value(QStringLiteral("COLUMNS"))))
            trigger->setUpdateOfColumnList(trigger->updateOfColumnList() << rowText(row, "COLUMNS"));
    }
    return made;
}

void TAdmSchema_oracle::GetTriggers(bool showError)
{
    const bool dba = dbaUser();
    OracleDictionary::LoaderStart start;
    if (!OracleDictionary::startLoader(
            *this,
            [dba](int32_t version, const QString &owner) { return triggersStatement(version, dba, owner); },
            showError, [this] { setKindList(TriggerKind, {}); }, &start))
        return;
    // The list is stored before the ordering is read, because FindTrigger below searches the
    // stored list.
    setKindList(TriggerKind, MergeTriggerRows(start.rows));
    if (!Active() || start.version < kFollowsVersion)
        return;
    // Reused triggers would otherwise add the new entries to those of the last load. The clearing
    // comes before the query, so a failed query leaves the lists empty rather than outdated.
    for (const TAdmNamedObjectPtr &object : m_kinds[TriggerKind].internal)
        static_cast<TAdmTrigger_oracle *>(object.get())->setFollowsList({});
    QVariantList ordering;
    if (!OracleDictionary::fetchRows(start.connection.get(),
                                     triggerOrderingStatement(FormatValue(name(), start.connection.get())),
                                     showError, &ordering))
        return;
    for (const QVariant &entry : ordering) {
        const QVariantMap row = entry.toMap();
        auto trigger =
            std::dynamic_pointer_cast<TAdmTrigger_oracle>(FindTrigger(rowText(row, "TRIGGER_NAME")));
        if (!trigger)
            continue;
        // The followed trigger is a new object with just an owner and a name, not the loaded one,
        // so it can also stand for a trigger of another schema.
        const TAdmTriggerPtr follows = TAdmTrigger::GetInstanceByContext(start.connection);
        follows->setOwner(rowText(row, "REFERENCED_TRIGGER_OWNER"));
        follows->setName(rowText(row, "REFERENCED_TRIGGER_NAME"));
        trigger->setFollowsList(trigger->followsList() << follows);
    }
}
