/*
 * Implements the Oracle trigger entity: it compares an edited trigger with the loaded one, writes
 * the SQL that creates or changes it, and feeds the information pane, the DDL pane and the
 * archive. GetAddChangeSQL is the centre: compare decides whether nothing, a lone ALTER or a full
 * CREATE OR REPLACE is needed, and triggerBody supplies the end of the CREATE. The trigger's base
 * object type selects the statement's shape, and for SCHEMA and DATABASE triggers
 * m_updateOfColumnList holds event names instead of columns. The free functions at the end format
 * identifiers and take a REFERENCING text apart.
 */
#include "model/oracle/TAdmTrigger_oracle.h"

#include "access/SQLConnectionBase.h"
#include "model/EntityKinds.h"
#include "model/TAdmSchema.h"
#include "model/format/FormatIdent.h"
#include "model/format/SQLTokenRules.h"
#include "platform/Localized.h"

namespace {
// The registry name of the designer Design opens; the kind's row in the main window names the same
// designer, and the program's kind test holds the two together.
constexpr QLatin1String kTriggerDesigner("TriggerDesign");
} // namespace

// A new trigger starts as a BEFORE trigger on a table. The generic initialisation runs first, and
// if it fails these defaults are not applied.
bool TAdmTrigger_oracle::init()
{
    if (!TAdmTrigger::init())
        return false;
    setBefore(true);
    m_baseObjectType = QStringLiteral("TABLE");
    return true;
}

// Makes an independent copy, so later edits to one trigger do not show in the other. The static
// cast relies on GetInstanceByContext handing back an Oracle trigger.
std::shared_ptr<TAdmTrigger> TAdmTrigger_oracle::copy() const
{
    auto trigger = std::static_pointer_cast<TAdmTrigger_oracle>(GetInstanceByContext(getSQLContext()));
    copyTriggerFieldsTo(*trigger);
#define KORVANE_COPY_TRIGGER_TEXT(field, Setter) trigger->m_##field = m_##field;
    KORVANE_ORACLE_TRIGGER_TEXTS(KORVANE_COPY_TRIGGER_TEXT)
#undef KORVANE_COPY_TRIGGER_TEXT
    trigger->m_updateOfColumnList = m_updateOfColumnList;
    // The followed triggers are copied too, each with its own follows list, so the links must not
    // form a loop. A null entry stays null, which keeps the list's length and positions.
    for (const std::shared_ptr<TAdmTrigger> &follows : m_followsList)
        trigger->m_followsList.append(follows ? follows->copy() : nullptr);
    trigger->m_valid = m_valid;
    trigger->m_forEachStatement = m_forEachStatement;
    trigger->m_enabled = m_enabled;
    trigger->m_compound = m_compound;
    // The target text is derived from type, owner and table, so it is built only once the other
    // fields are in place.
    trigger->setTarget();
    return trigger;
}

namespace {
// Tells whether two FOLLOWS lists name the same triggers, matched by name and owner and not by
// pointer, since copy creates new objects. A null entry matches nothing, so a list that contains
// one counts as changed.
bool sameFollows(const QList<std::shared_ptr<TAdmTrigger>> &edited,
                 const QList<std::shared_ptr<TAdmTrigger>> &loaded)
{
    // The loop below walks only the loaded entries. Without this test, edited {A, B} against
    // loaded {A} would pass as equal.
    if (edited.size() != loaded.size())
        return false;
    // Order does not matter.
    for (const std::shared_ptr<TAdmTrigger> &l : loaded) {
        bool found = false;
        for (const std::shared_ptr<TAdmTrigger> &e : edited)
            found = found ||
                    (e && l && compareString(e->name(), l->name()) && compareString(e->owner(), l->owner()));
        if (!found)
            return false;
    }
    return true;
}
} // namespace

// Grades the difference in three steps: unchanged, changed lightly when only the enabled state
// differs, and changed for everything else it looks at. GetAddChangeSQL relies on the middle grade
// to send an ALTER instead of re-creating the trigger.
int TAdmTrigger_oracle::compare(const TAdmTrigger &other) const
{
    // A trigger of another kind makes the cast return null and counts as changed.
    const auto *loaded = dynamic_cast<const TAdmTrigger_oracle *>(&other);
    if (!loaded)
        return TAdmCompareChanged;
    // A trigger on a table of its own schema does not compare the table owner.
    const bool ownTable = owner() == tableOwner() && loaded->owner() == loaded->tableOwner();
    // Two triggers that each sit on a table of their own schema, say SCOTT on SCOTT.EMP and HR on
    // HR.EMP, do not differ by table owner. The update column list is compared in order, so
    // SAL,COMM differs from COMM,SAL, unlike the FOLLOWS list. The enabled state is left out here
    // on purpose of the last line, and the valid flag takes no part at all.
    const bool same =
        compareString(name(), loaded->name()) && compareString(statement(), loaded->statement()) &&
        (ownTable || compareString(tableOwner(), loaded->tableOwner())) &&
        compareString(tableName(), loaded->tableName()) &&
        compareString(baseObjectType(), loaded->baseObjectType()) &&
        compareString(nestedTableColumn(), loaded->nestedTableColumn()) &&
        compareString(refOld(), loaded->refOld()) && compareString(refNew(), loaded->refNew()) &&
        compareString(refParent(), loaded->refParent()) &&
        compareString(whenClause(), loaded->whenClause()) &&
        sameFollows(m_followsList, loaded->m_followsList) &&
        compareString(followsString(), loaded->followsString()) &&
        m_updateOfColumnList == loaded->m_updateOfColumnList && before() == loaded->before() &&
        forEachStatement() == loaded->forEachStatement() && compound() == loaded->compound() &&
        updateEvent() == loaded->updateEvent() && insertEvent() == loaded->insertEvent() &&
        deleteEvent() == loaded->deleteEvent();
    if (!same)
        return TAdmCompareChanged;
    return enabled() == loaded->enabled() ? TAdmCompareUnchanged : TAdmCompareChangedLightly;
}

// Gives the context whose quoting rules and server version apply: the live connection if there is
// one, otherwise the object's own context. The result is a bare pointer that keeps nothing alive,
// so use it at once and do not store it. Callers here test it for null before reading the version.
const SQLContext *TAdmTrigger_oracle::quotingContext() const
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    return connection ? static_cast<const SQLContext *>(connection.get()) : getSQLContext().get();
}

QString TAdmTrigger_oracle::q(const QString &name) const
{
    return SmartFormatIdent(name, quotingContext());
}

// Returns the statements that turn the loaded trigger into this one, in the order they must run. A
// null loaded means the trigger is new; an empty list means there is nothing to do. With
// includeSchema the owner is put before the trigger name and the clauses are joined by blanks,
// otherwise by line breaks.
QStringList TAdmTrigger_oracle::GetAddChangeSQL(const TAdmTrigger_oracle *loaded, const QString &givenName,
                                                bool includeSchema) const
{
    const int difference = loaded ? compare(*loaded) : TAdmCompareChanged;
    if (difference == TAdmCompareUnchanged)
        return {};
    const QString separator = includeSchema ? QStringLiteral(" ") : QStringLiteral("\n");
    // Only a null givenName falls back to the trigger's own name; an empty but non-null one is
    // used as it is.
    const QString triggerName = givenName.isNull() ? name() : givenName;
    const QString prefix = includeSchema ? q(owner()) + QLatin1Char('.') : QStringLiteral("");
    const SQLContext *connection = quotingContext();
    // Versions are encoded so that 110000 is 11.0. Without a connection the trigger is written in
    // the older form.
    const bool version11 = connection && connection->version >= 110000;
    QStringList statements;

    // A light change skips this block and leaves only the ALTER below.
    if (!loaded || difference == TAdmCompareChanged) {
        const QString header =
            QStringLiteral("CREATE OR REPLACE TRIGGER ") + prefix + q(triggerName) + separator;
        QString enableClause, followsClause;
        // ENABLE, DISABLE and FOLLOWS are accepted in CREATE TRIGGER only from 11.0, so for an
        // older server the followed triggers are not written and the state goes into a separate
        // ALTER.
        if (version11) {
            enableClause = QLatin1Char(' ') + QString(enabled() ? "ENABLE" : "DISABLE") + separator;
            QStringList follows;
            for (const std::shared_ptr<TAdmTrigger> &trigger : m_followsList) {
                // A followed trigger is written only when both owner and name are known, since
                // half a name would break the statement.
                if (trigger && !trigger->owner().isEmpty() && !trigger->name().isEmpty())
                    follows << q(trigger->owner()) + QLatin1Char('.') + q(trigger->name());
            }
            if (!follows.isEmpty())
                followsClause = QStringLiteral(" FOLLOWS ") + follows.join(QLatin1Char(','));
        }
        const QString timing = before() ? QStringLiteral("BEFORE") : QStringLiteral("AFTER");
        const QString type = baseObjectType();
        const bool hasWhen = !whenClause().isEmpty();
        const QString when = hasWhen ? QStringLiteral("WHEN (%1)").arg(whenClause()) + separator : QString();
        QString head = header;
        // Triggers on tables and views share the event list, the target and the REFERENCING
        // clause; the three branches further down differ in the order and choice of clauses.
        if (type == QLatin1String("TABLE") || type == QLatin1String("VIEW")) {
            QStringList events;
            if (insertEvent())
                events << QStringLiteral("INSERT");
            if (deleteEvent())
                events << QStringLiteral("DELETE");
            if (updateEvent()) {
                QStringList columns;
                for (const QString &column : m_updateOfColumnList)
                    columns << q(column);
                // Only a table trigger can limit UPDATE to columns, so a view always gets the bare
                // word. With insert and update set and the columns SAL and COMM, a table's events
                // read INSERT OR UPDATE OF SAL,COMM.
                events << (!columns.isEmpty() && type != QLatin1String("VIEW")
                               ? QStringLiteral("UPDATE OF ") + columns.join(QLatin1Char(','))
                               : QStringLiteral("UPDATE"));
            }
            const QString eventText = events.join(QStringLiteral(" OR "));
            QString target = q(tableName());
            if (!tableOwner().isEmpty())
                target = q(tableOwner()) + QLatin1Char('.') + target;
            QString referencing;
            if (!refOld().isEmpty())
                referencing += QStringLiteral(" OLD AS ") + q(refOld());
            if (!refNew().isEmpty())
                referencing += QStringLiteral(" NEW AS ") + q(refNew());
            // PARENT names the row that holds a nested table, so it is written only for a view
            // trigger on a nested table column.
            if (type == QLatin1String("VIEW") && !nestedTableColumn().isEmpty() && !refParent().isEmpty())
                referencing += QStringLiteral(" PARENT AS ") + q(refParent());
            // Each part above starts with its own blank, so the keyword joins directly:
            // REFERENCING OLD AS o NEW AS n. With no names set, the keyword is left out as well.
            if (!referencing.isEmpty())
                referencing = QStringLiteral("REFERENCING") + referencing + separator;
            // A statement-level trigger never writes its WHEN clause.
            const QString rowClause =
                forEachStatement() ? QString() : QStringLiteral("FOR EACH ROW") + separator;
            // Oracle allows WHEN only on row-level DML triggers, so the clause goes together with
            // FOR EACH ROW.
            const QString rowWhen = forEachStatement() ? QString() : when;
            if (type == QLatin1String("TABLE") && !compound()) {
                // Traced for 11.0 without schema prefix, for an enabled row trigger T on
                // SCOTT.EMP: CREATE OR REPLACE TRIGGER T, then BEFORE INSERT ON SCOTT.EMP, then
                // FOR EACH ROW, then ENABLE, then WHEN (...), each on its own line, and the body
                // last. A FOLLOWS clause would stand on the ENABLE line, before that word, because
                // it carries no separator of its own.
                head = header + QLatin1Char(' ') + timing + QLatin1Char(' ') + eventText +
                       QStringLiteral(" ON ") + target + separator + referencing + rowClause + followsClause +
                       enableClause + rowWhen;
            } else if (type == QLatin1String("TABLE")) {
                // A compound trigger names its timing points inside the body, so the header says
                // FOR and carries no BEFORE or AFTER, no FOR EACH ROW and no WHEN.
                head = header + QStringLiteral(" FOR ") + eventText + QStringLiteral(" ON ") + target +
                       separator + referencing + followsClause + enableClause;
            } else {
                // The nested table wraps the already qualified view name, for example NESTED TABLE
                // ITEMS OF SCOTT.ORDERS_V. The before flag plays no part for a view, whose simple
                // triggers are INSTEAD OF.
                if (!nestedTableColumn().isEmpty())
                    target = QStringLiteral("NESTED TABLE %1 OF %2").arg(q(nestedTableColumn()), target);
                head = header + QLatin1Char(' ') +
                       (compound() ? QStringLiteral("FOR") : QStringLiteral("INSTEAD OF")) +
                       QLatin1Char(' ') + eventText + QStringLiteral(" ON ") + target + separator +
                       referencing + followsClause + enableClause;
            }
        } else if (type == QLatin1String("SCHEMA") || type == QLatin1String("DATABASE")) {
            // Here the list holds event names such as LOGON or DDL. They are keywords, so they are
            // joined unquoted.
            const QString events = m_updateOfColumnList.join(QStringLiteral(" OR "));
            // A schema trigger without a table owner belongs to the schema that holds it, giving
            // for example SCOTT.SCHEMA.
            const QString on =
                type == QLatin1String("SCHEMA")
                    ? (tableOwner().isEmpty() ? q(holderName()) : q(tableOwner())) + QStringLiteral(".SCHEMA")
                    : QStringLiteral("DATABASE");
            // WHEN is written here whatever forEachStatement says, since a schema or database
            // trigger has no row level to depend on.
            head = header + QLatin1Char(' ') + timing + QLatin1Char(' ') + events + QStringLiteral(" ON ") +
                   on + separator + followsClause + enableClause + when;
        }
        statements << head + triggerBody(statement(), connection);
    }

    // The two-argument call fills %1 and %2 and leaves %3 open for the state word added below.
    const QString alter = QStringLiteral("ALTER TRIGGER %1%2 %3").arg(prefix, q(triggerName));
    // CREATE makes a trigger enabled by default, so a new one needs a second statement only when
    // it is disabled and the server is too old to take DISABLE in the CREATE.
    if (!loaded) {
        if (!enabled() && !version11)
            statements << alter.arg(QStringLiteral("DISABLE"));
    } else if (enabled() != loaded->enabled() && (!version11 || difference == TAdmCompareChangedLightly)) {
        // From 11.0 a re-created trigger carries its state in the CREATE statement.
        statements << alter.arg(enabled() ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE"));
    }
    return statements;
}

QString TAdmTrigger_oracle::getQuotedTriggerColumnList() const
{
    return FormatCommaSeparatedIdent(m_updateOfColumnList, quotingContext());
}

// Lists the events a schema or database trigger can choose from. Kinds 0 and 2 offer LOGOFF, the
// others LOGON; SHUTDOWN appears only for kind 2 and STARTUP only in the default branch. The
// common start is followed by additions in alphabetical order, so the result needs no sorting.
QStringList TAdmTrigger_oracle::availableEvent(int kind) const
{
    QStringList events = {"ALTER", "ANALYZE", "ASSOCIATE STATISTICS", "AUDIT", "COMMENT", "CREATE"};
    const SQLContext *connection = quotingContext();
    // The encoding makes 102000 mean 10.2; with no connection the newer event is not offered.
    const bool version102 = connection && connection->version >= 102000;
    switch (kind) {
    case 0:
        events << "DDL"
               << "DISASSOCIATE STATISTICS"
               << "DROP"
               << "GRANT"
               << "LOGOFF"
               << "NOAUDIT"
               << "RENAME"
               << "REVOKE"
               << "TRUNCATE";
        break;
    case 1:
        if (version102)
            events << "DB_ROLE_CHANGE";
        events << "DDL"
               << "DISASSOCIATE STATISTICS"
               << "DROP"
               << "GRANT"
               << "LOGON"
               << "NOAUDIT"
               << "RENAME"
               << "REVOKE"
               << "SERVERERROR"
               << "SUSPEND"
               << "TRUNCATE";
        break;
    case 2:
        events << "DDL"
               << "DISASSOCIATE STATISTICS"
               << "DROP"
               << "GRANT"
               << "LOGOFF"
               << "NOAUDIT"
               << "RENAME"
               << "REVOKE"
               << "SHUTDOWN"
               << "TRUNCATE";
        break;
    default:
        // The default branch also serves kinds above 3, but only 3 itself can add DB_ROLE_CHANGE.
        if (kind == 3 && version102)
            events << "DB_ROLE_CHANGE";
        events << "DDL"
               << "DISASSOCIATE STATISTICS"
               << "DROP"
               << "GRANT"
               << "LOGON"
               << "NOAUDIT"
               << "RENAME"
               << "REVOKE"
               << "SERVERERROR"
               << "STARTUP"
               << "SUSPEND"
               << "TRUNCATE";
        break;
    }
    return events;
}

// Builds the target text from the type: SCOTT for a schema trigger, SCOTT.EMP for a table or view,
// empty for the rest. The parts are joined unquoted, so the text is not meant for SQL. It does not
// follow later changes to owner or table; call this again after them.
void TAdmTrigger_oracle::setTarget()
{
    const QString type = baseObjectType();
    if (type == QLatin1String("SCHEMA"))
        m_target = tableOwner();
    else if (type == QLatin1String("TABLE") || type == QLatin1String("VIEW"))
        m_target = tableOwner() + QLatin1Char('.') + tableName();
    else
        m_target = QStringLiteral("");
}

// The server goes first: the generic drop runs only after the schema has dropped the trigger, so a
// failed drop leaves the object as it was.
bool TAdmTrigger_oracle::drop()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (!schema || !schema->DropEntity(ObjectIdentityInSchema(name(), schema.get()),
                                       QStringLiteral("trigger"), QStringLiteral("")))
        return false;
    TAdmTrigger::drop();
    return true;
}

// An unchanged name or a missing schema gives false without contacting the server. On success this
// method does not set the new name on the object.
bool TAdmTrigger_oracle::rename(const QString &newName)
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (newName == name() || !schema)
        return false;
    return schema->RenameEntity(ObjectIdentityInSchema(name(), schema.get()), QStringLiteral("TRIGGER"),
                                newName, QStringLiteral(""));
}

bool TAdmTrigger_oracle::runAlterAction(OracleMaintenanceAction action)
{
    // The local shared pointer keeps the connection alive while the ALTER runs.
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection)
        return false;
    return RunOracleAlterOf(connection.get(), QStringLiteral("TRIGGER"), holderName(), name(),
                            OracleMaintenanceClause(action));
}

bool TAdmTrigger_oracle::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(kTriggerDesigner, this);
}

bool TAdmTrigger_oracle::openDesignView(QObject *)
{
    // shared_from_this requires that this trigger is already owned by a shared pointer, so do not
    // call this on one built on the stack.
    return OpenOracleDesigner(
        {kTriggerDesigner, shared_from_this(), sharedConnection(), QStringLiteral("TRIGGER")});
}

namespace {
// Keys for the pane's row labels. getObjectValues returns its 15 values in this same order and the
// two are matched by position, so a row must be added, moved or removed in both places.
const char *const kTriggerLabelKeys[] = {
    "triggername", "triggertype", "triggeringevent",  "tableowner", "fires",
    "tablename",   "columnname",  "referencingnames", "whenclause", "status",
    "description", "actiontype",  "triggerbody",      "columns",    "valid",
};
} // namespace

QStringList TAdmTrigger_oracle::getObjectLabels()
{
    QStringList labels;
    for (const char *key : kTriggerLabelKeys)
        labels << Localized(QString::fromLatin1(key));
    return labels;
}

QVariantList TAdmTrigger_oracle::getObjectValues()
{
    // Decides how m_updateOfColumnList is read below: as columns for a table or view, as event
    // names otherwise. It therefore fills either the columns row or the events row, never both.
    const bool dml = baseObjectType() == QLatin1String("TABLE") || baseObjectType() == QLatin1String("VIEW");
    QStringList events;
    if (dml) {
        if (insertEvent())
            events << QStringLiteral("INSERT");
        if (updateEvent())
            events << QStringLiteral("UPDATE");
        if (deleteEvent())
            events << QStringLiteral("DELETE");
    } else {
        events = m_updateOfColumnList;
    }
    return {name(),
            baseObjectType(),
            events.join(QStringLiteral(" OR ")),
            tableOwner(),
            triggerType(),
            tableName(),
            nestedTableColumn(),
            referencingNames(),
            whenClause(),
            enabled() ? QStringLiteral("ENABLED") : QStringLiteral("DISABLED"),
            description(),
            actionType(),
            statement(),
            dml ? m_updateOfColumnList.join(QStringLiteral(", ")) : QStringLiteral(""),
            valid() ? QStringLiteral("VALID") : QStringLiteral("INVALID")};
}

QString TAdmTrigger_oracle::getObjectDDL()
{
    // The temporary shared pointer lives until the end of the full statement, so the raw pointer
    // stays valid during the call.
    return OracleObjectDDL(sharedConnection().get(), QStringLiteral("TRIGGER"), name(), holderName());
}

// The keys must match those read in initWithCoder letter for letter, since a misspelt one would
// simply come back as a default value. The followed triggers are archived only through
// followsString, not as objects.
QVariantMap TAdmTrigger_oracle::encodeWithCoder() const
{
    return {{"name", name()},
            {"oldName", oldName},
            {"owner", owner()},
            {"oldOwner", oldOwner()},
            {"status", status},
            {"deleteEvent", deleteEvent()},
            {"insertEvent", insertEvent()},
            {"updateEvent", updateEvent()},
            {"before", before()},
            {"forEachStatement", forEachStatement()},
            {"statement", statement()},
            {"refOld", refOld()},
            {"refNew", refNew()},
            {"whenClause", whenClause()},
            {"followsString", followsString()},
            {"updateOfColumnList", m_updateOfColumnList},
            {"enabled", enabled()},
            {"compound", compound()},
            {"tableOwner", tableOwner()},
            {"tableName", tableName()}};
}

// Restores the state written by encodeWithCoder. A key the archive lacks yields an invalid
// QVariant, which converts to an empty text, 0 or false; without "before", for instance, the
// trigger reads as AFTER, and without "enabled" as disabled.
void TAdmTrigger_oracle::initWithCoder(const QVariantMap &archive)
{
    // The fields that are not archived stay as the generic initialisation left them.
    TAdmTrigger::init();
    setName(archive.value("name").toString());
    oldName = archive.value("oldName").toString();
    setOwner(archive.value("owner").toString());
    setOldOwner(archive.value("oldOwner").toString());
    status = archive.value("status").toInt();
    setDeleteEvent(archive.value("deleteEvent").toBool());
    setInsertEvent(archive.value("insertEvent").toBool());
    setUpdateEvent(archive.value("updateEvent").toBool());
    setBefore(archive.value("before").toBool());
    m_forEachStatement = archive.value("forEachStatement").toBool();
    m_statement = archive.value("statement").toString();
    m_refOld = archive.value("refOld").toString();
    m_refNew = archive.value("refNew").toString();
    m_whenClause = archive.value("whenClause").toString();
    m_followsString = archive.value("followsString").toString();
    m_updateOfColumnList = archive.value("updateOfColumnList").toStringList();
    m_enabled = archive.value("enabled").toBool();
    m_compound = archive.value("compound").toBool();
    m_tableOwner = archive.value("tableOwner").toString();
    m_tableName = archive.value("tableName").toString();
}

// Returns the body as it must stand in the CREATE statement. Only a CALL body changes: CALL
// log_it(1); becomes CALL log_it(1), while a PL/SQL block keeps the semicolon after its END. A
// null body gives a null text.
QString triggerBody(const QString &body, const SQLContext *connection)
{
    if (body.isNull())
        return QString();
    // The first token that is not a comment decides: a CALL body is saved without its ";".
    QByteArray bytes = body.toUtf8();
    // The tokenizer gets only a bare pointer without a length, so the text ends with an explicit
    // NUL. The byte array must not change or go away while tokens are being read.
    bytes.append('\0');
    sqltoken::TokenOptions<char> options;
    options.serverType = connection ? connection->serverType() : kServerTypeOracle;
    options.lineCommentOpeners = {"--"};
    sqltoken::TokenEngine<sqltoken::ByteTokenRules> tokens;
    tokens.restart(bytes.constData());
    for (;;) {
        const sqltoken::TokenSpan token = tokens.next(true, options);
        // A body made only of comments, or an empty one, is returned unchanged.
        if (token.type == sqltoken::kEnd)
            return body;
        if (token.comment)
            continue;
        // Token positions count UTF-8 bytes, so the word is cut from the byte array; in the
        // QString they would be off after a comment with non-ASCII letters.
        const QByteArray word = bytes.mid(qsizetype(token.start), qsizetype(token.end - token.start));
        // The semicolon must be the very last character; with a blank or line break after it the
        // body stays as it is.
        if (word.compare("CALL", Qt::CaseInsensitive) == 0 && body.endsWith(QLatin1Char(';')))
            return body.left(body.size() - 1);
        return body;
    }
}

// Quotes a plain column name but leaves alone what must not be quoted again: a name already in
// double quotes and an expression such as UPPER(ENAME). The length test keeps a lone quote
// character from counting as a quoted name.
QString SmartFormatColumnStr(const QString &column, const SQLContext *connection)
{
    if (column.size() >= 2 && column.startsWith(QLatin1Char('"')) && column.endsWith(QLatin1Char('"')))
        return column;
    const qsizetype open = column.indexOf(QLatin1Char('('));
    // The closing bracket has to come after the opening one, so A)( is still treated as a name.
    if (open >= 0 && column.lastIndexOf(QLatin1Char(')')) > open)
        return column; // an expression
    return SmartFormatIdent(column, connection);
}

// Gives a ready prefix such as SCOTT. or nothing, so a caller can put it before an object name
// without testing for an empty owner.
QString SmartFormatIdentWithDot(const QString &name, const SQLContext *connection)
{
    return name.isEmpty() ? QStringLiteral("") : SmartFormatIdent(name, connection) + QLatin1Char('.');
}

namespace {
// Returns the index of the first character that is not a blank, or the text's length if only
// blanks remain, so the result can be passed to mid without a further check.
qsizetype skipReferencingBlanks(const QString &text, qsizetype at)
{
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    return at;
}
} // namespace

// Splits a text such as REFERENCING NEW AS NEW OLD AS OLD into its names. The three output
// pointers must not be null. They are cleared first, so a part that is absent or not recognised
// leaves an empty text and never a value from an earlier call.
void ParseReferencingNames(const QString &text, bool withParent, QString *refNew, QString *refOld,
                           QString *refParent)
{
    const QString head = QStringLiteral("REFERENCING NEW AS "), oldPart = QStringLiteral("OLD AS ");
    refNew->clear();
    refOld->clear();
    refParent->clear();
    qsizetype at = skipReferencingBlanks(text, 0);
    // NEW has to come first; a text in another order ends here with all three names empty.
    if (!QStringView(text).mid(at).startsWith(head, Qt::CaseInsensitive))
        return;
    at = skipReferencingBlanks(text, at + head.size());
    // The blanks around the phrase keep a name that merely contains OLD from matching. In the
    // example above the name starts at 19 and the match is at 22, so refNew takes the 3 characters
    // NEW; with no match, length -1 takes the rest.
    const qsizetype old = text.indexOf(QStringLiteral(" OLD AS "), at, Qt::CaseInsensitive);
    *refNew = text.mid(at, old < 0 ? -1 : old - at);
    if (old < 0)
        return;
    // The match starts on its leading blank, so step over it to stand on the O of OLD.
    at = skipReferencingBlanks(text, old);
    if (!QStringView(text).mid(at).startsWith(oldPart, Qt::CaseInsensitive))
        return;
    at += oldPart.size();
    // With nothing but blanks after OLD AS, the old name stays empty.
    if (skipReferencingBlanks(text, at) >= text.size())
        return;
    // A nested table trigger names its parent row last.
    const qsizetype parent =
        withParent ? text.indexOf(QStringLiteral(" PARENT AS "), at, Qt::CaseInsensitive) : qsizetype(-1);
    *refOld = text.mid(at, parent < 0 ? -1 : parent - at);
    // For REFERENCING NEW AS NEW OLD AS OLD PARENT AS PARENT the match is at 33, so refOld takes
    // positions 30 to 32. The blank is skipped to 34, and 10 more characters for the phrase lead
    // to the parent name at 44.
    if (parent >= 0)
        *refParent = text.mid(skipReferencingBlanks(text, parent) + QStringLiteral("PARENT AS ").size());
}
